// The tables of the block-wise VIQR rewrite, all worked out at compile time from
// the letter rows: which byte pairs start a token, and what a token gives.
#pragma once

#include "encodings/letters.h"
#include "encodings/mnemonic.h"

#include <array>
#include <bit>
#include <cstdint>

namespace viqr_tables {

// ---- Where tokens start --------------------------------------------------------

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

constexpr uchar modifier_bits = after_circumflex | after_breve | after_horn;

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

// ---- What a token gives ----------------------------------------------------------

// A token of two bytes b n is looked up by the low six bits of each: among the
// bytes that can start a token, and among those that can follow one, no two share
// them. The index is the two bytes read as one little-endian word, masked.
constexpr unsigned pair_mask = 0x3F3F;
constexpr unsigned pair_index(uchar b, uchar n) { return (b & 0x3Fu) | (n & 0x3Fu) << 8; }

constexpr uchar display_letter(int v, int m, int t)
{
    int i = vowel_letter.at[v][m][t];
    return i == no_letter ? 0 : letter_table[i].code[display_row];
}

// pair_code[pair_index(b, n)]: the display code of the token b n (a vowel with a
// modifier or a tone, or a đ form); 0 where no such token is. Building it checks
// that no two tokens meet in one slot.
constexpr auto pair_code = [] {
    std::array<uchar, pair_mask + 1> code{};
    std::array<std::uint16_t, pair_mask + 1> pair{};  // which pair took the slot
    auto put = [&](uchar b, uchar n, uchar c) {
        unsigned k = pair_index(b, n);
        if (pair[k] != 0 && pair[k] != (b | n << 8))
            throw "two tokens meet in one slot of pair_code";
        pair[k] = std::uint16_t(b | n << 8);
        code[k] = c;
    };
    for (int v = 0; v < num_vowels; ++v)
        for (int n = 0; n < 256; ++n) {
            const uchar b = uchar(vowel_chars[v]);
            const uchar both = goes_on[b] & follows[n];
            if (both == 0)
                continue;
            if (both & modifier_bits)
                put(b, uchar(n), display_letter(v, n == '^' ? 1 : n == '(' || n == '<' ? 2 : 3, 0));
            else
                put(b, uchar(n), display_letter(v, 0, tone_number(uchar(n))));
        }
    const uchar small_dd = letter_table[0].code[display_row];
    const uchar capital_dd = letter_table[1].code[display_row];
    put('d', 'd', small_dd);
    put('d', '-', small_dd);
    put('-', 'd', small_dd);
    put('D', 'D', capital_dd);
    put('D', '-', capital_dd);
    put('-', 'D', capital_dd);
    return code;
}();

// toned_code[c][t]: the letter of a vowel with a modifier (display code c) that
// tone t gives; the rest 0.
constexpr auto toned_code = [] {
    std::array<std::array<uchar, 8>, 256> code{};
    for (int v = 0; v < num_vowels; ++v)
        for (int m = 1; m < num_modifiers; ++m)
            if (uchar c = display_letter(v, m, 0))
                for (int t = 1; t < num_tones; ++t)
                    code[c][t] = display_letter(v, m, t);
    return code;
}();

// pack_order[k]: the places of the set bits of k, lowest first, as the lanes of
// a byte shuffle that gathers the kept bytes of eight to the front.
constexpr auto pack_order = [] {
    std::array<std::uint64_t, 256> order{};
    for (unsigned k = 0; k < 256; ++k) {
        int lane = 0;
        for (unsigned j = 0; j < 8; ++j)
            if (k >> j & 1)
                order[k] |= std::uint64_t(j) << 8 * lane++;
    }
    return order;
}();

// kept_count[k]: how many bits of k are set, the bytes pack_order[k] gathers.
constexpr auto kept_count = [] {
    std::array<uchar, 256> count{};
    for (unsigned k = 0; k < 256; ++k)
        count[k] = uchar(std::popcount(k));
    return count;
}();

// ---- The vector search's byte classes, looked up a nibble at a time -------------

namespace nibble {

// The classes of a token's first byte, one bit each: each is exactly the bytes
// with a low nibble from one set and a high nibble from another, so that a byte's
// classes are lead_low[low] & lead_high[high].
enum : uchar { a = 1, e = 2, o = 4, u = 8, iy = 16, small_d = 32, capital_d = 64, hyphen = 128 };
constexpr uchar vowels = a | e | o | u | iy;

constexpr auto lead_low = [] {
    std::array<uchar, 16> t{};
    t[0x1] = a;
    t[0x5] = e | u;
    t[0xF] = o;
    t[0x9] = iy;
    t[0x4] = small_d | capital_d;
    t[0xD] = hyphen;
    return t;
}();

constexpr auto lead_high = [] {
    std::array<uchar, 16> t{};
    t[0x4] = a | e | o | iy | capital_d;
    t[0x6] = a | e | o | iy | small_d;
    t[0x5] = t[0x7] = u | iy;
    t[0x2] = hyphen;
    return t;
}();

constexpr uchar lead_class(uchar b) { return lead_low[b & 15] & lead_high[b >> 4]; }

// The bytes that may follow a first byte, each in a slot of its own: the slot is
// the low nibble xor twist[high nibble], and a byte is one of them when its slot
// holds it. continues[slot]: the classes of first bytes it goes on from.
constexpr std::array<uchar, 16> twist = {0, 0, 0, 0, 0, 0xE, 0x1, 0xC};

constexpr unsigned slot_of(uchar n) { return (n & 15u) ^ twist[n >> 4]; }

struct follower {
    char byte;
    uchar continues;
};

constexpr follower followers[] = {
    {'^', a | e | o},  {'(', a},      {'<', a},      {'+', o | u},  {'*', o | u},
    {'\'', vowels},    {'`', vowels}, {'?', vowels}, {'~', vowels}, {'.', vowels},
    {'d', small_d | hyphen}, {'D', capital_d | hyphen}, {'-', small_d | capital_d},
};

constexpr auto slot_byte = [] {
    std::array<uchar, 16> t{};
    for (unsigned s = 0; s < 16; ++s)
        t[s] = uchar(0x80 | s);  // a byte that hashes here but continues nothing
    for (const follower &f : followers) {
        if (t[slot_of(uchar(f.byte))] < 0x80)
            throw "two followers share a slot";
        t[slot_of(uchar(f.byte))] = uchar(f.byte);
    }
    return t;
}();

constexpr auto continues = [] {
    std::array<uchar, 16> t{};
    for (const follower &f : followers)
        t[slot_of(uchar(f.byte))] = f.continues;
    return t;
}();

constexpr uchar follow_class(uchar n)
{
    return slot_byte[slot_of(n)] == n ? continues[slot_of(n)] : 0;
}

// Only the tone marks go on from i and y.
constexpr bool is_tone(uchar follow) { return (follow & iy) != 0; }

// The classes give the same marks as the byte tables, for every pair of bytes.
constexpr bool agrees_with_tables()
{
    for (int n = 0; n < 256; ++n)
        if (is_tone(follow_class(uchar(n))) != (tone_of[n] != 0))
            return false;
    // A byte that neither table takes as a first byte starts nothing either way.
    for (int b = 0; b < 256; ++b) {
        if (lead_class(uchar(b)) == 0 && goes_on[b] == 0)
            continue;
        for (int n = 0; n < 256; ++n) {
            const uchar lead = lead_class(uchar(b)), follow = follow_class(uchar(n));
            const uchar both = goes_on[b] & follows[n];
            if (b != '\\' && ((lead & follow) != 0) != (both != 0))
                return false;
            const bool modified = (lead & follow & vowels) != 0 && !is_tone(follow);
            if (modified != (vowel_number(uchar(b)) >= 0 && (both & modifier_bits) != 0))
                return false;
        }
    }
    return true;
}
static_assert(agrees_with_tables());

}  // namespace nibble

}  // namespace viqr_tables
