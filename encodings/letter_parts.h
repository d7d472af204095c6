// The Vietnamese letters taken apart and put together: each of the 134 letters
// as base vowel, vowel mark and tone mark, the combining characters that add a
// mark, and the composition of a letter followed by combining marks into the one
// precomposed letter they spell (the composed form of Unicode for these letters).
#pragma once

#include <string>

struct vowel_parts {
    int vowel;     // 0-11 as in vowel_chars, or -1 when the character is no vowel
    int modifier;  // 0 none, 1 circumflex, 2 breve, 3 horn
    int tone;      // 0 none, 1 acute, 2 grave, 3 hook, 4 tilde, 5 dot below
};

// The index of c among the 134 letters (letter_chars), or -1.
int letter_index(char32_t c);
// c as vowel and marks; vowel -1 for anything but a plain or marked vowel.
vowel_parts parts_of(char32_t c);
// The vowel spelled by the parts: a plain vowel, one of the letters, or 0 when
// the vowel takes no such mark.
char32_t vowel_of_parts(vowel_parts p);

// The vowel mark (1-3) or tone mark (1-5) a combining character adds, else 0.
int combining_modifier(char32_t c);
int combining_tone(char32_t c);
// The combining character of tone mark t (1-5).
char32_t combining_of_tone(int t);
// The lower case of a capital letter of the 134, or c itself.
char32_t small_letter_of(char32_t c);

// Puts vowels and the combining marks after them together, whichever order the
// tone and the vowel mark come in. Holds the last vowel back until the next
// character shows whether a mark follows it, so a block edge may fall anywhere.
class composer {
public:
    // Appends c, or what it makes with the vowel held back, to *out.
    void put(char32_t c, std::u32string *out);
    // Appends the vowel held back, if any: call at the end of the text.
    void flush(std::u32string *out);

private:
    char32_t held_ = 0;     // a vowel that a following mark may still change, or 0
    vowel_parts parts_{};   // its parts
};
