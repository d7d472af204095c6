// Loading one file of the list whole into memory, in reads of at most 30720 bytes.

#include "viewer/loading.h"

#include "pager/page.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "viewer/file_list.h"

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

// Fills buf from the file, up to the length it had when it was opened. The text
// ends where a read reports an error or the end of the file (a file cut short
// while it is read, or one under /sys that says more than it holds); a read that
// gives less than asked is followed by one for the rest. An ending signal ends the
// program between two reads.
void read_whole(int handle)
{
    slong total = 0;
    while (total < flen) {
        end_if_signalled();
        slong remaining = flen - total;
        unsigned chunk = remaining < slong(read_chunk) ? unsigned(remaining) : read_chunk;
        unsigned got = 0;
        if (file_read(handle, buf + total, chunk, &got) != 0 || got == 0) break;
        total += slong(got);
    }
    if (total < flen) buf = static_cast<uchar *>(block_shrink(buf, std::uint64_t(total)));
    flen = total;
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
