// The repair evaluation's windows and lines: a cut at whole words beside the
// cut at any character, and the kinds of wrong lines told by the language
// model's scores and by making the mojibake again.

#include "repair_windows.h"

#include "encodings/letter_parts.h"
#include "encodings/mojibake_judge.h"
#include "platform/utf8.h"

#include <algorithm>
#include <string>

namespace {

bool space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0 || c == 0x3000; }

// The line that starts at `at` in s, and where the next one starts (past s's end after the last).
std::u32string_view line_at(std::u32string_view s, std::size_t at, std::size_t *next)
{
    const std::size_t end = std::min(s.find(U'\n', at), s.size());
    *next = end + 1;
    return at < s.size() ? s.substr(at, end - at) : std::u32string_view();
}

wrong_kind kind_of(const repaired_window &w, std::u32string_view broken, std::u32string_view got, bool first, bool last)
{
    if (mojibake_judge::reads_right(score_reading(broken.data(), broken.size())))
        return wrong_kind::reads_right;
    if ((first && w.cut_start) || (last && w.cut_end))
        return wrong_kind::cut_word;
    std::u32string again;
    if (got != broken && make_mojibake(*w.reading, got, &again, w.lose) && again == broken)
        return wrong_kind::other_letters;
    return got == broken ? wrong_kind::left_wrong : wrong_kind::changed_wrongly;
}

constexpr const char *kind_names[wrong_kinds] = {
    "(a) reads right as it stands", "(b) a word cut at the edge", "(c) other letters, the same mojibake",
    "(d) left as it stood", "(e) changed wrongly",
};

}  // namespace

bool word_char(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    return letter_index(c) >= 0 || (c >= 0x300 && c < 0x370) || (c >= 0xC0 && c < 0x250 && c != 0xD7 && c != 0xF7);
}

std::u32string_view word_window(std::u32string_view text, std::size_t from, std::size_t length)
{
    while (from < text.size() && (space(text[from]) || (from > 0 && !space(text[from - 1]))))
        ++from;
    std::size_t end = from + length;
    if (length == 0 || end > text.size())
        return {};
    while (end < text.size() && (space(text[end - 1]) || !space(text[end])))
        ++end;
    return space(text[end - 1]) ? std::u32string_view() : text.substr(from, end - from);
}

bool starts_in_word(std::u32string_view text, std::u32string_view window)
{
    const std::size_t at = std::size_t(window.data() - text.data());
    return at > 0 && !window.empty() && word_char(text[at - 1]) && word_char(window[0]);
}

bool ends_in_word(std::u32string_view text, std::u32string_view window)
{
    const std::size_t end = std::size_t(window.data() - text.data()) + window.size();
    return end < text.size() && !window.empty() && word_char(window.back()) && word_char(text[end]);
}

void tally_lines(const repaired_window &w, bool classify, line_tally *t, std::FILE *wrong)
{
    std::size_t a = 0, b = 0, c = 0;
    for (bool first = true; a < w.truth.size() || c < w.got.size(); first = false) {
        const std::u32string_view truth = line_at(w.truth, a, &a), broken = line_at(w.broken, b, &b),
                                  got = line_at(w.got, c, &c);
        const bool last = a >= w.truth.size();
        if (!truth.empty())
            ++t->lines, t->right += got == truth;
        if (got == truth)
            continue;
        const bool told = classify && !truth.empty();
        const wrong_kind kind = told ? kind_of(w, broken, got, first, last) : wrong_kind::changed_wrongly;
        if (told)
            ++t->kinds[int(kind)];
        if (wrong)
            std::fprintf(wrong, "  want %s\n  got  %s\n", utf8_of(truth).c_str(), utf8_of(got).c_str());
        if (wrong && told)
            std::fprintf(wrong, "  is   %s\n", kind_names[int(kind)]);
    }
}
