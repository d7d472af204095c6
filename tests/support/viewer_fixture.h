// A viewer started headless on files of a temporary folder, and the screen read
// back as text, for tests of whole commands.
#pragma once

#include "platform/headless.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Screen row `y`, columns from..to, as UTF-8 of the characters each cell shows.
std::string row_text(int y, int from = 1, int to = 80);
// The colour byte shared by every cell of row `y` from..to, or -1 if they differ.
int row_attr(int y, int from = 1, int to = 80);
// Every row of the screen as text, for failure messages and whole-screen compares.
std::string screen_text();

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the viewer on these arguments as the command line would hand them
    // over, up to its first page.
    void start(const std::vector<std::string> &args);
    temp_dir dir;
};

// Runs `f`, which is expected to end the program, and returns the exit status.
template <class F> int until_exit(F &&f)
{
    try {
        f();
    } catch (const program_exit &e) {
        return e.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}
