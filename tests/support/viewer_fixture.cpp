#include "viewer_fixture.h"

#include "viewer/encoding_menu.h"
#include "encodings/viqr.h"
#include "instruments/file_faults.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/video.h"
#include "viewer/file_list.h"
#include "viewer/help.h"
#include "viewer/loading.h"
#include "viewer/reading.h"
#include "viewer/startup.h"
#include "platform/utf8.h"
#include "screen_picture.h"

namespace {
}  // namespace

std::string row_text(int y, int from, int to)
{
    std::string s;
    for (int x = from; x <= to; ++x) {
        const cell &c = screen_at(x, y);
        append_utf8(s, video_face_chars(c.shown_in)[c.code]);
    }
    return s;
}

int row_attr(int y, int from, int to)
{
    int attr = screen_at(from, y).attr;
    for (int x = from; x <= to; ++x)
        if (screen_at(x, y).attr != attr) return -1;
    return attr;
}

std::string screen_text() { return screen_rows_text(1, 25); }

void ViewerTest::SetUp()
{
    headless_reset();
    files_reset();
    file_list_reset();
    loading_reset();
    format_reset();
    reading_reset();
    viqr_reset();
    colour_reset();
}

void ViewerTest::TearDown()
{
    file_list_reset();
    loading_reset();
    files_reset();
}

void ViewerTest::start(const std::vector<std::string> &args)
{
    std::vector<std::string> all{"tamrix"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &a : all) argv.push_back(a.data());
    start_up(int(argv.size()), argv.data(), 0);
}
