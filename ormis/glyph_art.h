// Glyphs as pictures: each scan line an 8-character string, '.' a clear pixel and
// '#' a set one, turned into bytes while compiling, so that the drawing in the
// source is the data. Also the way back, a glyph printed as the same picture.
#pragma once

#include "platform/types.h"

#include <array>
#include <cstddef>
#include <string>

constexpr int vga_lines = 16;   // scan lines of a glyph in the VGA table
constexpr int ega_lines = 14;   // scan lines of a glyph in the EGA table
constexpr int num_codes = 256;  // glyphs in a table, one per code

// One drawn glyph: the code it belongs to and its scan lines, top line first,
// bit 7 the leftmost pixel.
template <int H>
struct Glyph {
    int code;
    BYTE line[H];
};

// A failed check below is a call to this function, which cannot run while
// compiling: the compiler stops there and names the call's argument.
inline void glyph_art_error(const char *) {}

// The glyph of `code` from its picture, one string per scan line. Refuses, at
// compile time, a glyph with other than H lines, a line that is not 8 pixels wide
// and any character but '.' and '#'.
template <int H, std::size_t... N>
consteval Glyph<H> draw(int code, const char (&... lines)[N])
{
    if (sizeof...(N) != H) glyph_art_error("a glyph has the wrong number of lines");
    if (code < 0 || code >= num_codes) glyph_art_error("a glyph's code is out of range");
    Glyph<H> g{code, {}};
    int y = 0;
    for (const char *s : {static_cast<const char *>(lines)...}) {
        BYTE bits = 0;
        int x = 0;
        for (; s[x] != '\0'; ++x) {
            if (s[x] != '.' && s[x] != '#') glyph_art_error("a pixel is neither '.' nor '#'");
            if (x >= 8) glyph_art_error("a line is wider than 8 pixels");
            if (s[x] == '#') bits = BYTE(bits | (0x80 >> x));
        }
        if (x != 8) glyph_art_error("a line is narrower than 8 pixels");
        if (y < H) g.line[y] = bits;
        ++y;
    }
    return g;
}

// A glyph of the 16-line table.
template <std::size_t... N>
consteval Glyph<vga_lines> vga(int code, const char (&... lines)[N])
{
    return draw<vga_lines>(code, lines...);
}

// A glyph of the 14-line table.
template <std::size_t... N>
consteval Glyph<ega_lines> ega(int code, const char (&... lines)[N])
{
    return draw<ega_lines>(code, lines...);
}

// A whole table: every code's glyph in code order, no header and no gaps.
template <int H>
struct GlyphTable {
    BYTE byte[num_codes * H];
};

// The table put together from lists of drawn glyphs. Refuses, at compile time, a
// code that no list draws or that two glyphs draw.
template <int H, class... Lists>
consteval GlyphTable<H> assemble(const Lists &...lists)
{
    GlyphTable<H> t{};
    bool drawn[num_codes] = {};
    auto place = [&](const Glyph<H> &g) {
        if (drawn[g.code]) glyph_art_error("a code is drawn twice");
        drawn[g.code] = true;
        for (int y = 0; y < H; ++y) t.byte[g.code * H + y] = g.line[y];
    };
    (..., [&] { for (const Glyph<H> &g : lists) place(g); }());
    for (bool d : drawn)
        if (!d) glyph_art_error("a code has no glyph");
    return t;
}

// 14-line glyphs made of the top 14 lines of 16-line ones, which must leave lines
// 14 and 15 clear.
template <std::size_t N>
consteval std::array<Glyph<ega_lines>, N> top_lines(const Glyph<vga_lines> (&list)[N])
{
    std::array<Glyph<ega_lines>, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const Glyph<vga_lines> &g = list[i];
        if (g.line[14] != 0 || g.line[15] != 0) glyph_art_error("a glyph reaches below line 13");
        out[i].code = g.code;
        for (int y = 0; y < ega_lines; ++y) out[i].line[y] = g.line[y];
    }
    return out;
}

// `lines` scan lines from `glyph` as a picture in the same form: one line of
// eight '.' and '#' per scan line, each ended by a line feed.
inline std::string glyph_picture(const BYTE *glyph, int lines)
{
    std::string s;
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < 8; ++x) s += (glyph[y] & (0x80 >> x)) ? '#' : '.';
        s += '\n';
    }
    return s;
}
