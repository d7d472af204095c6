// The fast part of the VIQR rewrite: 64 bytes at a time, with every place where a
// token is more than a copied byte found for the whole block at once. Gives the
// same bytes as reading token by token; the tests hold it to that.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr slong viqr_block = 64;        // bytes in which a block starts its tokens
constexpr slong viqr_block_reach = 80;  // bytes from its start that a block may read

// Bit j set: a token starting at q[j] would be more than q[j] copied (an escape,
// a đ form, or a vowel with a mark after it). Reads q[0..64].
std::uint64_t viqr_starts(const uchar *q);        // the fastest form the machine runs
std::uint64_t viqr_starts_plain(const uchar *q);  // a byte at a time
#if defined(__x86_64__)
std::uint64_t viqr_starts_sse2(const uchar *q);
std::uint64_t viqr_starts_avx2(const uchar *q);   // only where the processor has AVX2
#endif

// Rewrites p from *read to *write, block by block, while at least
// viqr_block_reach bytes are left before n; *read stops at a token's start.
// Needs *write <= *read.
void convert_viqr_blocks(uchar *p, slong n, slong *read, slong *write);

// The whole rewrite one get_token_vnt call after the other: the reference.
void convert_to_vietnet_by_tokens();
