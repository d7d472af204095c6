// The token-by-token rewrite of the held text.

#include "instruments/viqr_tokens.h"

#include "encodings/viqr.h"
#include "pager/text.h"

void convert_to_vietnet_by_tokens()
{
    if (buf == nullptr)
        return;
    viqr_source(buf, flen);
    slong written = 0;
    uchar c;
    while (get_token_vnt(&c) == 0)
        buf[written++] = c;
    flen = written;
}
