// The program's own texts, written as UTF-8 in the source and turned into
// display-set bytes at compile time:
//     inline constexpr auto title_text = display_string(u8" Dạng: ORMIS/ZELWin ");
//     cputs(title_text.c_str());
// ASCII stays as it is, each Vietnamese letter becomes its display code, and any
// other character stops the compilation. utf8_to_display does the same at run
// time for names that come from outside, such as file names.
#pragma once

#include "encodings/letter_table.h"
#include "platform/utf8.h"

#include <cstddef>

// A zero-terminated string of display-set bytes, at most N - 1 of them.
template <std::size_t N>
struct display_text {
    char bytes[N]{};
    std::size_t length = 0;

    constexpr const char *c_str() const { return bytes; }
    constexpr std::size_t size() const { return length; }
    constexpr unsigned char operator[](std::size_t i) const
    {
        return static_cast<unsigned char>(bytes[i]);
    }
};

namespace display_text_detail {
constexpr int not_shown = -1;

// The character starting at s[*at] (UTF-8), advancing *at past it, or not_shown
// for bytes that are no character; the terminator ends a character cut short.
template <std::size_t N>
constexpr long decode(const char8_t (&s)[N], std::size_t *at)
{
    char32_t c = 0;
    const int length = utf8_decode(s + *at, N - 1 - *at, &c);
    if (length == 0)
        return not_shown;
    *at += std::size_t(length);
    return long(c);
}

// The display code of an ASCII character or a Vietnamese letter, else not_shown.
constexpr int display_code_of(long c)
{
    if (c >= 0 && c < 0x80)
        return static_cast<int>(c);
    for (const letter_row &row : letter_table)
        if (static_cast<long>(row.letter) == c)
            return row.code[display_row];
    return not_shown;
}
}  // namespace display_text_detail

// Fills *text from s; false when s holds a character the display set cannot show.
template <std::size_t N>
constexpr bool convert_display_string(const char8_t (&s)[N], display_text<N> *text)
{
    std::size_t at = 0;
    while (at < N - 1) {
        const int code = display_text_detail::display_code_of(display_text_detail::decode(s, &at));
        if (code == display_text_detail::not_shown)
            return false;
        text->bytes[text->length++] = static_cast<char>(code);
    }
    return true;
}

template <std::size_t N>
consteval display_text<N> display_string(const char8_t (&s)[N])
{
    display_text<N> text;
    if (!convert_display_string(s, &text))
        throw "only ASCII and Vietnamese letters may appear in a display text";
    return text;
}

// Writes `in` (UTF-8) to `out` as display-set bytes, zero-terminated and cut to
// fit out_size: printable ASCII as it is, each Vietnamese letter as its display
// code, and '?' for anything else (controls, other characters, broken UTF-8).
void utf8_to_display(const char *in, char *out, std::size_t out_size);
