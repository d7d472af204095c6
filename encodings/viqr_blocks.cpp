// The VIQR rewrite a block of 64 bytes at a time. The search marks, for the
// whole block at once, where tokens start, which of them are escapes and which
// take a third byte; from those marks alone follow the bytes that go (the
// backslash of an escape, the marks after a letter's first byte). Each letter is
// written over its first byte, one table load for a token of two bytes, and the
// block's kept bytes are then packed to the output eight at a time.

#include "encodings/viqr_fast.h"

#include "encodings/viqr_tables.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace viqr_tables;

namespace {

// A token can swallow the next start only when it is an escape or a đ form of two
// bytes (the marks after a vowel never start a token); of two starts side by side
// the first one wins.
std::uint64_t first_of_neighbours(std::uint64_t starts)
{
    if ((starts & (starts << 1)) == 0)
        return starts;
    std::uint64_t kept = 0;
    while (starts != 0) {
        std::uint64_t low = starts & (~starts + 1);
        kept |= low;
        starts &= ~(low | low << 1);
    }
    return kept;
}

// The tokens of one block: those of two bytes and of three, the places whose
// bytes go, and where the next block starts: 64, a byte or two more past a token
// that runs over, or one less for a backslash in the last place.
struct block_tokens {
    std::uint64_t pairs, triples, gone;
    slong end;
};

[[gnu::always_inline]] inline block_tokens tokens_of(const uchar *q, const viqr_marks &m)
{
    const std::uint64_t starts = first_of_neighbours(m.starts);
    const std::uint64_t escapes = starts & m.escapes;
    const std::uint64_t third_toned = m.toned >> 1 | std::uint64_t(tone_of[q[65]] != 0) << 63;
    block_tokens t;
    t.triples = starts & m.modified & third_toned;
    t.pairs = starts & ~escapes & ~t.triples;
    // An escape gives the byte after the backslash as it is, so only the backslash goes.
    t.gone = escapes | (t.pairs | t.triples) << 1 | t.triples << 2;
    t.end = viqr_block + slong(t.pairs >> 63) + slong(t.triples >> 62);
    // A backslash in the last place would give a byte of the next block: it is
    // left for that block to read.
    if (escapes >> 63)
        t.end = viqr_block - 1;
    return t;
}

// Writes each letter over the first byte of its token. Only bytes of tokens still
// to come are read, and those come later in the block than any byte written.
[[gnu::always_inline]] inline void write_letters(uchar *q, const block_tokens &t)
{
    for (std::uint64_t k = t.pairs; k != 0; k &= k - 1) {
        const std::uint64_t j = std::uint64_t(__builtin_ctzll(k));
        std::uint16_t two;
        std::memcpy(&two, q + j, sizeof two);
        q[j] = pair_code[two & pair_mask];
    }
    for (std::uint64_t k = t.triples; k != 0; k &= k - 1) {
        const std::uint64_t j = std::uint64_t(__builtin_ctzll(k));
        std::uint16_t two;
        std::memcpy(&two, q + j, sizeof two);
        q[j] = toned_code[pair_code[two & pair_mask]][tone_of[q[j + 2]]];
    }
}

// Copies the bytes of q[0..64) whose bits are set in `keep` to out, in order, and
// gives the end of what it wrote. A byte at a time, each byte written wherever
// out stands and out moved on only for a kept one; out never passes the byte
// being read, so the output may trail the input by any distance, even none.
uchar *pack_plain(const uchar *q, std::uint64_t keep, uchar *out)
{
    for (int j = 0; j < viqr_block; ++j) {
        *out = q[j];
        out += keep >> j & 1;
    }
    return out;
}

// Rewrites p from *read to *write, block by block, with the search and packing
// given. pack_trailing_ok: the packing may write where the block is read from.
template <viqr_marks (*search)(const uchar *), uchar *(*pack)(const uchar *, std::uint64_t, uchar *),
          bool pack_trailing_ok>
inline void convert_blocks(uchar *p, slong n, slong *read, slong *write)
{
    slong r = *read, w = *write;
    while (n - r >= viqr_block_reach) {
        uchar *q = p + r;
        const viqr_marks m = search(q);
        if (m.starts == 0) {
            if (w != r)
                std::memmove(p + w, q, viqr_block);
            r += viqr_block;
            w += viqr_block;
            continue;
        }
        const block_tokens t = tokens_of(q, m);
        write_letters(q, t);
        if (pack_trailing_ok || w < r) {
            w = slong(pack(q, ~t.gone, p + w) - p);
        } else {
            uchar staged[viqr_block + 8];
            const slong kept = slong(pack(q, ~t.gone, staged) - staged);
            std::memcpy(p + w, staged, size_t(kept));
            w += kept;
        }
        r += t.end;
    }
    *read = r;
    *write = w;
}

}  // namespace

viqr_marks viqr_search_plain(const uchar *q)
{
    viqr_marks m{};
    for (int j = 0; j < viqr_block; ++j) {
        const std::uint64_t bit = std::uint64_t(1) << j;
        const uchar both = goes_on[q[j]] & follows[q[j + 1]];
        if (both != 0)
            m.starts |= bit;
        if (q[j] == '\\')
            m.escapes |= bit;
        if (vowel_number(q[j]) >= 0 && (both & modifier_bits))
            m.modified |= bit;
        if (tone_of[q[j + 1]] != 0)
            m.toned |= bit;
    }
    return m;
}

void convert_viqr_blocks_plain(uchar *p, slong n, slong *read, slong *write)
{
    convert_blocks<viqr_search_plain, pack_plain, true>(p, n, read, write);
}

