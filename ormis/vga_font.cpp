// The 16-line screen font: every code of the display set as one glyph of 16 scan
// lines, top line first, bit 7 the leftmost pixel.
#include "ormis/font.h"

const BYTE vgafont[256 * 16] = {};
