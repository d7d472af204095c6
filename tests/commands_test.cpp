// Reading keys and the command loop: which keys act, and the way out.

#include "pager/page.h"
#include "platform/keycodes.h"
#include "platform/screen.h"
#include "viewer/commands.h"
#include "viewer/keys.h"
#include "viewer_fixture.h"

namespace {

TEST(GetKey, GivesTypeAndCodeOfEveryKindOfKey)
{
    struct { std::uint16_t word; int type, code; } cases[] = {
        {key::esc, 0, 27},          {key::of_char('a'), 1, 'a'}, {key::enter, 1, 13},
        {key::of_char(3), 1, 3},    {0x00E1, 1, 225},            {key::f1, 2, 59},
        {key::f10, 2, 68},          {key::ctrl_pgdn, 2, 118},    {key::ctrl_pgup, 2, -124},
        {0xA100, 2, -95},
    };
    for (auto c : cases) {
        headless_reset();
        headless_keys({c.word});
        int code = 0;
        EXPECT_EQ(get_key(&code), c.type) << std::hex << c.word;
        EXPECT_EQ(code, c.code) << std::hex << c.word;
    }
}

class CommandLoop : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        std::string text;
        for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
        start({dir.write("a.txt", text)});
    }
    int run() { return until_exit([] { int cur = 0; command_loop(&cur); }); }
};

TEST_F(CommandLoop, KeysThatAreNoCommandChangeNothingAndF10Ends)
{
    std::string before = screen_text();
    headless_keys({key::esc, key::of_char('a'), key::of_char('Z'), key::of_char('5'), key::enter,
                   key::of_char(3), key::left, key::right, key::ins, key::del, key::f4, key::f5,
                   key::f6, key::f7, key::f8, key::f9, key::f10});
    EXPECT_EQ(run(), 0);
    std::string after = screen_text();
    size_t row25 = before.rfind('\n', before.size() - 2);
    EXPECT_EQ(after.substr(0, row25), before.substr(0, row25));
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(row_attr(25), 0x03);
    EXPECT_EQ(screen_cursor_x(), 1);
    EXPECT_EQ(screen_cursor_y(), 25);
    EXPECT_EQ(screen_bells(), 0);
    EXPECT_EQ(index1, 0);
}

TEST_F(CommandLoop, CommandKeysReachTheirOperations)
{
    // Ctrl-PgUp on the first file beeps: its code arrived as -124.
    headless_keys({key::down, key::down, key::up, key::ctrl_pgup, key::f10});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(row_text(2, 1, 6), "line 2");
    EXPECT_EQ(screen_bells(), 1);
}

TEST_F(CommandLoop, ATerminalThatWentAwayEndsLikeF10WithTheHangUpStatus)
{
    EXPECT_EQ(run(), 129);
    EXPECT_EQ(row_text(25), std::string(80, ' '));
    EXPECT_EQ(row_text(2, 1, 6), "line 1");
}

}  // namespace
