// The repair evaluation's cut at whole words: a window starts where a word
// does and ends after one, never inside a syllable, and the test of a cut
// inside a word that tells the wrong lines apart.

#include "repair_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::u32string text = U"Tôi đi học.\nHôm nay  trời đẹp";

TEST(RepairWindows, CutsAtWholeWordsOfAtLeastTheLength)
{
    const struct {
        std::size_t from, length;
        std::u32string_view want;
    } cases[] = {
        {0, 3, U"Tôi"},                       // ends right after a word
        {0, 2, U"Tôi"},                       // the rest of the word it ends in
        {1, 3, U"đi học."},                   // inside a word: the next one; past a space: the next word too
        {3, 1, U"đi"},                        // on a space
        {8, 4, U"Hôm nay"},                   // across the line break
        {16, 6, U"nay  trời"},                // two spaces between
        {21, 6, U"trời đẹp"},                 // the text's end
        {22, 6, U""},                         // the text ends first
        {27, 1, U""},                         // no word starts after
        {0, 0, U""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ", " << c.length);
        const std::u32string_view got = word_window(text, c.from, c.length);
        EXPECT_EQ(std::u32string(got), std::u32string(c.want));
        if (!got.empty()) {
            EXPECT_FALSE(starts_in_word(text, got) || ends_in_word(text, got));
        }
    }
}

TEST(RepairWindows, TellsACutInsideAWord)
{
    const std::u32string s = U"%sTie\u0302\u0301ng Vie\u0323t.";
    const std::u32string_view all = s;
    EXPECT_FALSE(starts_in_word(s, all.substr(1, 4)));  // after %, a conversion's letter starts a run
    EXPECT_TRUE(starts_in_word(s, all.substr(3, 4)));
    EXPECT_TRUE(starts_in_word(s, all.substr(5, 3)));   // between a letter and its combining mark
    EXPECT_TRUE(ends_in_word(s, all.substr(2, 3)));
    EXPECT_FALSE(ends_in_word(s, all.substr(2, 7)));    // before the space
    EXPECT_FALSE(ends_in_word(s, all.substr(10, 5)));   // before the full stop
    EXPECT_FALSE(ends_in_word(s, all.substr(9)));       // at the text's end
}

}  // namespace
