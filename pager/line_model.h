// Display lines: how the buffer is cut into lines of at most 80 characters, forward
// and backward, with LF, CR and CR LF as breaks.
#pragma once

#include "platform/types.h"

constexpr int line_width = 80;

// The start of the line after the one at `idx`, which must not be the last line.
ulong compute_next_line(ulong idx);
// The greatest line start below `idx` (a line start above 0, or flen).
ulong compute_prev_line(ulong idx);
