// Stepping through the file list: over entries that failed before, beeping at
// either end, and reporting a file that cannot be loaded on the message line.

#include "viewer/switching.h"

#include "encodings/display_text.h"
#include "pager/page.h"
#include "platform/conio.h"
#include "viewer/file_list.h"
#include "viewer/frame.h"
#include "viewer/loading.h"
#include "viewer/reading.h"
#include "viewer/short_name.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr auto cannot_read = display_string(u8"**** Không đọc được hồ sơ %s ****");
constexpr auto no_memory = display_string(u8"**** Không đủ chỗ trong bộ nhớ ***");

constexpr int message_size = 80;  // 79 characters and the terminating zero
// The columns the message line leaves for the name beside the rest of the text.
constexpr int name_room = message_width - int(cannot_read.size() - 2);

bool at_end(int cur, int delta) { return delta > 0 ? cur == num_fname - 1 : cur == 0; }

std::string display_form(const char *utf8)
{
    std::string s(std::strlen(utf8) + 1, '\0');
    utf8_to_display(utf8, s.data(), s.size());
    return s.c_str();
}

// The entry as the message names it: whole where it fits, else by its name part
// as the title bar shows it, cut with a '~' where it is still too long.
std::string message_name(const char *entry)
{
    std::string whole = display_form(entry);
    if (int(whole.size()) <= name_room) return whole;
    return short_name(display_form(name_part(entry)), name_room);
}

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
        read_as_chosen();
        show_fname(*cur);
        show_reading_name();
        display_page();
        return;
    }
    char message[message_size];
    if (result == 1) {
        std::snprintf(message, sizeof message, cannot_read.c_str(), message_name(fname[*cur]).c_str());
    } else {
        std::snprintf(message, sizeof message, "%s", no_memory.c_str());
    }
    show_error(message);
    fname[*cur][0] = 0;
}
