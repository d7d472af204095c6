// Start-up failures: one line on standard output, status 1, nothing drawn.

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "platform/video.h"
#include "run_process.h"
#include "temp_dir.h"
#include "viewer/file_list.h"
#include "viewer/loading.h"
#include "viewer/startup.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class StartUp : public ::testing::Test {
protected:
    temp_dir dir;
};

TEST_F(StartUp, EachFailureIsOneLineAndStatus1)
{
    std::string text = dir.write("text.txt", "xin chao\n");
    std::string empty = dir.write("empty.txt", "");
    ASSERT_EQ(::symlink("/proc/sys/vm/drop_caches", (dir / "locked.txt").c_str()), 0);
    struct { std::vector<std::string> args; std::string out; } cases[] = {
        {{}, "Syntax: tamrix file_name(s)\n"},
        {{dir / "none*", dir / "missing"}, "ERROR: No files found\n"},
        {{dir / "locked.txt", text}, "ERROR: Cannot open file " + dir / "locked.txt" + "\n"},
        {{empty, text}, "ERROR: Cannot allocate memory\n"},
        // The file loads; only then is the missing screen found (output is a pipe).
        {{text}, "ERROR: No EGA/VGA card found.\n"},
    };
    for (const auto &c : cases) {
        run_result r = run_tamrix(c.args, dir.path());
        EXPECT_EQ(r.status, 1) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(StartUp, NamesInMessagesCannotSendControlSequences)
{
    std::string name = "bad\x1b]0;title\x07\x9b" "2J\xc2\x9b.txt";
    ASSERT_EQ(::symlink("/proc/sys/vm/drop_caches", (dir / name).c_str()), 0);
    run_result r = run_tamrix({name}, dir.path());
    EXPECT_EQ(r.out, "ERROR: Cannot open file bad\\x1B]0;title\\x07\\x9B2J\\xC2\\x9B.txt\n");
}

// In-process, to make the open fail after the search found the file.
TEST_F(StartUp, AFileThatVanishedAfterTheSearchCannotBeFound)
{
    headless_reset();
    files_reset();
    std::string text = dir.write("text.txt", "xin chao\n");
    std::string later = dir.write("later.txt", "ok\n");
    std::string arg0 = "tamrix";
    char *argv[] = {arg0.data(), text.data(), later.data()};
    file_fail_open(2);
    testing::internal::CaptureStdout();
    int status = -1;
    try {
        start_up(3, argv, 0);
    } catch (const program_exit &e) {
        status = e.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: Cannot find file " + text + "\n");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(video_calls().empty());
    EXPECT_EQ(screen_at(1, 1), cell{});
    file_list_reset();
    loading_reset();
}

}  // namespace
