// Drawing one display line at the cursor, translated into the display set.
#pragma once

#include "platform/types.h"

// Draws the line at `idx` (below flen) and returns where the next one starts, or
// flen when this line ends with the data.
ulong display_line(ulong idx);
