// The letter table and its two lookups: the fast forms against the plain scans,
// and the facts of the table that readers of the text rely on.

#include "encodings/letters.h"
#include "instruments/letters_scan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// The display code of a letter given as Unicode.
int display_code(char32_t letter)
{
    for (int i = 0; i < num_letters; ++i)
        if (letter_chars[i] == letter)
            return mapping[display_row][i];
    ADD_FAILURE() << "no letter U+" << std::hex << unsigned(letter);
    return -1;
}

int letter_index(char32_t letter)
{
    for (int i = 0; i < num_letters; ++i)
        if (letter_chars[i] == letter)
            return i;
    return -1;
}
}  // namespace

TEST(ConvertChar, MatchesTheScanForEveryRowPairAndByte)
{
    for (int from = 0; from < num_byte_rows; ++from)
        for (int to = 0; to < num_byte_rows; ++to)
            for (int b = 0; b < 256; ++b)
                ASSERT_EQ(convert_char(uchar(b), from, to), convert_char_scan(uchar(b), from, to))
                    << "byte " << b << " from row " << from << " to row " << to;
}

TEST(ConvertChar, ZeroGivesZeroAndDisplayRowIsIdentity)
{
    for (int from = 0; from < num_byte_rows; ++from)
        for (int to = 0; to < num_byte_rows; ++to)
            EXPECT_EQ(convert_char(0, from, to), 0);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(convert_char(uchar(b), display_row, display_row), b);
}

// Each letter's code in its row comes back as that letter's display code.
TEST(ConvertChar, EveryLetterCodeReachesItsDisplayCode)
{
    for (int r = 0; r < num_byte_rows; ++r)
        for (int i = 0; i < num_letters; ++i) {
            int got = convert_char(mapping[r][i], r, display_row);
            int first = i;  // where a code is shared, the small letter comes first
            for (int j = 0; j < i; ++j)
                if (mapping[r][j] == mapping[r][i]) {
                    first = j;
                    break;
                }
            EXPECT_EQ(got, mapping[display_row][first]) << "row " << r << " letter " << i;
        }
}

// The capitals that share their code with their small letter, and so show in lower
// case: exactly these, in VNU/Windows and ThinArt/PC.
TEST(ConvertChar, SharedCodesGiveTheSmallLetter)
{
    struct shared_case {
        int row;
        std::u32string_view capitals;
    };
    const shared_case cases[] = {
        {5, U"ÃẠẦẨẪẬẮẰẲẴẶÉÈẺẼẸẾỀỂỄỆÍÌỈĨỊÒỎÕỌỐỒỔỖỘỚỜỠỢÙŨỤỪỬỮỰỲỶỸỴ"},
        {7, U"ÃẠẪẬẮẰẲẴẶẺẼẸỀỄỆÌỈĨỊÕỌỖỘỠỢỦŨỤỬỮỰỲỸỴ"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.capitals.size(), c.row == 5 ? 50u : 34u);
        std::set<char32_t> listed(c.capitals.begin(), c.capitals.end()), found;
        for (int i = 68; i < num_letters; ++i)
            if (mapping[c.row][i] == mapping[c.row][i - 66])
                found.insert(letter_chars[i]);
        EXPECT_EQ(found, listed) << "row " << c.row;
        for (char32_t capital : c.capitals) {
            int i = letter_index(capital);
            ASSERT_GE(i, 68);
            EXPECT_EQ(convert_char(mapping[c.row][i], c.row, display_row),
                      mapping[display_row][i - 66]);
        }
    }
    EXPECT_EQ(convert_char(0xAC, 5, display_row), 0xE3);  // ã, never Ã (0x82)
}

