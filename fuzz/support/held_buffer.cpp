#include "held_buffer.h"

#include "pager/page.h"
#include "viewer/loading.h"

#include <cstdlib>
#include <cstring>

void hold_bytes(const uchar *data, std::size_t n)
{
    drop_bytes();
    if (n > 0) {
        buf = static_cast<uchar *>(std::malloc(n));
        std::memcpy(buf, data, n);
    }
    flen = slong(n);
    page_reset();
}

void drop_bytes()
{
    std::free(buf);
    buf = nullptr;
    flen = 0;
    page_reset();
}
