// The video routines of the font module: which adapter answers, loading the
// display set's glyphs into its character generator, giving it its ROM font back,
// and the cursor shape. Every call asks the BIOS afresh; nothing is kept.

#include "ormis/font.h"

#include "ormis/charset.h"
#include "ormis/unimap.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace {
constexpr int video_bios = 0x10;
}  // namespace

// A VGA is the active display when the BIOS has the display-combination function
// and names a VGA with an analog monochrome (07h) or colour (08h) display.
int Is_VGA()
{
    REGS regs{};
    regs.x.ax = 0x1A00;
    int86(video_bios, &regs, &regs);
    if (regs.h.al != 0x1A) return 0;
    return regs.h.bl == 0x07 || regs.h.bl == 0x08 ? 1 : 0;
}

// Only an EGA-class BIOS answers the information request; anything else leaves
// BL as it was handed over.
int Is_EGA()
{
    REGS regs{};
    regs.h.ah = 0x12;
    regs.h.bl = 0x10;
    int86(video_bios, &regs, &regs);
    return regs.h.bl != 0x10 ? 1 : 0;
}

// Loads all 256 glyphs of the table that fits the adapter into block 0. The VGA
// test goes first; with neither adapter nothing is touched and 0 comes back.
int Load_Screen_Font()
{
    const BYTE *font;  // the table, named to the BIOS as segment:0
    int csize;         // lines per glyph
    if (Is_VGA()) {
        font = vgafont;
        csize = 16;
    } else if (Is_EGA()) {
        font = egafont;
        csize = 14;
    } else {
        return 0;
    }

    // A terminal shows the tables through these characters, not their bitmaps; a
    // console with a font of its own takes the glyphs and this map of them.
    const std::vector<glyph_char> &map = ormis_unicode_map();
    for (const BYTE *table : {vgafont, egafont}) {
        video_set_chars(table, ormis_chars);
        video_set_unicode_map(table, map.data(), int(map.size()));
    }

    REGPACK reg{};
    reg.r_ax = 0x1110;
    reg.r_bx = std::uint16_t(csize * 256);
    reg.r_cx = 256;
    reg.r_dx = 0;
    reg.r_bp = 0;
    reg.r_es = far_segment(font);
    intr(video_bios, &reg);

    if (Is_EGA()) Cursor_Size();
    return 1;
}

// The ROM font of the same adapter class that Load_Screen_Font chose.
void Normal_Font()
{
    int i;  // ROM font: 14h the 8 x 16 set, 11h the 8 x 14 set
    if (Is_VGA())
        i = 0x14;
    else if (Is_EGA())
        i = 0x11;
    else
        return;

    REGS regs{};
    regs.h.ah = 0x11;
    regs.h.al = std::uint8_t(i);
    regs.h.bl = 0;
    int86(video_bios, &regs, &regs);
}

void Cursor_Size()
{
    REGS regs{};
    regs.h.ah = 0x01;
    regs.h.ch = 6;
    regs.h.cl = 7;
    int86(video_bios, &regs, &regs);
}
