// Whether a line alone, in a text where nothing proves a reading, shows its
// mojibake in the way its words are spelt: every word with a letter beyond
// ASCII has a small Latin-1 letter straight after a vowel, before another
// letter or ending a word of three letters or more ("daøi", "laàn", "kieåu",
// "coù": VNI's tone and hat bytes after the vowel they sit on), in small
// letters throughout. The few words of other languages spelt so ("naïve",
// "reúne", "nimeä") give no common Vietnamese syllable in any reading, which
// the caller asks of the reading.
#pragma once

#include <string_view>

namespace mojibake_marks {

inline bool small_vowel(char32_t c)
{
    return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u' || c == U'y' || c == U'ô' || c == U'ö';
}

// A small Latin-1 letter (U+00DF-00FF but the division sign).
inline bool small_latin1(char32_t c) { return c >= 0xDF && c <= 0xFF && c != 0xF7; }
inline bool capital_latin1(char32_t c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }
inline bool small_letter(char32_t c) { return (c >= U'a' && c <= U'z') || small_latin1(c); }
inline bool any_letter(char32_t c) { return small_letter(c) || (c >= U'A' && c <= U'Z') || capital_latin1(c); }

// Whether the word (letters only) has a mark glued after a vowel.
inline bool marked_after_vowel(std::u32string_view w)
{
    for (std::size_t i = 1; i < w.size(); ++i)
        if (small_latin1(w[i]) && small_vowel(w[i - 1]) && (i + 1 < w.size() ? small_letter(w[i + 1]) : i >= 2))
            return true;
    return false;
}

// Whether every word of line with a letter beyond ASCII is spelt so, and one at least.
inline bool marks_glued_after_vowels(std::u32string_view line)
{
    bool any = false;
    for (std::size_t at = 0; at < line.size();) {
        if ((line[at] >= 0x100 && line[at] < 0x2000) || line[at] >= 0x3000)
            return false;  // letters of another script or of Latin beyond Latin-1
        if (!any_letter(line[at])) {
            ++at;
            continue;
        }
        std::size_t to = at;
        bool beyond = false, capital = false;
        for (; to < line.size() && any_letter(line[to]); ++to)
            beyond |= line[to] >= 0x80, capital |= capital_latin1(line[to]);
        if (beyond && (capital || !marked_after_vowel(line.substr(at, to - at))))
            return false;
        any |= beyond;
        at = to;
    }
    return any;
}

}  // namespace mojibake_marks
