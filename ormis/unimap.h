// The display set as a console's Unicode map: every character that a glyph of the
// screen font stands for, with the glyph's code. The Linux console and its PSF2
// fonts translate UTF-8 to glyphs through such a map.
#pragma once

#include "platform/video.h"

#include <vector>

// Code c draws ormis_chars[c] (code 0, a blank, leaves the space to 0x20); the
// blanks also stand for the other spaces. In code order, then the extra spaces.
const std::vector<glyph_char> &ormis_unicode_map();
