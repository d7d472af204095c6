// The text being paged, and its rewrite from VIQR.

#include "pager/text.h"

#include "encodings/viqr.h"

uchar *buf = nullptr;
slong flen = 0;

void convert_to_vietnet_with(viqr_blocks_pass blocks)
{
    if (buf == nullptr)
        return;
    flen = convert_viqr(buf, flen, blocks);
}

void convert_to_vietnet() { convert_to_vietnet_with(convert_viqr_blocks); }
