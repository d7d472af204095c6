// The VIQR rewrite a block of 64 bytes at a time. The places where a token is
// more than one copied byte are found for the whole block first, 16 or 32 at a
// time; the runs of plain bytes between them are copied in pieces of 16, and each
// such token is looked up whole, output and length, by its first three bytes.

#include "encodings/viqr_fast.h"

#include "encodings/mnemonic.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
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
        if (tone_number(uchar(c)) != 0)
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

// tone_of[c]: 1-5 for the five tone marks, else 0.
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

// A token is looked up whole by its first byte, the byte after it and the tone
// of the byte after that, each first put into a small class.
constexpr int lead_d = num_vowels, lead_capital_d = num_vowels + 1, lead_hyphen = num_vowels + 2,
              lead_escape = num_vowels + 3, num_leads = num_vowels + 4;
constexpr int second_tone = num_modifiers - 1,  // + tone 1-5
    second_d = second_tone + num_tones, second_capital_d = second_d + 1,
              second_hyphen = second_d + 2, num_seconds = second_d + 3;

// The classes come shifted into place, so that the three add up to the index
// of the token's entry: lead << 7 | second << 3 | tone.
constexpr int lead_shift = 7, second_shift = 3;

constexpr auto lead_of = [] {
    std::array<std::uint16_t, 256> l{};
    for (int v = 0; v < num_vowels; ++v)
        l[uchar(vowel_chars[v])] = std::uint16_t(v << lead_shift);
    l['d'] = lead_d << lead_shift;
    l['D'] = lead_capital_d << lead_shift;
    l['-'] = lead_hyphen << lead_shift;
    l['\\'] = lead_escape << lead_shift;
    return l;
}();

// The modifiers as the reader takes them ("<" a breve, "*" a horn), the tones,
// and the letters of the đ forms.
constexpr auto second_of = [] {
    std::array<uchar, 256> c{};
    c['^'] = 1 << second_shift;
    c['('] = c['<'] = 2 << second_shift;
    c['+'] = c['*'] = 3 << second_shift;
    for (int t = 1; t < num_tones; ++t)
        c[uchar(tone_chars[t])] = uchar((second_tone + t) << second_shift);
    c['d'] = second_d << second_shift;
    c['D'] = second_capital_d << second_shift;
    c['-'] = second_hyphen << second_shift;
    return c;
}();

// An entry: the output byte, the token's length times 256, and copy_second when
// the output is the byte after the first one (an escape).
constexpr unsigned copy_second = 1024;
constexpr unsigned entry(uchar code, int length) { return code | unsigned(length) << 8; }

constexpr unsigned token_entry(int lead, int second, int third_tone)
{
    if (lead == lead_escape)
        return entry(0, 2) | copy_second;
    if (lead == lead_d || lead == lead_capital_d || lead == lead_hyphen) {
        bool small = lead == lead_d ? second == second_d || second == second_hyphen
                                    : lead == lead_hyphen && second == second_d;
        return entry(small ? small_dd : capital_dd, 2);
    }
    if (second >= 1 && second < num_modifiers && (takes[lead] >> second & 1))
        return entry(display_letter[lead][second][third_tone], 2 + (third_tone != 0));
    if (second > second_tone && second < second_d)
        return entry(display_letter[lead][0][second - second_tone], 2);
    return entry(uchar(vowel_chars[lead]), 1);  // never looked up: no token starts so
}

constexpr auto token_of = [] {
    static_assert(num_seconds <= 1 << (lead_shift - second_shift));
    static_assert(num_tones <= 1 << second_shift);
    std::array<std::uint16_t, num_leads << lead_shift> t{};
    for (int l = 0; l < num_leads; ++l)
        for (int c = 0; c < num_seconds; ++c)
            for (int k = 0; k < num_tones; ++k)
                t[l << lead_shift | c << second_shift | k] = std::uint16_t(token_entry(l, c, k));
    return t;
}();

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
// and read. Most runs are shorter than one piece, so the first piece goes
// without asking (a loop alone would be turned into a call of memcpy, which
// costs more than the copy).
void copy_run(uchar *to, const uchar *from, std::ptrdiff_t len)
{
    std::memcpy(to, from, piece);
    for (std::ptrdiff_t c = piece; c < len; c += piece)
        std::memcpy(to + c, from + c, piece);
}

