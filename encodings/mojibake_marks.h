// Whether a line alone, in a text where nothing proves a reading, shows its
// mojibake in the way its words are spelt: word for word against the reading,
// each word with a letter beyond ASCII is either the same in the reading or
// has a mark glued after a vowel, a small Latin-1 letter before another letter
// or ending a word of three letters or more ("daøi", "kieåu", "coù": VNI's
// tone and hat bytes after the vowel they sit on), or a Latin-1 capital after
// a small letter ("lôÞi": 1258's tilde; "lÖnh": TCVN3's ệ). The few words of other languages spelt
// so ("naïve", "reúne", "nimeä") give no common Vietnamese syllable in any
// reading, which the caller asks of the reading.
#pragma once

#include "encodings/search_fold.h"

#include <algorithm>
#include <string_view>

namespace mojibake_marks {

// A small vowel, with the Latin-1 letters VNI and 1258 write for ơ, ư and the
// vowels with a hat or a breve, on which a tone mark may follow.
inline bool small_vowel(char32_t c)
{
    return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u' || c == U'y' || c == U'ô' || c == U'ö' ||
           c == U'â' || c == U'ê' || c == U'ã' || c == U'õ' || c == U'ý';
}

// A small Latin-1 letter (U+00DF-00FF but the division sign).
inline bool small_latin1(char32_t c) { return c >= 0xDF && c <= 0xFF && c != 0xF7; }
inline bool capital_latin1(char32_t c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }
inline bool small_letter(char32_t c) { return (c >= U'a' && c <= U'z') || small_latin1(c); }

// Whether the word has a mark glued after a vowel, a small Latin-1 letter, or
// a Latin-1 capital after a small letter, which no language writes (1258's
// tone marks, "lôÞi"; TCVN3's letters, "lÖnh").
inline bool marked_after_vowel(std::u32string_view w)
{
    for (std::size_t i = 1; i < w.size(); ++i)
        if ((capital_latin1(w[i]) && small_letter(w[i - 1])) ||
            (small_vowel(w[i - 1]) && small_latin1(w[i]) && (i + 1 < w.size() ? small_letter(w[i + 1]) : i >= 2)))
            return true;
    return false;
}

// Whether a word as it stands shows mojibake so: beyond ASCII only in Latin-1,
// its Latin-1 capitals only after small letters, a mark glued so.
inline bool glued_word(std::u32string_view w)
{
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] >= 0x100 || (capital_latin1(w[i]) && (i == 0 || !small_letter(w[i - 1]))))
            return false;
    return marked_after_vowel(w);
}

// The next word (letters, digits, _) of s from *at, or an empty one at the end.
inline std::u32string_view next_word(std::u32string_view s, std::size_t *at)
{
    while (*at < s.size() && !is_word_char(s[*at]))
        ++*at;
    const std::size_t from = *at;
    while (*at < s.size() && is_word_char(s[*at]))
        ++*at;
    return s.substr(from, *at - from);
}

// Whether the line, word for word against its reading, has every word with a
// letter beyond ASCII either the same in the reading ("kích") or spelt as
// mojibake (glued_word), and one at least of these.
inline bool spelt_as_mojibake(std::u32string_view line, std::u32string_view reading)
{
    bool any = false;
    for (std::size_t at = 0, to = 0;;) {
        const std::u32string_view a = next_word(line, &at), b = next_word(reading, &to);
        if (a.empty() || b.empty())
            return any && a.empty() && b.empty();
        const bool ascii = std::all_of(a.begin(), a.end(), [](char32_t c) { return c < 0x80; });
        if (ascii || a == b) {
            if (std::any_of(a.begin(), a.end(), [](char32_t c) { return c >= 0x100; }))
                return false;  // letters of another script or of Latin beyond Latin-1
            continue;
        }
        if (!glued_word(a))
            return false;
        any = true;
    }
}

}  // namespace mojibake_marks
