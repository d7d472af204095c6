// The 14-line screen font: every code of the display set as one glyph of 14 scan
// lines, top line first, bit 7 the leftmost pixel. The Latin letters and signs are
// the top 14 lines of their 16-line glyphs; the symbols and the Vietnamese letters
// are drawn for this height in the ega_*.h files.
#include "ormis/font.h"

#include "ormis/ega_lower_ae.h"
#include "ormis/ega_lower_iouy.h"
#include "ormis/ega_symbols.h"
#include "ormis/ega_upper_ae.h"
#include "ormis/ega_upper_iouy.h"
#include "ormis/glyph_art.h"
#include "ormis/vga_latin_lower.h"
#include "ormis/vga_latin_upper.h"
#include "ormis/vga_signs.h"

namespace {
constexpr GlyphTable<ega_lines> ega_table = assemble<ega_lines>(
    ega_symbols, top_lines(vga_signs), top_lines(vga_latin_upper), top_lines(vga_latin_lower), ega_lower_ae,
    ega_lower_iouy, ega_upper_ae, ega_upper_iouy);
}  // namespace

// The rest of the program reads the assembled bytes under this name; bound while
// compiling, so no start-up code runs for it.
constinit const BYTE (&egafont)[num_codes * ega_lines] = ega_table.byte;
