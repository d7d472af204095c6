// The text being paged: the whole current file as one block. The loader
// (viewer/loading.cpp) allocates it for each file and releases it; the pager
// reads it and the VIQR rewrite changes it in place.
#pragma once

#include "encodings/viqr_fast.h"
#include "platform/types.h"

extern uchar *buf;    // the current file, or null while none is held
extern slong flen;    // bytes held in buf

// Rewrites the VIQR text in buf into the display set and sets flen to its new
// length; nothing when no file is held.
void convert_to_vietnet();
// The same with the given block-wise pass for the bulk of the text.
void convert_to_vietnet_with(viqr_blocks_pass blocks);
