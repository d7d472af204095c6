// The 14-line screen font: every code of the display set as one glyph of 14 scan
// lines, top line first, bit 7 the leftmost pixel.
#include "ormis/font.h"

const BYTE egafont[256 * 14] = {};
