// The VIQR reader: rewrites mnemonics in the file buffer, in place, into the
// display set.
#pragma once

#include "platform/types.h"

extern slong buf_index;  // next byte of the buffer the reader has not taken

// 0 with one token's output byte stored at `c`, or -1 at the end of the data.
int get_token_vnt(uchar *c);
// Rewrites buf[0..flen) and sets flen to the new length.
void convert_to_vietnet();
