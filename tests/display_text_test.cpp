// Texts turned into display-set bytes: the compile-time form for the program's own
// texts and the run-time form for file names.

#include "encodings/display_text.h"

#include "encodings/letters.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr auto form_text = display_string(u8"Dạng:");
static_assert(form_text.size() == 5 && form_text[1] == 0xE5, "made at compile time");

std::string bytes_of(const char *s) { return std::string(s); }

std::string to_display(const std::string &in, size_t out_size = 256)
{
    std::string out(out_size + 8, '#');
    utf8_to_display(in.c_str(), out.data(), out_size);
    return out.substr(0, out.find('\0'));
}
}  // namespace

TEST(DisplayString, LettersBecomeDisplayCodes)
{
    EXPECT_EQ(bytes_of(form_text.c_str()), "\x44\xE5\x6E\x67\x3A");
    constexpr auto command = display_string(u8"MỆNH LỆNH");
    EXPECT_EQ(bytes_of(command.c_str()), "M\x06NH L\x06NH");
    EXPECT_EQ(command.size(), 9u);
    constexpr auto plain = display_string(u8" [0] VIQR/Viet-net\r\n");
    EXPECT_EQ(bytes_of(plain.c_str()), " [0] VIQR/Viet-net\r\n");
    constexpr auto empty = display_string(u8"");
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.c_str()[0], '\0');
}

// Whether display_string would accept s.
template <size_t N>
constexpr bool shows(const char8_t (&s)[N])
{
    display_text<N> text;
    return convert_display_string(s, &text);
}

// What must stop the compilation, checked through the conversion display_string runs.
TEST(DisplayString, RefusesWhatTheDisplaySetCannotShow)
{
    static_assert(shows(u8"ư ĐẠI ất"));
    static_assert(!shows(u8"ö"));
    static_assert(!shows(u8"€"));
    static_assert(!shows(u8"đ😀"));
    SUCCEED();
}

TEST(Utf8ToDisplay, AllLettersAgreeWithTheTable)
{
    std::string in, expected;
    for (int i = 0; i < num_letters; ++i) {
        append_utf8(in, letter_chars[i]);
        expected += char(mapping[display_row][i]);
    }
    EXPECT_EQ(to_display(in), expected);
}

TEST(Utf8ToDisplay, OtherCharactersBecomeQuestionMarks)
{
    struct name_case {
        const char *in;
        const char *out;
    };
    const name_case cases[] = {
        {"tho.txt", "tho.txt"},
        {"Dạng.txt", "D\xE5ng.txt"},
        {"a\tb\x1B\x7F", "a?b??"},
        {"mö€😀", "m???"},           // valid, but no Vietnamese letter
        {"\xE1\xBA", "??"},            // cut short at the end
        {"\xE1\xBAx", "??x"},          // cut short before an ASCII byte
        {"\xC0\xAF", "??"},            // overlong
        {"\xE0\x81\xA1", "???"},       // overlong, three bytes
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\x80\xBF", "??"},            // stray continuation bytes
        {"\xF5\x80\x80\x80", "????"},  // beyond Unicode
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(to_display(c.in), c.out) << c.in;
}

TEST(Utf8ToDisplay, CutToFitAndAlwaysTerminated)
{
    EXPECT_EQ(to_display("Dạng.txt", 4), "D\xE5n");
    EXPECT_EQ(to_display("Dạng.txt", 1), "");
    char untouched[2] = {'#', '#'};
    utf8_to_display("abc", untouched, 0);
    EXPECT_EQ(untouched[0], '#');
}
