// The frame around the viewing window: title bar on row 1, key bar on row 25,
// whose first columns carry messages. Each function leaves the console as the
// pager expects it: the viewing window, text colour on black.

#include "viewer/frame.h"

#include "encodings/display_text.h"
#include "ormis/font.h"
#include "platform/conio.h"
#include "platform/process.h"
#include "platform/video.h"
#include "viewer/file_list.h"
#include "viewer/help.h"
#include "viewer/keys.h"
#include "viewer/short_name.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr auto title_bar = display_string(
    u8" Ombrevia                - Tamrix v1.0   Hồ Sơ:              Dạng: ORMIS/ZELWin ");
constexpr auto key_bar = display_string(
    u8"                                              F1-Giúp F2-Dạng chữ F3-Màu F10-Ra");
static_assert(title_bar.size() == 80 && key_bar.size() == 79);

constexpr int name_column = 49, name_width = 12;
constexpr int message_column = 2;

void viewing_state()
{
    window(1, 2, 80, 24);
    textbackground(0);
    textcolor(txtcolor);
}

void bar_state()
{
    textbackground(3);
    textcolor(0);
    window(1, 1, 80, 25);
}

[[noreturn]] void fail(const char *message)
{
    std::fputs(message, stdout);
    dos_exit(1);
}

}  // namespace

void init()
{
    if (!Load_Screen_Font()) fail("ERROR: No EGA/VGA card found.\n");
    if (!video_mode_fits()) {
        Normal_Font();
        fail("ERROR: The terminal must be at least 80 x 25.\n");
    }
    directvideo = 1;
    clrscr();
    textbackground(3);
    textcolor(0);
    gotoxy(1, 25);
    cprintf("%80s", "");
    gotoxy(1, 25);
    cputs(key_bar.c_str());
    gotoxy(1, 1);
    cputs(title_bar.c_str());
    viewing_state();
}

// The name part (after the last '/') in the title bar, padded to 12 columns; a
// longer name is cut with a '~' that shows it was, keeping its extension.
void show_fname(int idx)
{
    const char *name = name_part(fname[idx]);
    std::string shown(std::strlen(name) + 1, '\0');
    utf8_to_display(name, shown.data(), shown.size());
    shown = short_name(shown.c_str(), name_width);
    bar_state();
    gotoxy(name_column, 1);
    cprintf("%-12s", shown.c_str());
    viewing_state();
}

// The message over the key bar with a beep, until any key; then the message line
// blank again. A message is cut to the 44 columns of the line.
void show_error(const char *msg)
{
    bar_state();
    gotoxy(message_column, 25);
    cprintf("%.*s%c", message_width, msg, 7);
    wait_for_key();
    gotoxy(message_column, 25);
    cprintf("%-*s", message_width, " ");
    viewing_state();
}
