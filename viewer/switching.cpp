// Stepping through the file list: over entries that failed before, beeping at
// either end, and reporting a file that cannot be loaded on the message line.

#include "viewer/switching.h"

#include "encodings/display_text.h"
#include "pager/page.h"
#include "platform/conio.h"
#include "viewer/file_list.h"
#include "viewer/frame.h"
#include "viewer/loading.h"

#include <cstdio>

namespace {

constexpr auto cannot_read = display_string(u8"**** Không đọc được hồ sơ %s ****");
constexpr auto no_memory = display_string(u8"**** Không đủ chỗ trong bộ nhớ ***");

constexpr int message_size = 80;  // 79 characters and the terminating zero

bool at_end(int cur, int delta) { return delta > 0 ? cur == num_fname - 1 : cur == 0; }

}  // namespace

void next_file(int *cur, int delta)
{
    do {
        if (at_end(*cur, delta)) {
            putch(7);
            return;
        }
        *cur += delta;
    } while (fname[*cur][0] == 0);

    int result = get_file(*cur);
    if (result == 0) {
        show_fname(*cur);
        display_page();
        return;
    }
    char message[message_size];
    if (result == 1) {
        char name[message_size];
        utf8_to_display(fname[*cur], name, sizeof name);
        std::snprintf(message, sizeof message, cannot_read.c_str(), name);
    } else {
        std::snprintf(message, sizeof message, "%s", no_memory.c_str());
    }
    show_error(message);
    fname[*cur][0] = 0;
}
