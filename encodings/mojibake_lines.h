// How the repairer cuts a text: into lines (a very long one at a space after
// line_limit characters), blank lines among them, and parts that start afresh;
// and what a line holds, before any reading is tried. The repairer and the
// part-by-part repair of a whole text share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mojibake_lines {

constexpr std::size_t line_limit = 64 * 1024;  // a line longer is cut at a space after this
// A blank line this many characters or more after the text's start, or after
// the last such line, starts the text afresh: the reading found before it is
// forgotten. So the parts between such lines can be repaired side by side.
constexpr std::size_t part_length = 1024 * 1024;

// Where the line starting at `from` ends: after its line break, or at a space
// once it is longer than line_limit; npos while the text so far has neither.
std::size_t line_end(std::u32string_view text, std::size_t from);
bool is_blank(std::u32string_view line);
std::int64_t lines_in(std::u32string_view text);

// What a line holds.
struct line_info {
    std::size_t from, to;  // in the held text, with the line break
    unsigned pages;        // the code pages that hold every character
    bool plain;            // nothing to undo: ASCII only, or a character no code page holds
    bool ascii;            // ASCII only
    bool signs;            // it has a character that may be a stray sign (may_be_sign)
    bool percent;          // it has a per cent sign, which may start a printf conversion
    bool starts = false;   // the text's first line, whose first word may be cut short (mojibake_cut.h)
    bool alone = false;    // a sign in it stands where a word may start (lone_signs)
    bool stand_ins = false;  // ASCII with signs some reading holds as letters (ascii_in_reading)
};

// The line text[from..to).
line_info describe(std::u32string_view text, std::size_t from, std::size_t to);
// Whether s has a character that may be a stray sign (mojibake_signs::may_be_sign).
bool has_sign(std::u32string_view s);

}  // namespace mojibake_lines
