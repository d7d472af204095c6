// The VIQR rewrite a block of 64 bytes at a time. The places where a token is
// more than one copied byte are found for the whole block first; the runs of
// plain bytes between them are copied in pieces of 16, and each such token gets
// its display code from a table indexed by vowel, modifier and tone.

#include "encodings/viqr_fast.h"

#include "encodings/mnemonic.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr int piece = 16;  // bytes a run is copied in

// ---- Tables --------------------------------------------------------------------

// What may follow a first byte for the token to go on, as bits.
enum : uchar {
    after_circumflex = 1,
    after_breve = 2,
    after_horn = 4,
    after_tone = 8,
    after_small_d = 16,
    after_capital_d = 32,
    after_hyphen = 64,
    after_anything = 128,
};

// follows[n]: the bits byte n answers to as the byte after a first byte.
constexpr auto follows = [] {
    std::array<uchar, 256> f{};
    for (int c = 0; c < 256; ++c) {
        f[c] = after_anything;
        if (tone_number(uchar(c)) != 0 && c != 0)
            f[c] |= after_tone;
    }
    f['^'] |= after_circumflex;
    f['('] |= after_breve;
    f['<'] |= after_breve;
    f['+'] |= after_horn;
    f['*'] |= after_horn;
    f['d'] |= after_small_d;
    f['D'] |= after_capital_d;
    f['-'] |= after_hyphen;
    return f;
}();

// takes[v]: bit m set when vowel v takes modifier m; bit 0 always.
constexpr auto takes = [] {
    std::array<uchar, num_vowels> t{};
    for (int v = 0; v < num_vowels; ++v) {
        t[v] = 1;
        for (int m = 1; m < num_modifiers; ++m)
            if (vowel_letter.at[v][m][0] != no_letter)
                t[v] |= uchar(1 << m);
    }
    return t;
}();

// goes_on[b]: the bits of the bytes after which a token starting with b goes on.
constexpr auto goes_on = [] {
    std::array<uchar, 256> g{};
    for (int v = 0; v < num_vowels; ++v) {
        uchar b = uchar(vowel_chars[v]);
        g[b] = after_tone;
        if (takes[v] & 2)
            g[b] |= after_circumflex;
        if (takes[v] & 4)
            g[b] |= after_breve;
        if (takes[v] & 8)
            g[b] |= after_horn;
    }
    g['d'] = after_small_d | after_hyphen;
    g['D'] = after_capital_d | after_hyphen;
    g['-'] = after_small_d | after_capital_d;
    g['\\'] = after_anything;
    return g;
}();

constexpr auto vowel_of = [] {
    std::array<signed char, 256> v{};
    v.fill(-1);
    for (int k = 0; k < num_vowels; ++k)
        v[uchar(vowel_chars[k])] = static_cast<signed char>(k);
    return v;
}();

// The modifier a byte stands for, the reader's other spellings included.
constexpr auto modifier_of = [] {
    std::array<uchar, 256> m{};
    m['^'] = 1;
    m['('] = m['<'] = 2;
    m['+'] = m['*'] = 3;
    return m;
}();

constexpr auto tone_of = [] {
    std::array<uchar, 256> t{};
    for (int c = 1; c < 256; ++c)
        t[c] = uchar(tone_number(uchar(c)));
    return t;
}();

// The display code of vowel v with modifier m and tone t (0 where no letter is).
constexpr auto display_letter = [] {
    std::array<std::array<std::array<uchar, num_tones>, num_modifiers>, num_vowels> d{};
    for (int v = 0; v < num_vowels; ++v)
        for (int m = 0; m < num_modifiers; ++m)
            for (int t = 0; t < num_tones; ++t)
                if (int i = vowel_letter.at[v][m][t]; i != no_letter)
                    d[v][m][t] = letter_table[i].code[display_row];
    return d;
}();

constexpr uchar small_dd = letter_table[0].code[display_row];
constexpr uchar capital_dd = letter_table[1].code[display_row];

// ---- One block -----------------------------------------------------------------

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

// Copies len bytes (0 to 64) in pieces of 16; up to 15 bytes more may be written
// and read.
void copy_run(uchar *to, const uchar *from, int len)
{
    for (int c = 0; c < len; c += piece)
        std::memcpy(to + c, from + c, piece);
}

