// Loading one file of the list whole into memory, in reads of at most 30720 bytes.

#include "viewer/loading.h"

#include "pager/page.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "viewer/file_list.h"

#include <cstring>

int load_error = 0;

namespace {
constexpr std::int64_t max_length = 0x7FFFFFFF;  // positions are signed 32-bit

void release()
{
    block_free(buf);
    buf = nullptr;
    flen = 0;
    index1 = index2 = 0;
}

// Fills buf from the file; a read error cuts flen to the bytes read before it.
void read_whole(int handle)
{
    slong remaining = flen, total = 0;
    uchar *at = buf;
    while (remaining > 0) {
        unsigned chunk = remaining < slong(read_chunk) ? unsigned(remaining) : read_chunk;
        unsigned got = 0;
        if (file_read(handle, at, chunk, &got) != 0) {
            flen = total;
            return;
        }
        // A file that shrank while it was read delivers less than asked; the
        // bytes it did not deliver read as zeros rather than as stale memory.
        if (got < chunk) std::memset(at + got, 0, chunk - got);
        total += slong(got);
        remaining -= slong(chunk);
        at += chunk;
    }
}
}  // namespace

int get_file(int current_file)
{
    int handle;
    if (int err = file_open(fname[current_file], &handle)) {
        load_error = err;
        return 1;
    }
    std::int64_t length = file_length(handle);
    release();
    if (length <= 0 || length > max_length ||
        !(buf = static_cast<uchar *>(block_alloc(std::uint64_t(length))))) {
        file_close(handle);
        return 2;
    }
    flen = slong(length);
    read_whole(handle);
    file_close(handle);
    index2 = index1 = 0;
    return 0;
}

void loading_reset() { release(); }
