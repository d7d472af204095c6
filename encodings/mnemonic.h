// The parts of a VIQR vowel mnemonic (base vowel, modifier, tone mark) as small
// numbers, and the letter each combination names, worked out at compile time from
// the letter rows. Both the mnemonic lookup and the VIQR reader index by them.
#pragma once

#include "encodings/letter_table.h"

constexpr int num_vowels = 12;    // a e i o u y A E I O U Y
constexpr int num_modifiers = 4;  // none, circumflex ^, breve (, horn +
constexpr int num_tones = 6;      // none, acute ', grave `, hook ?, tilde ~, dot .
constexpr int no_letter = -1;

constexpr char vowel_chars[] = "aeiouyAEIOUY";
constexpr char modifier_chars[] = "\0^(+";
constexpr char tone_chars[] = "\0'`?~.";

// 0-11 for a base vowel, else -1.
constexpr int vowel_number(unsigned char c)
{
    for (int v = 0; v < num_vowels; ++v)
        if (c == static_cast<unsigned char>(vowel_chars[v]))
            return v;
    return -1;
}

// 1-3 for the three modifier characters as the mnemonics spell them, else 0.
constexpr int modifier_number(unsigned char c)
{
    for (int m = 1; m < num_modifiers; ++m)
        if (c == static_cast<unsigned char>(modifier_chars[m]))
            return m;
    return 0;
}

// 1-5 for the five tone marks, else 0.
constexpr int tone_number(unsigned char c)
{
    for (int t = 1; t < num_tones; ++t)
        if (c == static_cast<unsigned char>(tone_chars[t]))
            return t;
    return 0;
}

struct vowel_letters {
    short at[num_vowels][num_modifiers][num_tones];
};

// at[v][m][t]: the index of the letter spelled vowel v, modifier m, tone t, or
// no_letter (the plain vowel, or a modifier the vowel does not take).
constexpr vowel_letters make_vowel_letters()
{
    vowel_letters table{};
    for (auto &by_modifier : table.at)
        for (auto &by_tone : by_modifier)
            for (auto &index : by_tone)
                index = no_letter;
    for (int i = 2; i < num_letters; ++i) {
        const char *s = letter_table[i].viqr;
        int v = vowel_number(s[0]), k = 1;
        int m = modifier_number(s[k]);
        if (m != 0)
            ++k;
        int t = tone_number(s[k]);
        table.at[v][m][t] = static_cast<short>(i);
    }
    return table;
}

inline constexpr vowel_letters vowel_letter = make_vowel_letters();
