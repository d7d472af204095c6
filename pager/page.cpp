// The page window: up to 23 display lines in viewing-window rows 1-23 (screen rows
// 2-24), and the six movements over them. Moving one line shifts the rows on screen
// and draws only the new one; a page movement redraws all rows.

#include "pager/page.h"

#include "pager/line_model.h"
#include "pager/render.h"
#include "platform/conio.h"
#include "pager/text.h"

slong index1 = 0;  // start of the first line on screen
slong index2 = 0;  // start of the line after the last one on screen, or flen
int num_line = 0;  // lines on screen, 1-23 (0 while no byte is held)

void page_reset()
{
    index1 = index2 = 0;
    num_line = 0;
}

namespace {

// The whole screen and the viewing window, in screen coordinates.
constexpr int screen_width = 80, screen_height = 25;
constexpr int view_top = 2, view_bottom = 24;

// No command reads the buffer while it holds no byte.
bool text_held() { return buf != nullptr && flen > 0; }

// Draws the line at index2 on the 23rd row and steps index2 past it. The whole
// screen is the console window meanwhile: after an 80-character line the cursor
// wraps onto row 25 instead of scrolling the viewing window up.
void draw_last_row()
{
    window(1, 1, screen_width, screen_height);
    gotoxy(1, view_bottom);
    index2 = slong(display_line(ulong(index2)));
    window(1, view_top, screen_width, view_bottom);
}

// The start of the line `n` lines after the line start `idx`.
slong lines_after(slong idx, int n)
{
    ulong q = ulong(idx);
    for (int i = 0; i < n; ++i) q = compute_next_line(q);
    return slong(q);
}

}  // namespace

void display_page()
{
    clrscr();
    if (!text_held() || index2 < 0 || index2 >= flen) {
        num_line = 0;
        return;
    }
    for (int i = 1; i < page_lines; ++i) {
        gotoxy(1, i);
        index2 = slong(display_line(ulong(index2)));
        if (index2 >= flen) {
            num_line = i;
            return;
        }
    }
    draw_last_row();
    num_line = page_lines;
}

// Without a buffer there is no page to draw again: the window is left blank, so
// that no help screen or menu stays behind when it closes.
void refresh_page()
{
    if (buf == nullptr) {
        clrscr();
        return;
    }
    index2 = index1;
    display_page();
}

void line_up()
{
    if (!text_held() || !(index1 > 0)) return;
    gotoxy(1, 1);
    insline();
    index1 = slong(compute_prev_line(ulong(index1)));
    display_line(ulong(index1));
    if (num_line < page_lines) {
        ++num_line;
        return;
    }
    // The old last line has left the screen, so the page now ends 23 lines after
    // its new first line. Found forward, this costs 23 short steps; stepping back
    // from index2 would read a whole paragraph when index2 is flen.
    index2 = lines_after(index1, page_lines);
}

void line_down()
{
    if (!text_held() || !(index2 < flen)) return;
    gotoxy(1, 1);
    delline();
    draw_last_row();
    index1 = slong(compute_next_line(ulong(index1)));
}

void page_down()
{
    if (!text_held() || !(index2 < flen)) return;
    index1 = index2;
    display_page();
}

void page_up()
{
    if (!text_held() || !(index1 > 0)) return;
    for (int i = 0; i < page_lines; ++i) {
        index1 = slong(compute_prev_line(ulong(index1)));
        if (!(index1 > 0)) {
            index1 = 0;
            break;
        }
    }
    index2 = index1;
    display_page();
}

void home()
{
    if (!text_held() || !(index1 > 0)) return;
    index1 = 0;
    index2 = 0;
    display_page();
}

void end()
{
    if (!text_held() || !(index2 < flen)) return;
    index2 = flen;
    for (int i = 0; i < page_lines; ++i) index2 = slong(compute_prev_line(ulong(index2)));
    index1 = index2;
    display_page();
}
