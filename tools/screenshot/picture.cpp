// Drawing the screen cells with the 16-line glyph table.

#include "picture.h"

#include "ormis/font.h"
#include "platform/screen.h"

namespace {

// The sixteen colours of the PC's text modes; 0-7 are the BIOS colour numbers,
// 8-15 their bright forms.
constexpr rgb palette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Cells still in the adapter's own face hold ASCII only (the program writes
// nothing else before its font is in), which both faces draw alike.
void draw_cell(canvas &pic, int x, int y)
{
    const cell &c = screen_at(x, y);
    const rgb fg = palette[c.attr & 0x0F], bg = palette[c.attr >> 4 & 0x07];
    const int left = (x - 1) * cell_width, top = (y - 1) * cell_height;
    for (int line = 0; line < cell_height; ++line) {
        const BYTE bits = vgafont[c.code * cell_height + line];
        for (int col = 0; col < cell_width; ++col)
            fill_rect(pic, left + col, top + line, 1, 1, bits & (0x80 >> col) ? fg : bg);
    }
}

}  // namespace

canvas draw_screen()
{
    canvas pic = make_canvas(screen_cols * cell_width, screen_rows * cell_height, palette[0]);
    for (int y = 1; y <= screen_rows; ++y)
        for (int x = 1; x <= screen_cols; ++x) draw_cell(pic, x, y);
    return pic;
}
