// Display lines: how the buffer is cut into lines of at most 80 characters, forward
// and backward, with LF, CR and CR LF as breaks.
#pragma once

#include "platform/types.h"

constexpr int line_width = 80;

constexpr bool is_break(uchar b) { return b == 13 || b == 10; }  // CR or LF
// Past the break at q, CR LF as one; q itself when no break starts there or q is
// the end of the data.
ulong step_over_break(ulong q);

// The start of the line after the one at `idx`, which must not be the last line.
ulong compute_next_line(ulong idx);
// The greatest line start below `idx` (a line start above 0, or flen).
ulong compute_prev_line(ulong idx);
