// The virtual screen as a picture: 80 x 25 cells of 8 x 16 pixels, 640 x 400.
#pragma once

#include "canvas.h"

constexpr int cell_width = 8;
constexpr int cell_height = 16;

// Each cell's code drawn with the program's 16-line glyph, foreground and
// background from its colour byte in the PC's palette.
canvas draw_screen();
