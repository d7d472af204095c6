// What a line's signs and words show of mojibake: stray signs glued inside
// words or touching letters, a word cut short by the text's end, and whether a
// reading changed only the words that were no syllables. The repairer's
// decisions (mojibake_repair.cpp) are made from these.
#pragma once

#include "encodings/language.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mojibake_signs {

// Letters beyond ASCII, of any script, for telling symbols glued to them.
inline bool is_wide_letter(char32_t c)
{
    return (c >= 0xC0 && c <= 0x24F && c != U'×' && c != U'÷') || (c >= 0x370 && c <= 0x52F) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}
// Letters of any script: ASCII's, and those beyond it.
inline bool is_letter(char32_t c) { return ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') || (c >= 0xC0 && is_wide_letter(c)); }
// Whether c may be a stray sign or the no-break space after Ã (glued_signs,
// touching_signs): a line without any has neither to count.
inline bool may_be_sign(char32_t c)
{
    return c >= 0x80 && ((c <= 0xBF) || c == U'×' || c == U'÷' || c == U'ˆ' || c == U'˜' || (c >= 0x2010 && c <= 0x25FF));
}
// Stray signs glued to words as mojibake leaves them ("t«i", "Má»¥c", "®ét"),
// and Ã glued to a no-break space (UTF-8's à); in correct text a sign stands
// between words, or after digits.
int glued_signs(std::u32string_view s);
// Latin-1's signs touching a letter or one another ("Th«", "®·", "[¶nh]"), and
// no-break spaces between two letters (VNI for DOS's á): what the one-byte
// encodings leave where correct text seldom has them, but may (German closes a
// quotation with «, Czech puts a no-break space after a one-letter word).
// Enough to call a line wrong only where the text's reading is already proven.
// Without quotes, the guillemets and no-break spaces are left out (German and
// French quote so, French with no-break spaces inside).
int touching_signs(std::u32string_view s, bool quotes = true);
// The punctuation of code page 1252 at its bytes 0x80-0x9F (quotation marks,
// the ellipsis, dashes, daggers) touching a letter or a stray sign, and the
// ASCII signs @ [ \ ] ^ _ ` { | } ~ inside a word or touching a letter beyond
// ASCII, counted by sign. Correct text writes most of them so ("s”", "don’t",
// German's „Wort“, "user@host"); a one-byte encoding that has letters at their
// bytes leaves them so too ("m“" for mô, "b—)" for bù in VNI for DOS, "L|i"
// for Lỗi in ThinArt for the Mac, "^ang" for Đang in Zeledit).
struct page_punctuation {
    std::array<std::uint8_t, 43> by_sign{};  // 1252's bytes less 0x80, then the ASCII signs
};
page_punctuation touching_punctuation(std::u32string_view s);
// How many of those reading k (an index into mojibake_readings()) and the
// reading the text is proven in (`proven`, or -1 for none) hold as something
// else, a letter mostly: what is wrong as it stands in such a text. None where
// either holds them as themselves (VNI-Windows and UTF-8 hold the quotation
// marks: "s”" in VNI-Windows text is what it is).
int punctuation_of_readings(const page_punctuation &p, std::size_t k, int proven);
// The same for the ASCII signs alone, which make words of their own where the
// reading gives letters ("@« kinh" for độ kinh in Zeledit).
int stand_ins_of_readings(const page_punctuation &p, std::size_t k, int proven);
// Whether a line of ASCII may be mojibake in the reading (-1: in any): it has
// ASCII signs touching letters that the reading holds as letters ("L|i").
bool ascii_in_reading(std::u32string_view line, int reading);
// Letters that are neither ASCII's nor Vietnamese ("ñáp" for Đáp in ORMIS): a
// line of Vietnamese with one is shown wrong where the text's reading is
// proven and gives every word clean.
int foreign_letters(std::u32string_view s);
// Scores a line. A line without a line break ends the text, which may have cut
// its last word short ("Hiể" of hiểu): where that word is no syllable but an
// ending makes it one, it is scored as that syllable. `room` is space to work in.
reading_score score_line(std::u32string_view line, word_cache &words, std::u32string &room);
// Whether `fixed`, word for word, has every marked syllable of `line` as it
// was and changes only the words that were none: what a reading does to
// mojibake that kept the letters the page shares with the encoding (1258's
// "Hai tâòp tin %s và %s là khác nhau"), where correct text with a refused
// word would have had its good words changed too.
bool keeps_syllables(std::u32string_view line, std::u32string_view fixed);
// Copies line into room with the letters of printf's conversions that are
// glued to a word ("%sTác giả") made spaces; false, room untouched, where it has none.
bool unglue_conversions(std::u32string_view line, std::u32string &room);
// Counts the words of s run together from two common syllables ("sốlớn", "địachỉ"),
// which r has as bad letters, as marked syllables: what a repaired line may
// hold that is still right.
void credit_joined_words(std::u32string_view s, reading_score &r, word_cache &words);

// Counts the letters of s's marked syllables that are everyday words beyond
// the language model's commonest (mojibake_everyday.h) as common ones, where
// s has no bad letter and some marked syllable: what tells a line of valid
// syllables as it stands from the reading that gives its everyday words.
void credit_everyday_words(std::u32string_view s, reading_score &r);

}  // namespace mojibake_signs
