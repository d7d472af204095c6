#include "held_buffer.h"

#include "pager/page.h"
#include "platform/memory.h"
#include "viewer/loading.h"

#include <cstring>

void hold_bytes(const uchar *data, std::size_t n)
{
    loading_reset();
    if (n > 0) {
        buf = static_cast<uchar *>(block_alloc(n));
        std::memcpy(buf, data, n);
    }
    flen = slong(n);
    index1 = index2 = 0;
    num_line = 0;
}

void drop_bytes() { loading_reset(); }
