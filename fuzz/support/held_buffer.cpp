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
    index1 = index2 = 0;
    num_line = 0;
}

void drop_bytes()
{
    std::free(buf);
    buf = nullptr;
    flen = 0;
    index1 = index2 = 0;
}
