// The Unicode map of the display set, one list for the console font that the
// viewer loads and for tamrix-font's PSF2 files.

#include "ormis/unimap.h"

#include "ormis/charset.h"

namespace {

// The spaces without a code of their own, and the blank glyph that draws each:
// 0x00 the typographic ones, 0xA0 those that do not break.
constexpr glyph_char other_spaces[] = {
    {0x2000, 0x00}, {0x2001, 0x00}, {0x2002, 0x00}, {0x2003, 0x00},  // en quad .. em space
    {0x2004, 0x00}, {0x2005, 0x00}, {0x2006, 0x00},                  // three-, four-, six-per-em
    {0x2008, 0x00}, {0x2009, 0x00}, {0x200A, 0x00},                  // punctuation, thin, hair
    {0x205F, 0x00},                                                  // medium mathematical space
    {0x2007, 0xA0},                                                  // figure space
    {0x202F, 0xA0},                                                  // narrow no-break space
};

std::vector<glyph_char> build_map()
{
    std::vector<glyph_char> map;
    for (int c = 1; c < 256; ++c) map.push_back({ormis_chars[c], uchar(c)});
    map.insert(map.end(), std::begin(other_spaces), std::end(other_spaces));
    return map;
}

}  // namespace

const std::vector<glyph_char> &ormis_unicode_map()
{
    static const std::vector<glyph_char> map = build_map();
    return map;
}
