// Signs that stand for a whole word: a one-byte encoding writes a word of one
// letter as a byte that code page 1252 shows as a sign (TCVN3's "§" for Đ, "µ"
// for à), standing alone between spaces or punctuation.
#pragma once

#include "encodings/mojibake_signs.h"

#include <algorithm>
#include <string_view>

namespace mojibake_lone {

// Whether c, standing before or after a sign, sets it apart from a word: ASCII
// that is neither letter nor digit.
inline bool sets_apart(char32_t c) { return c < 0x80 && !((c | 0x20) - U'a' < 26) && !(c - U'0' < 10); }

// Signs that stand alone where a word would, between spaces or punctuation:
// what a one-byte encoding makes of a word of one letter (TCVN3's "§" for Đ,
// "µ" for à), so a reading that makes words of them has no more words than
// the line. Quotation marks, dashes and ellipses stand alone in correct text
// of many languages, and so do the C1 controls that Latin-1 shows in the
// place of 1252's: signs of these alone are not counted ("®·" for đã is).
inline int lone_signs(std::u32string_view s)
{
    const auto punctuation = [](char32_t c) {
        return std::u32string_view(U"«»„“”‘’‚‹›…•·¡¿°\u0082\u0084\u0085\u008B\u009B").find(c) != std::u32string_view::npos ||
               (c >= 0x2010 && c <= 0x2015) || (c >= 0x91 && c <= 0x97);
    };
    const auto sign = [](char32_t c) { return c >= 0x80 && c != U'\u00A0' && mojibake_signs::may_be_sign(c); };
    const auto edge = sets_apart;
    int lone = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (!sign(s[i])) {
            ++i;
            continue;
        }
        if (i > 0 && !edge(s[i - 1])) {  // glued to what stands before it
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && sign(s[end]))
            ++end;
        // Alone, with a sign that is no punctuation among them.
        lone += (end == s.size() || edge(s[end])) &&
                std::any_of(s.begin() + std::ptrdiff_t(i), s.begin() + std::ptrdiff_t(end), [&](char32_t c) { return !punctuation(c); });
        i = end;
    }
    return lone;
}

}  // namespace mojibake_lone
