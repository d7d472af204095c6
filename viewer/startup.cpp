// Start-up in its fixed order. Every failure before the frame is drawn prints one
// line on standard output and ends with status 1, the terminal untouched.

#include "viewer/startup.h"

#include "pager/page.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "viewer/file_list.h"
#include "viewer/frame.h"
#include "viewer/loading.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes a name so that no byte of it can act on the terminal: control characters,
// C1 controls and bytes that are no valid UTF-8 come out as \xNN.
void put_name(const char *s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    while (*p) {
        int len = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3
                : (*p & 0xF8) == 0xF0 ? 4 : 0;
        bool ok = len > 0;
        for (int i = 1; ok && i < len; ++i) ok = (p[i] & 0xC0) == 0x80;
        if (ok && len == 1) ok = *p >= 0x20 && *p != 0x7F;
        if (ok && len == 2) ok = p[0] >= 0xC2 && !(p[0] == 0xC2 && p[1] < 0xA0);
        if (ok) {
            std::fwrite(p, 1, size_t(len), stdout);
            p += len;
        } else {
            std::printf("\\x%02X", *p++);
        }
    }
}

[[noreturn]] void load_failed(int result)
{
    if (result == 1) {
        std::printf("ERROR: Cannot %s file ", load_error == 2 ? "find" : "open");
        put_name(fname[0]);
        std::printf("\n");
    } else {
        std::printf("ERROR: Cannot allocate memory\n");
    }
    dos_exit(1);
}

}  // namespace

void start_up(int argc, char **argv, int current_file)
{
    if (argc < 2) {
        std::printf("Syntax: tamrix file_name(s)\n");
        dos_exit(1);
    }
    expand_fname(argc, argv);
    if (int result = get_file(current_file)) load_failed(result);
    init();
    set_end_handler(leave);
    show_fname(current_file);
    display_page();
}
