// The console operations over the virtual screen: a window, a cursor inside it,
// the current colours, and text output that wraps and scrolls like a PC console.

#include "platform/conio.h"
#include "platform/screen.h"
#include "platform/host.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

int directvideo = 0;

namespace {

cell cells[screen_rows][screen_cols];  // the screen, row-major, 0-based
int win_left = 1, win_top = 1, win_right = screen_cols, win_bottom = screen_rows;
int cur_x = 1, cur_y = 1;      // cursor, relative to the window
uchar fore = 7, back = 0;      // current colours
face cur_face = face::rom;     // face recorded by every write
int bells = 0;

constexpr int max_moves = 64;
row_move moves[max_moves];
int num_moves = 0;
bool moves_lost = false;       // the log overflowed; the presenter must repaint
std::uint32_t dirty = ~0u;     // bit y - 1: screen row y written since the presenter looked

int win_width() { return win_right - win_left + 1; }
int win_height() { return win_bottom - win_top + 1; }

cell blank() { return cell{' ', uchar(back << 4 | fore), cur_face}; }

cell &at(int wx, int wy) { return cells[win_top + wy - 2][win_left + wx - 2]; }

void touch(int wy) { dirty |= 1u << (win_top + wy - 2); }

void note_move(int top, int bottom, int shift)
{
    if (num_moves == max_moves) {
        moves_lost = true;
        return;
    }
    moves[num_moves++] = {top, bottom, shift};
}

// Moves window rows from..win_height down (+1) or up (-1) by one row within the
// window; the row that opens becomes blank.
void shift_rows(int from, int shift)
{
    const int h = win_height(), w = win_width();
    if (shift > 0) {
        for (int y = h; y > from; --y) std::copy_n(&at(1, y - 1), w, &at(1, y));
        std::fill_n(&at(1, from), w, blank());
    } else {
        for (int y = from; y < h; ++y) std::copy_n(&at(1, y + 1), w, &at(1, y));
        std::fill_n(&at(1, h), w, blank());
    }
    // A row's mark moves with the row; the row that opens is new.
    int top = win_top + from - 2, bottom = win_bottom - 1;  // 0-based screen rows
    std::uint32_t span = (bottom == 31 ? ~0u : (1u << (bottom + 1)) - 1) & ~((1u << top) - 1);
    std::uint32_t moved = shift > 0 ? (dirty & span) << 1 : (dirty & span) >> 1;
    dirty = (dirty & ~span) | (moved & span);
    touch(shift > 0 ? from : h);
    if (from < h) note_move(win_top + from - 1, win_bottom, shift);
}

void new_line()
{
    if (cur_y < win_height())
        ++cur_y;
    else
        shift_rows(1, -1);
}

void out(uchar c)
{
    switch (c) {
    case 7: ++bells; host_bell(); return;
    case 8: if (cur_x > 1) --cur_x; return;
    case 10: new_line(); return;
    case 13: cur_x = 1; return;
    }
    at(cur_x, cur_y) = cell{c, uchar(back << 4 | fore), cur_face};
    touch(cur_y);
    if (++cur_x > win_width()) {
        cur_x = 1;
        new_line();
    }
}

}  // namespace

void window(int left, int top, int right, int bottom)
{
    if (left < 1 || top < 1 || right > screen_cols || bottom > screen_rows ||
        left > right || top > bottom)
        return;
    win_left = left, win_top = top, win_right = right, win_bottom = bottom;
    cur_x = cur_y = 1;
}

void gotoxy(int x, int y)
{
    if (x < 1 || y < 1 || x > win_width() || y > win_height()) return;
    cur_x = x, cur_y = y;
}

int wherex() { return cur_x; }
int wherey() { return cur_y; }

void clrscr()
{
    for (int y = 1; y <= win_height(); ++y) {
        std::fill_n(&at(1, y), win_width(), blank());
        touch(y);
    }
    cur_x = cur_y = 1;
}

void clreol()
{
    std::fill_n(&at(cur_x, cur_y), win_width() - cur_x + 1, blank());
    touch(cur_y);
}

void insline() { shift_rows(cur_y, +1); }
void delline() { shift_rows(cur_y, -1); }

// The characters up to a bell, backspace, line feed or carriage return, or up to
// the window's edge, go into the row in one loop, each as out() would put it.
void cputs(const char *s)
{
    auto is_control = [](uchar c) { return c == 7 || c == 8 || c == 10 || c == 13; };
    const uchar attr = uchar(back << 4 | fore);
    while (*s) {
        if (is_control(uchar(*s))) {
            out(uchar(*s));
            ++s;
            continue;
        }
        cell *row = &at(1, cur_y);
        const int w = win_width();
        for (; cur_x <= w && *s && !is_control(uchar(*s)); ++s)
            row[cur_x++ - 1] = cell{uchar(*s), attr, cur_face};
        touch(cur_y);
        if (cur_x > w) {
            cur_x = 1;
            new_line();
        }
    }
}

int cprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    if (n < 0) {
        va_end(again);
        return n;
    }
    std::vector<char> text(size_t(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    // Formatted text may hold a zero byte (a "%c" of 0); it is written as a glyph.
    for (int i = 0; i < n; ++i) out(uchar(text[i]));
    return n;
}

void putch(int c) { out(uchar(c)); }

void textcolor(int c) { fore = uchar(c & 15); }
void textbackground(int c) { back = uchar(c & 7); }

const cell &screen_at(int x, int y) { return cells[y - 1][x - 1]; }
const cell *screen_row(int y) { return cells[y - 1]; }
int screen_cursor_x() { return win_left + cur_x - 1; }
int screen_cursor_y() { return win_top + cur_y - 1; }
int screen_bells() { return bells; }
void screen_set_face(face f) { cur_face = f; }

std::uint32_t screen_take_dirty_rows()
{
    std::uint32_t rows = dirty;
    dirty = 0;
    return rows;
}

int screen_take_moves(row_move *out_moves, int max)
{
    int n = num_moves;
    if (moves_lost || n > max) n = -1;
    for (int i = 0; i < n; ++i) out_moves[i] = moves[i];
    num_moves = 0;
    moves_lost = false;
    return n;
}

void console_reset()
{
    cur_face = face::rom;
    fore = 7, back = 0;
    window(1, 1, screen_cols, screen_rows);
    clrscr();
    bells = 0;
    num_moves = 0;
    moves_lost = false;
    dirty = ~0u;
}