#if defined(__x86_64__)
namespace {
const bool have_avx2 = __builtin_cpu_supports("avx2");
const bool have_ssse3 = __builtin_cpu_supports("ssse3");

#define TAMRIX_AVX2 __attribute__((target("avx2")))
#define TAMRIX_SSSE3 __attribute__((target("ssse3")))

using v16 = uchar __attribute__((vector_size(16)));
using v32 = uchar __attribute__((vector_size(32)));

// What the search needs beyond the compiler's own vector operations: a byte
// shuffle within each 16 lanes (out[j] = table[index[j]], the index below 16),
// and the top bit of each lane. Vectors go by pointer, so that no call's
// convention depends on the width; the search is flattened into a function built
// for its width.
TAMRIX_SSSE3 inline void shuffle(const v16 *table, const v16 *index, v16 *out)
{
    *out = v16(_mm_shuffle_epi8(__m128i(*table), __m128i(*index)));
}

TAMRIX_AVX2 inline void shuffle(const v32 *table, const v32 *index, v32 *out)
{
    *out = v32(_mm256_shuffle_epi8(__m256i(*table), __m256i(*index)));
}

TAMRIX_SSSE3 inline std::uint64_t top_bits(const v16 *v) { return unsigned(_mm_movemask_epi8(__m128i(*v))); }

TAMRIX_AVX2 inline std::uint64_t top_bits(const v32 *v) { return unsigned(_mm256_movemask_epi8(__m256i(*v))); }

// t[index[j]] for each lane, from a table of 16.
template <class V>
inline void look_up(const std::array<uchar, 16> &t, const V *index, V *out)
{
    V table;
    for (std::size_t k = 0; k < sizeof table; k += t.size())
        std::memcpy(reinterpret_cast<uchar *>(&table) + k, t.data(), t.size());
    shuffle(&table, index, out);
}

// The marks of viqr_search_plain for 16 or 32 places: each byte's classes come
// from two table lookups by its nibbles, each next byte's from its slot.
template <class V>
inline viqr_marks search_lanes(const uchar *q)
{
    using namespace nibble;
    V b, n;
    std::memcpy(&b, q, sizeof b);
    std::memcpy(&n, q + 1, sizeof n);
    const V b_low = b & 15, b_high = b >> 4, n_low = n & 15, n_high = n >> 4;
    V lead_by_low, lead_by_high, n_twist, held, goes_on_from;
    look_up(lead_low, &b_low, &lead_by_low);
    look_up(lead_high, &b_high, &lead_by_high);
    look_up(twist, &n_high, &n_twist);
    const V slot = n_low ^ n_twist;
    look_up(slot_byte, &slot, &held);
    look_up(continues, &slot, &goes_on_from);
    const V follow = goes_on_from & V(held == n);
    const V both = lead_by_low & lead_by_high & follow;
    const V escapes = V(b == '\\'), toned = V((follow & uchar(iy)) != 0);
    const V starts = V(both != 0) | escapes, modified = V((both & uchar(vowels)) != 0) & ~toned;
    return {top_bits(&starts), top_bits(&escapes), top_bits(&modified), top_bits(&toned)};
}

// The marks of a whole block, from the parts of V's width.
template <class V>
inline viqr_marks search_block(const uchar *q)
{
    viqr_marks m{};
    for (int h = 0; h < viqr_block; h += int(sizeof(V))) {
        const viqr_marks part = search_lanes<V>(q + h);
        m.starts |= part.starts << h;
        m.escapes |= part.escapes << h;
        m.modified |= part.modified << h;
        m.toned |= part.toned << h;
    }
    return m;
}

// pack_plain eight bytes at a time, with a byte shuffle for each eight. The
// whole block is in registers before the first store. Each store writes eight
// bytes, up to seven past what it keeps, but none reaches past out + 64 less the
// bytes gone before its eight; so while out trails the block by a byte or more,
// no store reaches the next block.
TAMRIX_SSSE3 inline uchar *pack_shuffled(const uchar *q, std::uint64_t keep, uchar *out)
{
    __m128i v[4];
    for (int h = 0; h < 4; ++h)
        v[h] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 16 * h));
    for (int k = 0; k < 8; ++k) {
        const unsigned bits = unsigned(keep >> 8 * k) & 0xFF;
        const __m128i eight = k & 1 ? _mm_srli_si128(v[k / 2], 8) : v[k / 2];
        const __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&pack_order[bits]));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(eight, order));
        out += kept_count[bits];
    }
    return out;
}

TAMRIX_AVX2 __attribute__((flatten)) void convert_blocks_avx2(uchar *p, slong n, slong *read, slong *write)
{
    convert_blocks<search_block<v32>, pack_shuffled, false>(p, n, read, write);
}
}  // namespace

TAMRIX_SSSE3 __attribute__((flatten)) void convert_viqr_blocks_ssse3(uchar *p, slong n, slong *read, slong *write)
{
    convert_blocks<search_block<v16>, pack_shuffled, false>(p, n, read, write);
}

TAMRIX_AVX2 __attribute__((flatten)) viqr_marks viqr_search_avx2(const uchar *q) { return search_block<v32>(q); }
TAMRIX_SSSE3 __attribute__((flatten)) viqr_marks viqr_search_ssse3(const uchar *q) { return search_block<v16>(q); }

void convert_viqr_blocks(uchar *p, slong n, slong *read, slong *write)
{
    if (have_avx2)
        convert_blocks_avx2(p, n, read, write);
    else if (have_ssse3)
        convert_viqr_blocks_ssse3(p, n, read, write);
    else
        convert_viqr_blocks_plain(p, n, read, write);
}
#else
void convert_viqr_blocks(uchar *p, slong n, slong *read, slong *write)
{
    convert_viqr_blocks_plain(p, n, read, write);
}
#endif
