// The display set's characters against the letter table: the 134 letter codes of
// encoding 2 show exactly their letters, and every other code shows no letter.

#include "encodings/letters.h"
#include "ormis/charset.h"
#include "platform/screen.h"
#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The letter each display code holds, from the letter table's display row.
std::map<int, int> letter_at_code()
{
    std::map<int, int> at;
    for (int i = 0; i < num_letters; ++i) at[mapping[display_row][i]] = i;
    return at;
}

bool is_letter(char32_t c)
{
    return std::find(letter_chars, letter_chars + num_letters, c) != letter_chars + num_letters;
}

}  // namespace

TEST(DisplayChars, LetterCodesShowTheirLetters)
{
    std::map<int, int> at = letter_at_code();
    ASSERT_EQ(at.size(), size_t(num_letters)) << "two letters share a display code";
    EXPECT_EQ(mapping[display_row][num_letters], 0) << "the display row is not ended by 0";
    for (auto [code, letter] : at)
        EXPECT_EQ(ormis_chars[code], letter_chars[letter])
            << "code 0x" << std::hex << code << " vs letter " << std::dec << letter << " ("
            << viet_net[letter] << ")";
}

TEST(DisplayChars, OtherCodesShowNoLetter)
{
    std::map<int, int> at = letter_at_code();
    for (int code = 0; code < 256; ++code)
        if (!at.contains(code)) {
            EXPECT_FALSE(is_letter(ormis_chars[code])) << "code 0x" << std::hex << code;
        }
}

// Below 0x80 every code that holds no letter shows what code page 437 has there:
// ASCII and the symbols at the controls.
TEST(DisplayChars, LowHalfBesideTheLettersIsCodePage437)
{
    const char32_t *rom = video_face_chars(face::rom);
    std::map<int, int> at = letter_at_code();
    for (int code = 0; code < 0x80; ++code)
        if (!at.contains(code)) {
            EXPECT_EQ(ormis_chars[code], rom[code]) << "code 0x" << std::hex << code;
        }
}

TEST(DisplayChars, HighHalfBesideTheLettersIsWindows1252)
{
    const std::map<int, char32_t> others = {
        {0x91, U'‘'}, {0x92, U'’'}, {0xA0, 0xA0}, {0xDF, U'ß'},
        {0xE7, U'ç'}, {0xEE, U'î'}, {0xF6, U'ö'}, {0xFC, U'ü'},
    };
    std::map<int, int> at = letter_at_code();
    for (int code = 0x80; code < 0x100; ++code) {
        if (at.contains(code)) continue;
        auto other = others.find(code);
        ASSERT_NE(other, others.end()) << "code 0x" << std::hex << code << " holds neither a letter nor a known sign";
        EXPECT_EQ(ormis_chars[code], other->second) << "code 0x" << std::hex << code;
    }
}
