// A text's first word may be cut short at its start, as a piece of a longer
// text is ("ệc" of việc, "ợc" of được): where that word is no syllable but
// the end of one, it is scored as a whole syllable, as score_line does for a
// word cut short at the text's end.
#pragma once

#include "encodings/language.h"
#include "encodings/mojibake.h"
#include "encodings/mojibake_signs.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace mojibake_cut {

// What may stand before the end of a syllable: its first consonant, and a
// vowel before the one left ("vi" of việc, "đư" of được).
inline constexpr std::u32string_view cut_onsets[] = {
    U"", U"b", U"c", U"ch", U"d", U"đ", U"g", U"gh", U"gi", U"h", U"k", U"kh", U"l", U"m", U"n",
    U"ng", U"ngh", U"nh", U"p", U"ph", U"qu", U"r", U"s", U"t", U"th", U"tr", U"v", U"x"};
inline constexpr std::u32string_view cut_vowels[] = {U"", U"i", U"u", U"ư", U"o", U"y", U"uy"};

// Copies line into room with a beginning before its first word where that
// word, at the line's very start, is no syllable and the beginning makes it
// one; false, room untouched, where it does not.
inline bool complete_start(std::u32string_view line, std::u32string &room)
{
    std::size_t end = 0;
    while (end < line.size() && mojibake_signs::is_letter(line[end]))
        ++end;
    // A word of ASCII letters alone that is no syllable is no bad one either ("git").
    if (end == 0 || std::all_of(line.begin(), line.begin() + std::ptrdiff_t(end), [](char32_t c) { return c < 0x80; }) ||
        spells_syllable(line.data(), end))
        return false;
    std::u32string word;
    for (std::u32string_view onset : cut_onsets)
        for (std::u32string_view vowel : cut_vowels) {
            if (onset.empty() && vowel.empty())
                continue;
            word.assign(onset).append(vowel).append(line.substr(0, end));
            if (spells_syllable(word.data(), word.size())) {
                room.assign(onset).append(vowel).append(line);
                return true;
            }
        }
    return false;
}

// The text a line is scored as: with the printf conversions glued to words
// made spaces where it has a per cent sign (unglue_conversions), and with its
// first word made whole where it starts the text.
inline std::u32string_view scored_text(std::u32string_view line, bool percent, bool starts, mojibake_scratch &scratch)
{
    const std::u32string_view s =
        percent && mojibake_signs::unglue_conversions(line, scratch.unglued) ? std::u32string_view(scratch.unglued) : line;
    return starts && complete_start(s, scratch.cut) ? std::u32string_view(scratch.cut) : s;
}

}  // namespace mojibake_cut
