// The 16-line screen font: every code of the display set as one glyph of 16 scan
// lines, top line first, bit 7 the leftmost pixel, put together while compiling
// from the pictures of the vga_*.h files.
#include "ormis/font.h"

#include "ormis/glyph_art.h"
#include "ormis/vga_latin_lower.h"
#include "ormis/vga_latin_upper.h"
#include "ormis/vga_lower_ae.h"
#include "ormis/vga_lower_iouy.h"
#include "ormis/vga_signs.h"
#include "ormis/vga_symbols.h"
#include "ormis/vga_upper_ae.h"
#include "ormis/vga_upper_iouy.h"

namespace {
constexpr GlyphTable<vga_lines> vga_table = assemble<vga_lines>(
    vga_symbols, vga_signs, vga_latin_upper, vga_latin_lower, vga_lower_ae, vga_lower_iouy, vga_upper_ae,
    vga_upper_iouy);
}  // namespace

// The rest of the program reads the assembled bytes under this name; bound while
// compiling, so no start-up code runs for it.
constinit const BYTE (&vgafont)[num_codes * vga_lines] = vga_table.byte;
