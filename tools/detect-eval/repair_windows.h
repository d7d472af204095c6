// The repair evaluation's windows of prose and its count of their lines: where
// a window is cut, and what kind of mistake each wrong line of a repair is.
#pragma once

#include "encodings/mojibake.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

// A letter (ASCII, Latin, Vietnamese), a digit or a combining mark: what a
// syllable or a word is made of. A cut between two of them splits a word.
bool word_char(char32_t c);

// The window of at least `length` characters that starts at the first word
// (a run between spaces or line breaks) beginning at or after `from` and ends
// after a whole one, as real text does; empty where the text ends first.
std::u32string_view word_window(std::u32string_view text, std::size_t from, std::size_t length);

// Whether `window`, a piece of `text`, starts or ends inside a word.
bool starts_in_word(std::u32string_view text, std::u32string_view window);
bool ends_in_word(std::u32string_view text, std::u32string_view window);

// What a wrong line is, the first that holds: it reads right as it stands, so
// the repairer may not change it on its own evidence; it starts or ends in a
// word the window's edge cut; the repair is other letters that make the same
// mojibake (a lost byte filled with another letter); it was left as it stood
// although wrong; it was changed, wrongly.
enum class wrong_kind { reads_right, cut_word, other_letters, left_wrong, changed_wrongly };
inline constexpr int wrong_kinds = 5;

// Lines of repaired windows: the non-empty ones, those repaired exactly, and
// the wrong ones by kind where they are told.
struct line_tally {
    long lines = 0;
    long right = 0;
    long kinds[wrong_kinds] = {};
};

// One repaired window: its truth (what the encoding holds of it), the
// mojibake the repairer was given, what it gave back, and how the window was
// cut.
struct repaired_window {
    const mojibake_reading *reading;
    bool lose;  // the bytes the page lacks were lost
    std::u32string_view truth, broken, got;
    bool cut_start, cut_end;  // starts, ends inside a word
};

// Adds the window's lines to *t, telling the wrong ones apart when `classify`;
// with `wrong` set, writes each wrong line there (with its kind when told).
void tally_lines(const repaired_window &w, bool classify, line_tally *t, std::FILE *wrong);