// Five encodings put letters on printable 7-bit codes; every other printable
// ASCII byte passes unchanged from every encoding.
TEST(ConvertChar, PrintableAsciiLetters)
{
    struct ascii_case {
        int encoding;
        std::string_view bytes;
        std::u32string_view letters;
    };
    const ascii_case cases[] = {
        {3, "@^`{|}~", U"đĐýỳỷỹỵ"},
        {4, "@^`{|}~", U"ỴÁÀẶẢÃẠ"},
        {5, "@^`{|}~", U"ẢÃỀẠỂỄỆ"},
        {7, "@[\\]^_`{|}~", U"ẫọẽụựẵưÊỗÂệ"},
        {9, "@^`{|}~", U"ÁÀẢÃẠĂẮ"},
    };
    std::set<std::pair<int, int>> letters_at;
    for (const auto &c : cases) {
        ASSERT_EQ(c.bytes.size(), c.letters.size());
        for (size_t k = 0; k < c.bytes.size(); ++k) {
            uchar b = uchar(c.bytes[k]);
            EXPECT_EQ(convert_char(b, c.encoding - 1, display_row), display_code(c.letters[k]))
                << "encoding " << c.encoding << " byte " << c.bytes[k];
            letters_at.insert({c.encoding, b});
        }
    }
    for (int e = 1; e <= 9; ++e) {
        for (int b = 0x20; b < 0x7F; ++b) {
            if (!letters_at.count({e, b})) {
                EXPECT_EQ(convert_char(uchar(b), e - 1, display_row), b)
                    << "encoding " << e << " byte " << b;
            }
        }
    }
    EXPECT_EQ(convert_char(0x40, 2, display_row), 0xC7);  // ZELedit @ is đ
    EXPECT_EQ(convert_char(0x5E, 3, display_row), 0xC1);  // VNI ^ is Á
}

// VISCII and the display set put capitals on control codes; in other encodings
// those bytes are no letters and pass unchanged.
TEST(ConvertChar, ControlCodeLetters)
{
    struct control_case {
        int encoding;
        std::string_view bytes;
        std::u32string_view letters;
    };
    const control_case cases[] = {
        {1, "\x02\x05\x06\x14\x19\x1E", U"ẲẴẪỶỸỴ"},
        {2, "\x02\x03\x04\x05\x06\x10\x11\x12\x13\x14\x15\x19\x1C\x1D", U"ẠẬẶẸỆỊỌỘỢỤỰỴẪỮ"},
    };
    for (const auto &c : cases)
        for (size_t k = 0; k < c.bytes.size(); ++k)
            EXPECT_EQ(convert_char(uchar(c.bytes[k]), c.encoding - 1, display_row),
                      display_code(c.letters[k]))
                << "encoding " << c.encoding << " byte " << int(c.bytes[k]);
    EXPECT_EQ(convert_char(0x02, 0, display_row), 0x8F);  // VISCII Ẳ
    EXPECT_EQ(convert_char(0x02, 3, display_row), 0x02);  // no VNI letter: the display Ạ
    for (int b = 0; b < 0x20; ++b) {
        for (int e = 3; e <= 9; ++e)
            EXPECT_EQ(convert_char(uchar(b), e - 1, display_row), b);
    }
}

TEST(SearchVietnet, ListedStrings)
{
    struct search_case {
        const char *s;
        int index;
    };
    const search_case cases[] = {
        {"a^'", 8}, {"DD", 1},  {"dd", 0},   {"Dd", -1}, {"dD", -1}, {"a", -1},
        {"", -1},   {"Y.", 133}, {"u+.", 62}, {"a<", -1}, {"o*", -1}, {"a'^", -1},
        {"i^", -1}, {"a^''", -1}, {"ddd", -1}, {"d", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(search_vietnet(c.s), c.index) << '"' << c.s << '"';
}

// Every string of up to three characters over the mnemonic alphabet and some
// bystanders, and every mnemonic with a character more.
TEST(SearchVietnet, MatchesTheScan)
{
    const std::string alphabet = "aeiouyAEIOUYdD^(+'`?~.<*-xb\\\x80\xE1";
    std::vector<std::string> strings = {""};
    for (size_t len = 0, from = 0; len < 3; ++len) {
        size_t to = strings.size();
        for (size_t k = from; k < to; ++k)
            for (char c : alphabet)
                strings.push_back(strings[k] + c);
        from = to;
    }
    for (int i = 0; i < num_letters; ++i)
        for (char c : alphabet)
            strings.push_back(viet_net[i] + std::string(1, c));
    for (const auto &s : strings)
        ASSERT_EQ(search_vietnet(s.c_str()), search_vietnet_scan(s.c_str())) << '"' << s << '"';
    for (int i = 0; i < num_letters; ++i)
        EXPECT_EQ(search_vietnet(viet_net[i]), i);
}
