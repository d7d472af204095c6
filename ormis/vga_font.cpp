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
static_assert(sizeof vga_table.byte == sizeof vgafont);
}  // namespace

const BYTE vgafont[num_codes * vga_lines] = {
    GLYPH_BYTES_1024(vga_table.byte, 0),
    GLYPH_BYTES_1024(vga_table.byte, 1024),
    GLYPH_BYTES_1024(vga_table.byte, 2048),
    GLYPH_BYTES_1024(vga_table.byte, 3072),
};
