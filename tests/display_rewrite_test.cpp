// The rewrite of text in any encoding into the display set, a character a byte.

#include "encodings/display_rewrite.h"

#include "encodings/display_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string rewritten(const char *encoding, std::string text)
{
    auto *p = reinterpret_cast<uchar *>(text.data());
    text.resize(std::size_t(rewrite_into_display(*find_encoding(encoding), p, slong(text.size()))));
    return text;
}

std::string display(const char8_t *utf8)
{
    std::string s(256, '\0');
    utf8_to_display(reinterpret_cast<const char *>(utf8), s.data(), s.size());
    return s.c_str();
}

TEST(DisplayRewrite, EachCharacterBecomesOneDisplayByte)
{
    struct { const char *encoding; std::string in; std::string out; } cases[] = {
        {"utf-8", "Vi\xe1\xbb\x87t", display(u8"Việt")},
        {"utf-8", "Vie\xcc\x82\xcc\xa3t", display(u8"Việt")},   // decomposed, circumflex first
        {"utf-8", "Vie\xcc\xa3\xcc\x82t", display(u8"Việt")},   // dot below first
        {"utf-8", "\xef\xbb\xbf" "a", "a"},                     // byte-order mark skipped
        {"utf-8", "\xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\x93 \xe2\x80\xa6", "\"q\" - ."},
        {"utf-8", "\xe4\xb8\xad \xff", "? ?"},                   // no stand-in; no UTF-8
        {"cp1258", "e\xec", display(u8"é")},
        {"vni-windows", "a\xf9", display(u8"á")},
        {"tcvn3", "\xb8", display(u8"á")},
        {"viqr", "Vie^.t", display(u8"Việt")},
    };
    for (const auto &c : cases) EXPECT_EQ(rewritten(c.encoding, c.in), c.out) << c.encoding << " " << c.in;
}

// Characters cut by the edge between two blocks of the rewrite come out whole,
// and the text never grows.
TEST(DisplayRewrite, CharactersAcrossBlockEdgesStayWhole)
{
    std::string in, want;
    for (int i = 0; i < 70000; ++i) {
        in += i % 2 ? "\xe1\xbb\x87" : "a\xcc\x81";  // ệ, and á decomposed
        want += display(i % 2 ? u8"ệ" : u8"á");
    }
    const std::string out = rewritten("utf-8", in);
    EXPECT_LE(out.size(), in.size());
    EXPECT_EQ(out, want);
}

}  // namespace
