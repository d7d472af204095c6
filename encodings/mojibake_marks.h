// Whether a line alone, in a text where nothing proves a reading, shows its
// mojibake in the way its words are spelt: every word with a letter beyond
// ASCII has, inside it, a Latin-1 letter standing straight after a vowel and
// before another letter ("daøi", "laàn", "xoùa", "kieåu": VNI's tone and hat
// bytes after the vowel they sit on), in small letters throughout. The few
// words of other languages spelt so ("naïve", "reúne", "nimeä") give no
// Vietnamese syllable in any reading; the caller asks the reading for common
// syllables only.
#pragma once

#include <string_view>

namespace mojibake_marks {

inline bool small_vowel(char32_t c) {
  return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u' ||
         c == U'y';
}

// A small Latin-1 letter (U+00DF-00FF but the division sign).
inline bool small_latin1(char32_t c) {
  return c >= 0xDF && c <= 0xFF && c != 0xF7;
}

inline bool small_letter(char32_t c) {
  return (c >= U'a' && c <= U'z') || small_latin1(c);
}

// One word (letters only): whether it has a mark glued after a vowel, and
// whether it is fit at all (small letters only).
inline bool marked_after_vowel(std::u32string_view w) {
  for (std::size_t i = 1; i + 1 < w.size(); ++i)
    if (small_latin1(w[i]) &&
        (small_vowel(w[i - 1]) || w[i - 1] == U'ô' || w[i - 1] == U'ö') &&
        small_letter(w[i + 1]))
      return true;
  return false;
}

// Whether every word of line with a letter beyond ASCII is spelt so, and one at
// least.
inline bool marks_glued_after_vowels(std::u32string_view line) {
  bool any = false;
  for (std::size_t at = 0; at < line.size();) {
    if ((line[at] >= 0x100 && line[at] < 0x2000) || line[at] >= 0x3000)
      return false; // letters of another script or of Latin beyond Latin-1
    if (!small_letter(line[at]) && !(line[at] >= U'A' && line[at] <= U'Z') &&
        !(line[at] >= 0xC0 && line[at] <= 0xDE)) {
      ++at;
      continue;
    }
    std::size_t to = at;
    bool beyond = false, capital_beyond = false;
    while (to < line.size() &&
           (small_letter(line[to]) || (line[to] >= U'A' && line[to] <= U'Z') ||
            (line[to] >= 0xC0 && line[to] <= 0xDE && line[to] != 0xD7))) {
      beyond |= line[to] >= 0x80;
      capital_beyond |= line[to] >= 0xC0 && line[to] <= 0xDE;
      ++to;
    }
    if (beyond) {
      if (capital_beyond || !marked_after_vowel(line.substr(at, to - at)))
        return false;
      any = true;
    }
    at = to;
  }
  return any;
}

} // namespace mojibake_marks
