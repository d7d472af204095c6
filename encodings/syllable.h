// The shape of a Vietnamese syllable: an initial consonant, a rhyme (optional
// glide, vowel nucleus, final consonant from a small set) and one tone on the
// vowel where the spelling puts it. The language model asks it about each word.
#pragma once

#include <cstdint>

// The letters a syllable is spelled with, the modified vowels and đ among them.
enum viet_symbol : std::uint8_t {
    sym_none,
    sym_a, sym_a_breve, sym_a_circumflex, sym_e, sym_e_circumflex, sym_i,
    sym_o, sym_o_circumflex, sym_o_horn, sym_u, sym_u_horn, sym_y,
    sym_b, sym_c, sym_d, sym_d_stroke, sym_g, sym_h, sym_k, sym_l, sym_m, sym_n,
    sym_p, sym_q, sym_r, sym_s, sym_t, sym_v, sym_x,
    sym_foreign,  // f, j, w, z: Latin letters no Vietnamese syllable has
};

constexpr int max_syllable_letters = 8;  // "nghiêng" has seven

// One letter of a word as the rules see it.
struct syllable_letter {
    viet_symbol symbol;
    std::uint8_t tone;  // 0 none, 1 acute, 2 grave, 3 hook above, 4 tilde, 5 dot below
    bool upper;         // written as a capital
};

// Whether the n letters at w spell one well-formed Vietnamese syllable, capitals
// and all: lower case, a capital first, all capitals, or all capitals where the
// text's encoding gave some marked capitals as their small letters.
bool is_syllable(const syllable_letter *w, int n);
