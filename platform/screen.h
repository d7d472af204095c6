// The virtual screen behind the console: what each cell holds, readable by the
// terminal presenter and by tests. Nothing here draws; use the console for that.
#pragma once

#include "platform/types.h"

constexpr int screen_cols = 80;
constexpr int screen_rows = 25;

// Which character set a cell's code is shown in: the adapter's own (code page 437)
// or the one the program loaded into it.
enum class face : uchar { rom, loaded };

struct cell {
    uchar code = ' ';
    uchar attr = 0x07;  // background * 16 + foreground
    face shown_in = face::rom;
    bool operator==(const cell &) const = default;
};

const cell &screen_at(int x, int y);  // screen coordinates, 1-based
const cell *screen_row(int y);         // the screen_cols cells of row y, 1-based
int screen_cursor_x();                // screen coordinates of the cursor
int screen_cursor_y();
int screen_bells();                   // bells sounded since the last reset

// The face that later writes record; set by the video adapter when a font loads.
void screen_set_face(face f);

// Rows moved by insline/delline since the last call, so the presenter can scroll
// the terminal instead of repainting: top and bottom screen rows and the shift
// (+1 down, -1 up). Cleared by the call.
struct row_move { int top, bottom, shift; };
int screen_take_moves(row_move *out, int max);

// The rows written since the last call, bit y - 1 for screen row y. A row moved by
// insline, delline or a scroll carries its mark along, as the move log tells it.
std::uint32_t screen_take_dirty_rows();

// Every cell blank in light grey on black, the whole screen the window, the cursor
// home, colours 7 on 0, the face the adapter's own, no bell counted.
void console_reset();
