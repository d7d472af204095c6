// The one UTF-8 decoder: what it takes, what it refuses, and that it works while
// compiling.

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct utf8_case {
    const char *name;
    std::string bytes;
    int length;  // 0: refused
    char32_t value;
};

void PrintTo(const utf8_case &c, std::ostream *os) { *os << c.name; }

const utf8_case utf8_cases[] = {
    {"Ascii", "A", 1, U'A'},
    {"Nul", std::string(1, '\0'), 1, 0},
    {"TwoBytes", "\xC3\xA1", 2, U'á'},
    {"ThreeBytes", "\xE1\xBB\x87", 3, U'ệ'},
    {"FourBytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", 3, U'\uD7FF'},
    {"ByteOrderMark", "\xEF\xBB\xBF", 3, U'\uFEFF'},
    {"StrayContinuation", "\x80", 0, 0},
    {"OverlongTwoBytes", "\xC0\xAF", 0, 0},
    {"OverlongC1", "\xC1\xBF", 0, 0},
    {"OverlongThreeBytesEsc", "\xE0\x80\x9B", 0, 0},
    {"OverlongThreeBytesCsi", "\xE0\x82\x9B", 0, 0},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0, 0},
    {"Surrogate", "\xED\xA0\x80", 0, 0},
    {"BeyondUnicode", "\xF4\x90\x80\x80", 0, 0},
    {"LeadF5", "\xF5\x80\x80\x80", 0, 0},
    {"CutByEnd", "\xE1\xBB", 0, 0},
    {"CutByAscii", "\xE1\x41\x87", 0, 0},
    {"LeadAfterLead", "\xC3\xC3", 0, 0},
};

class Utf8Decode : public testing::TestWithParam<utf8_case> {};

TEST_P(Utf8Decode, TakesTheShortestFormsOnly)
{
    const utf8_case &c = GetParam();
    char32_t value = 0xFFFFFFFF;
    const int length = utf8_decode(c.bytes.data(), c.bytes.size(), &value);
    EXPECT_EQ(length, c.length);
    if (c.length > 0) {
        EXPECT_EQ(value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode, testing::ValuesIn(utf8_cases),
                         [](const testing::TestParamInfo<utf8_case> &param) { return std::string(param.param.name); });

// Every encodable code point goes out and comes back; surrogates cannot be
// written back by anyone and are left out.
TEST(Utf8, EveryCharacterRoundTrips)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string s;
        append_utf8(s, c);
        char32_t back = 0;
        ASSERT_EQ(utf8_decode(s.data(), s.size(), &back), int(s.size())) << std::hex << unsigned(c);
        ASSERT_EQ(back, c);
    }
}

constexpr char32_t decoded_while_compiling()
{
    char32_t c = 0;
    return utf8_decode(u8"ạ", 3, &c) == 3 ? c : 0;
}
static_assert(decoded_while_compiling() == U'ạ');

}  // namespace
