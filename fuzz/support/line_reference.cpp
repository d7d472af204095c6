#include "line_reference.h"

#include "check.h"
#include "instruments/letters_scan.h"

namespace {
constexpr uchar cr = 13, lf = 10;
constexpr ulong width = 80;

bool is_break(uchar b) { return b == cr || b == lf; }
}  // namespace

ref_line ref_line_at(const uchar *data, ulong len, ulong start)
{
    ulong q = start;
    while (q < len && q - start < width && !is_break(data[q])) ++q;
    ref_line line{start, q, q};
    if (q < len && is_break(data[q])) {
        line.next = q + 1;
        if (data[q] == cr && q + 1 < len && data[q + 1] == lf) line.next = q + 2;
    }
    return line;
}

std::vector<ref_line> ref_lines(const uchar *data, ulong len)
{
    std::vector<ref_line> lines;
    for (ulong q = 0; q < len; q = lines.back().next) lines.push_back(ref_line_at(data, len, q));
    return lines;
}

// Every byte in every encoding, from the plain scan of the letter table, once.
struct display_table {
    uchar code[10][256];
    display_table()
    {
        for (int format = 0; format <= 9; ++format)
            for (int b = 0; b < 256; ++b) {
                bool plain = format == 0 || format == 2;
                code[format][b] = b == 7 || b == 9 ? uchar(' ')
                                : plain            ? uchar(b)
                                                   : convert_char_scan(uchar(b), format - 1, 1);
            }
    }
};

uchar ref_display_byte(uchar b, int format)
{
    static const display_table table;
    return table.code[format][b];
}

// A zero ends what the string output shows; BS steps back a column unless the
// cursor is in the first one. BEL, CR and LF never get here: the first two are
// blanked or end the line, and no encoding turns a byte into one of them.
ref_drawing ref_draw(const uchar *data, const ref_line &line, int format)
{
    ref_drawing d{};
    int x = 1;
    for (ulong q = line.start; q < line.text_end; ++q) {
        uchar c = ref_display_byte(data[q], format);
        if (c == 0) break;
        require(c != 7 && c != 10 && c != 13, "byte %u at %u shows as control code %u",
                unsigned(data[q]), unsigned(q), unsigned(c));
        if (c == 8) {
            if (x > 1) --x;
            continue;
        }
        require(!d.wrapped, "a line goes on past 80 columns");
        d.code[x - 1] = c;
        d.written[x - 1] = true;
        if (++x > int(width)) {
            x = 1;
            d.wrapped = true;
        }
    }
    d.cursor_x = x;
    return d;
}
