// How the repairer cuts a text into lines, and what each line holds.

#include "encodings/mojibake_lines.h"

#include "encodings/code_pages.h"
#include "encodings/mojibake_lone.h"
#include "encodings/mojibake_signs.h"

#include <algorithm>
#include <array>
#include <cwchar>

namespace mojibake_lines {

namespace {

// The first line break in text[from..), or npos. Characters are wchar_t's
// width here, so the C library's vectorised search serves.
std::size_t find_break(std::u32string_view text, std::size_t from)
{
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    if (from >= text.size())
        return std::u32string_view::npos;
    const auto *start = reinterpret_cast<const wchar_t *>(text.data());
    const wchar_t *brk = std::wmemchr(start + from, L'\n', text.size() - from);
    return brk ? std::size_t(brk - start) : std::u32string_view::npos;
}

}  // namespace

std::size_t line_end(std::u32string_view text, std::size_t from)
{
    const std::size_t brk = find_break(text, from);
    const std::size_t end = brk == std::u32string::npos ? text.size() : brk + 1;
    if (end - from > line_limit) {
        const std::size_t space = text.find(U' ', from + line_limit);
        if (space != std::u32string::npos && space < end)
            return space + 1;
    }
    return brk == std::u32string::npos ? std::u32string::npos : end;
}

bool is_blank(std::u32string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; });
}

std::int64_t lines_in(std::u32string_view text)
{
    std::int64_t n = 0;
    for (std::size_t at = find_break(text, 0); at != std::u32string_view::npos; at = find_break(text, at + 1))
        ++n;
    return n;
}

namespace {

// pages_holding and may_be_sign of the characters below U+2600 (the code pages
// hold none above), looked up without a call.
struct char_facts {
    std::uint8_t pages;
    bool sign;
};
constexpr char32_t facts_end = 0x2600;
const std::array<char_facts, facts_end> facts = [] {
    std::array<char_facts, facts_end> t{};
    for (char32_t c = 0; c < facts_end; ++c)
        t[c] = {std::uint8_t(pages_holding(c)), mojibake_signs::may_be_sign(c)};
    return t;
}();

}  // namespace

// Looked at whole, without a branch on ASCII.
bool has_sign(std::u32string_view s)
{
    bool sign = false;
    for (char32_t c : s)
        sign |= c < facts_end ? facts[c].sign : mojibake_signs::may_be_sign(c);
    return sign;
}

line_info describe(std::u32string_view text, std::size_t from, std::size_t to)
{
    line_info l{from, to, all_pages, true, true, false, false};
    // Without a branch on ASCII, which mojibake mixes with the rest: every page
    // holds ASCII, and no ASCII character is a sign or above 0x7F.
    unsigned pages = all_pages;
    bool wide = false, signs = false, percent = false, alone = false;
    for (std::size_t i = from; i < to; ++i) {
        const char32_t c = text[i];
        bool sign;
        if (c < facts_end) {
            pages &= facts[c].pages;
            sign = facts[c].sign;
        } else {
            pages &= pages_holding(c);
            sign = mojibake_signs::may_be_sign(c);
        }
        signs |= sign;
        alone |= sign && (i == from || mojibake_lone::sets_apart(text[i - 1]));
        wide |= c >= 0x80;
        percent |= c == U'%';
    }
    l.pages = pages, l.plain = !wide, l.signs = signs, l.percent = percent, l.alone = alone;
    l.ascii = l.plain;
    l.plain |= l.pages == 0;  // no code page holds it: nothing to undo
    return l;
}

}  // namespace mojibake_lines
