// The small fixed-width types the whole program speaks in. Positions in the file
// buffer are 32-bit on every host, so they are spelled out here rather than left
// to the width of `long`.
#pragma once

#include <cstdint>
// The C library declares a 64-bit `ulong` of its own; it is read first, so that
// the name can mean the program's 32-bit position everywhere after this.
#include <sys/types.h>

using uchar = unsigned char;          // one byte of text or of a glyph
using BYTE = unsigned char;           // one scan line of a glyph
using tamrix_ulong = std::uint32_t;   // an unsigned buffer position
#define ulong tamrix_ulong
using slong = std::int32_t;           // a signed buffer position or length (`long` of old)

// A character and the code of the glyph that draws it: one entry of a console's
// Unicode map.
struct glyph_char {
    char32_t ch;
    uchar code;
};