// The output of the token that starts at q[0] and its length.
uchar rewrite_token(const uchar *q, int *length)
{
    const uchar b = q[0], n = q[1];
    if (int v = vowel_of[b]; v >= 0) {
        int m = modifier_of[n];
        if (((takes[v] >> m) & 1) == 0)
            m = 0;
        int t = tone_of[q[1 + (m != 0)]];
        *length = 1 + (m != 0) + (t != 0);
        return display_letter[v][m][t];
    }
    *length = 2;
    if (b == '\\')
        return n;
    return b == 'D' || n == 'D' ? capital_dd : small_dd;
}

// Rewrites the tokens starting in q[0..64) into out; returns the bytes taken from
// q (64 or a little more) and sets *made to the bytes given.
int rewrite_block(const uchar *q, std::uint64_t starts, uchar *out, int *made)
{
    int i = 0, k = 0;
    while (starts != 0) {
        int j = __builtin_ctzll(starts);
        starts &= starts - 1;
        copy_run(out + k, q + i, j - i);
        k += j - i;
        int length;
        out[k++] = rewrite_token(q + j, &length);
        i = j + length;
    }
    if (i < viqr_block) {
        copy_run(out + k, q + i, int(viqr_block) - i);
        k += int(viqr_block) - i;
        i = int(viqr_block);
    }
    *made = k;
    return i;
}
}  // namespace

std::uint64_t viqr_starts_plain(const uchar *q)
{
    std::uint64_t starts = 0;
    for (int j = 0; j < viqr_block; ++j)
        if (goes_on[q[j]] & follows[q[j + 1]])
            starts |= std::uint64_t(1) << j;
    return starts;
}

#if defined(__SSE2__)
namespace {
__m128i is(__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); }

// Bits for 16 starting places: b the bytes there, n the bytes after them.
unsigned starts16(const uchar *q)
{
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q + 1));
    // Or-ing 0x20 makes a capital letter small and leaves a small one as it is;
    // only the letters themselves then compare equal to a small letter.
    const __m128i b_small = _mm_or_si128(b, _mm_set1_epi8(0x20));
    const __m128i a = is(b_small, 'a'), e = is(b_small, 'e'), o = is(b_small, 'o'),
                  u = is(b_small, 'u');
    const __m128i vowel = a | e | o | u | is(b_small, 'i') | is(b_small, 'y');
    const __m128i tone = is(n, '\'') | is(n, '`') | is(n, '?') | is(n, '~') | is(n, '.');
    const __m128i d_form = (is(b_small, 'd') & (_mm_cmpeq_epi8(b, n) | is(n, '-'))) |
                           (is(b, '-') & is(_mm_or_si128(n, _mm_set1_epi8(0x20)), 'd'));
    const __m128i marked = (vowel & tone) | ((a | e | o) & is(n, '^')) |
                           (a & (is(n, '(') | is(n, '<'))) | ((o | u) & (is(n, '+') | is(n, '*')));
    return unsigned(_mm_movemask_epi8(marked | d_form | is(b, '\\')));
}
}  // namespace

std::uint64_t viqr_starts(const uchar *q)
{
    std::uint64_t starts = 0;
    for (int h = 0; h < viqr_block; h += 16)
        starts |= std::uint64_t(starts16(q + h)) << h;
    return starts;
}
#else
std::uint64_t viqr_starts(const uchar *q) { return viqr_starts_plain(q); }
#endif

// Each block is rewritten into `out` first and then stored whole at p + w. That
// store may reach up to 64 bytes past w, but w <= r, and the block has taken the
// bytes up to at least r + 64 by then, so it only covers bytes already read.
void convert_viqr_blocks(uchar *p, slong n, slong *read, slong *write)
{
    slong r = *read, w = *write;
    uchar out[viqr_block + piece] = {};
    while (n - r >= viqr_block_reach) {
        const uchar *q = p + r;
        std::uint64_t starts = first_of_neighbours(viqr_starts(q));
        if (starts == 0) {
            if (w != r)
                std::memmove(p + w, q, viqr_block);
            r += viqr_block;
            w += viqr_block;
            continue;
        }
        int made;
        r += rewrite_block(q, starts, out, &made);
        std::memcpy(p + w, out, viqr_block);
        w += made;
    }
    *read = r;
    *write = w;
}
