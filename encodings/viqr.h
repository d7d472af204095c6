// The VIQR reader: reads mnemonics from a text one token at a time, and rewrites
// a text in place into the display set.
#pragma once

#include "encodings/viqr_fast.h"
#include "platform/types.h"

constexpr slong viqr_piece = slong(1) << 20;  // bytes rewritten between calls of between_pieces

extern slong buf_index;  // next byte of the text the reader has not taken

// Sets the text that get_token_vnt reads, from its first byte.
void viqr_source(const uchar *p, slong n);
// The reader back at the start of no text.
void viqr_reset();
// 0 with one token's output byte stored at `c`, or -1 at the end of the text.
int get_token_vnt(uchar *c);

// Rewrites p[0..n) in place and gives the new length, with `blocks` for the
// bulk of the text, calling between_pieces (when given) before each piece of
// viqr_piece bytes: where long work may be ended. The reader is left at the end
// of the text.
slong convert_viqr(uchar *p, slong n, viqr_blocks_pass blocks = convert_viqr_blocks,
                   void (*between_pieces)() = nullptr);
