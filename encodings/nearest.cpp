// --translit: the nearest character, or characters, that an encoding holds.

#include "encodings/codec.h"

#include "encodings/letter_parts.h"

namespace {
struct likeness {
    char32_t from;
    const char32_t *to;
};

// clang-format off
constexpr likeness likenesses[] = {
    {0x2018, U"'"}, {0x2019, U"'"}, {0x201A, U"'"}, {0x201B, U"'"}, {0x2032, U"'"}, {0x2039, U"<"}, {0x203A, U">"},
    {0x201C, U"\""}, {0x201D, U"\""}, {0x201E, U"\""}, {0x201F, U"\""}, {0x2033, U"\""}, {0x00AB, U"\""}, {0x00BB, U"\""},
    {0x2010, U"-"}, {0x2011, U"-"}, {0x2012, U"-"}, {0x2013, U"-"}, {0x2014, U"-"}, {0x2015, U"-"}, {0x2212, U"-"},
    {0x2026, U"..."}, {0x2022, U"*"}, {0x00B7, U"."},
    {0x00A0, U" "}, {0x2002, U" "}, {0x2003, U" "}, {0x2007, U" "}, {0x2009, U" "}, {0x200A, U" "}, {0x202F, U" "},
};
// clang-format on

bool all_held(const encoder &to, std::u32string_view s)
{
    for (char32_t c : s)
        if (!to.holds(c))
            return false;
    return !s.empty();
}
}  // namespace

std::u32string nearest_held(const encoder &to, char32_t c)
{
    for (const likeness &l : likenesses)
        if (l.from == c && all_held(to, l.to))
            return l.to;
    const char32_t small = small_letter_of(c);
    if (small != c && to.holds(small))
        return std::u32string(1, small);
    return {};
}
