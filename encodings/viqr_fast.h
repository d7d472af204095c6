// The fast part of the VIQR rewrite: 64 bytes at a time, with every place where a
// token is more than a copied byte found for the whole block at once. Gives the
// same bytes as reading token by token; the tests hold it to that.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr slong viqr_block = 64;        // bytes in which a block starts its tokens
constexpr slong viqr_block_reach = 80;  // bytes from its start that a block may read

// What a block's search finds, bit j for the place q[j]. Reads q[0..64].
struct viqr_marks {
    std::uint64_t starts;    // a token starting there would be more than q[j] copied
    std::uint64_t escapes;   // q[j] is a backslash
    std::uint64_t modified;  // q[j] is a vowel and q[j + 1] a modifier it takes
    std::uint64_t toned;     // q[j + 1] is a tone mark
    bool operator==(const viqr_marks &) const = default;
};

viqr_marks viqr_search_plain(const uchar *q);  // a byte at a time
#if defined(__x86_64__)
viqr_marks viqr_search_avx2(const uchar *q);   // only where the processor has AVX2
viqr_marks viqr_search_ssse3(const uchar *q);  // only where it has SSSE3
#endif

// Rewrites p from *read to *write, block by block, while at least
// viqr_block_reach bytes are left before n; *read stops at a token's start.
// Needs *write <= *read.
void convert_viqr_blocks(uchar *p, slong n, slong *read, slong *write);

// The same with the search a byte at a time and no vector instruction anywhere:
// what runs where the processor has neither AVX2 nor SSSE3.
void convert_viqr_blocks_plain(uchar *p, slong n, slong *read, slong *write);
#if defined(__x86_64__)
// The same 16 places at a time: what runs where the processor has SSSE3 but not AVX2.
void convert_viqr_blocks_ssse3(uchar *p, slong n, slong *read, slong *write);
#endif

// A block-wise pass of the rewrite: one of the three above.
using viqr_blocks_pass = void (*)(uchar *p, slong n, slong *read, slong *write);
