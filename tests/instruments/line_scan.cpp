// The backward step the slow way: back over the break, back to the paragraph's
// start, then forward a full line at a time.

#include "instruments/line_scan.h"

#include "pager/line_model.h"
#include "pager/text.h"

ulong compute_prev_line_scan(ulong s)
{
    ulong e = s;  // where the text of the line before ends
    if (buf[s - 1] == 10 && s >= 2 && buf[s - 2] == 13)
        e = s - 2;
    else if (is_break(buf[s - 1]))
        e = s - 1;
    ulong p = e;
    while (p > 0 && !is_break(buf[p - 1])) --p;
    slong c = slong(e - p);
    ulong r = p;
    while (c > line_width) {
        r += line_width;
        c -= line_width;
    }
    return r;
}