// Rewrites the tokens starting in q[0..64) to *out and advances *out past them;
// returns where the next token starts (q + 64 or a little after).
const uchar *rewrite_block(const uchar *q, std::uint64_t starts, uchar **out)
{
    const uchar *from = q;
    uchar *to = *out;
    while (starts != 0) {
        const uchar *token = q + unsigned(__builtin_ctzll(starts));
        starts &= starts - 1;
        copy_run(to, from, token - from);
        to += token - from;
        const unsigned e =
            token_of[unsigned(lead_of[token[0]]) + second_of[token[1]] + tone_of[token[2]]];
        *to++ = e & copy_second ? token[1] : uchar(e);
        from = token + (e >> 8 & 3);
    }
    const uchar *end = q + viqr_block;
    if (from < end) {
        copy_run(to, from, end - from);
        to += end - from;
        from = end;
    }
    *out = to;
    return from;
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

#if defined(__x86_64__)
namespace {
// The same test as viqr_starts_plain, on 16 or 32 places at once: b the bytes
// there, n the bytes after them; a lane of *starts is all ones where a token
// starts. Always inlined into a function built for the vector width, and no
// vector is passed by value, so no call's convention depends on the width.
template <class V>
[[gnu::always_inline]] inline void starts_of(const uchar *q, V *starts)
{
    V b, n;
    std::memcpy(&b, q, sizeof b);
    std::memcpy(&n, q + 1, sizeof n);
    // Or-ing 0x20 makes a capital letter small and leaves a small one as it is;
    // only the letters themselves then compare equal to a small letter.
    const V b_small = b | 0x20, n_small = n | 0x20;
    const auto a = b_small == 'a', e = b_small == 'e', o = b_small == 'o', u = b_small == 'u';
    const auto vowel = a | e | o | u | (b_small == 'i') | (b_small == 'y');
    const auto tone = (n == '\'') | (n == '`') | (n == '?') | (n == '~') | (n == '.');
    const auto marked = (vowel & tone) | ((a | e | o) & (n == '^')) |
                        (a & ((n == '(') | (n == '<'))) | ((o | u) & ((n == '+') | (n == '*')));
    const auto d_form =
        ((b_small == 'd') & ((b == n) | (n == '-'))) | ((b == '-') & (n_small == 'd'));
    *starts = V(marked | d_form | (b == '\\'));
}

using v16 = uchar __attribute__((vector_size(16)));
using v32 = uchar __attribute__((vector_size(32)));

const bool have_avx2 = __builtin_cpu_supports("avx2");
}  // namespace

std::uint64_t viqr_starts_sse2(const uchar *q)
{
    std::uint64_t starts = 0;
    for (int h = 0; h < viqr_block; h += 16) {
        v16 lanes;
        starts_of(q + h, &lanes);
        unsigned bits = unsigned(_mm_movemask_epi8(__m128i(lanes)));
        starts |= std::uint64_t(bits) << h;
    }
    return starts;
}

__attribute__((target("avx2"))) std::uint64_t viqr_starts_avx2(const uchar *q)
{
    v32 low, high;
    starts_of(q, &low);
    starts_of(q + 32, &high);
    return unsigned(_mm256_movemask_epi8(__m256i(low))) |
           std::uint64_t(unsigned(_mm256_movemask_epi8(__m256i(high)))) << 32;
}

std::uint64_t viqr_starts(const uchar *q)
{
    return have_avx2 ? viqr_starts_avx2(q) : viqr_starts_sse2(q);
}
#else
std::uint64_t viqr_starts(const uchar *q) { return viqr_starts_plain(q); }
#endif

// A block writes its output straight into the buffer at p + w once the output
// trails the reading by a block and a piece, since no write can then reach a byte
// not yet read. Until then (near the start) it writes into `staged` and stores that
// whole at p + w: the store may reach 64 bytes past w, but w <= r and the block
// has taken the bytes up to at least r + 64, so it covers only bytes already read.
void convert_viqr_blocks(uchar *p, slong n, slong *read, slong *write)
{
    slong r = *read, w = *write;
    uchar staged[viqr_block + piece] = {};
    while (n - r >= viqr_block_reach) {
        const uchar *q = p + r;
        std::uint64_t starts = first_of_neighbours(viqr_starts(q));
        if (starts == 0) {
            if (w != r)
                std::memmove(p + w, q, viqr_block);
            r += viqr_block;
            w += viqr_block;
        } else if (r - w >= viqr_block + piece) {
            uchar *to = p + w;
            r = slong(rewrite_block(q, starts, &to) - p);
            w = slong(to - p);
        } else {
            uchar *to = staged;
            r = slong(rewrite_block(q, starts, &to) - p);
            std::memcpy(p + w, staged, viqr_block);
            w += slong(to - staged);
        }
    }
    *read = r;
    *write = w;
}
