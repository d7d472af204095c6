// Display lines and their drawing worked out a plain way, from the definition of
// a line, for the fuzz targets to hold the pager to: at most 80 text bytes, then
// the break after them (LF, CR or CR LF), if any; nothing read at or past the end.
#pragma once

#include "platform/types.h"

#include <vector>

struct ref_line {
    ulong start;     // first byte of the line
    ulong text_end;  // end of its text (exclusive): a break, the 80-byte limit or the end
    ulong next;      // start of the next line, or the length of the data
};

ref_line ref_line_at(const uchar *data, ulong len, ulong start);
// Every line of the data from position 0 to its end; none for empty data.
std::vector<ref_line> ref_lines(const uchar *data, ulong len);

// What drawing a line leaves in its row when it starts at column 1 of a blank
// row: the code of each cell the line writes, whether it writes it, and where
// the cursor ends (column 1 of the next row after a full 80 columns).
struct ref_drawing {
    uchar code[80];
    bool written[80];
    int cursor_x;
    bool wrapped;
};

// The byte as the screen shows it in encoding `format` (0-9).
uchar ref_display_byte(uchar b, int format);
ref_drawing ref_draw(const uchar *data, const ref_line &line, int format);
