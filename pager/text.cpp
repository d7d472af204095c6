// The text being paged, and its rewrite from VIQR.

#include "pager/text.h"

#include "encodings/viqr.h"
#include "platform/keyboard.h"

uchar *buf = nullptr;
slong flen = 0;

void convert_to_vietnet_with(viqr_blocks_pass blocks)
{
    if (buf == nullptr)
        return;
    // A long rewrite can be ended by a signal between its pieces.
    flen = convert_viqr(buf, flen, blocks, end_if_signalled);
}

void convert_to_vietnet() { convert_to_vietnet_with(convert_viqr_blocks); }
