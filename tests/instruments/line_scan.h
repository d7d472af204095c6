// The plain backward step, byte by byte: the reference the fast step of the line
// model must agree with on every buffer.
#pragma once

#include "platform/types.h"

// The start of the line before the one at `s` (a line start above 0, or flen),
// found by reading back to the start of the paragraph one byte at a time.
ulong compute_prev_line_scan(ulong s);
