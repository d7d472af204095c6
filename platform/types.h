// The small fixed-width types the whole program speaks in. Positions in the file
// buffer are 32-bit on every host, so they are spelled out here rather than left
// to the width of `long`.
#pragma once

#include <cstdint>

using uchar = unsigned char;   // one byte of text or of a glyph
using BYTE = unsigned char;    // one scan line of a glyph
using ulong = std::uint32_t;   // an unsigned buffer position
using slong = std::int32_t;    // a signed buffer position or length (`long` of old)
