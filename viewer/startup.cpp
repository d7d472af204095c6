// Start-up in its fixed order. Every failure before the frame is drawn prints one
// line on standard output and ends with status 1, the terminal untouched.

#include "viewer/startup.h"

#include "pager/page.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/utf8.h"
#include "viewer/file_list.h"
#include "viewer/frame.h"
#include "viewer/loading.h"
#include "viewer/reading.h"

#include <cstdio>
#include <cstring>

namespace {

// Characters that change how the rest of a line is shown without being seen:
// zero widths, direction marks and overrides, line and paragraph separators.
bool is_invisible_format(char32_t c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0xFEFF;
}

// Writes a name so that no byte of it can act on the terminal: bytes that are no
// valid UTF-8 and C0 and C1 controls come out as \xNN, the invisible format
// characters as \u{NNNN}.
void put_name(const char *s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    for (std::size_t left = std::strlen(s); left > 0;) {
        char32_t c = 0;
        const int len = utf8_decode(p, left, &c);
        if (len == 0 || c < 0x20 || c == 0x7F) {
            std::printf("\\x%02X", *p);
            p += 1, left -= 1;
            continue;
        }
        if (c >= 0x80 && c < 0xA0) std::printf("\\x%02X\\x%02X", p[0], p[1]);
        else if (is_invisible_format(c)) std::printf("\\u{%04X}", unsigned(c));
        else std::fwrite(p, 1, std::size_t(len), stdout);
        p += len, left -= std::size_t(len);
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
    read_as_chosen();
    init();
    set_end_handler(leave);
    show_fname(current_file);
    show_reading_name();
    display_page();
}
