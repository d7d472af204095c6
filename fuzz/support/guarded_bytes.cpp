#include "guarded_bytes.h"

#include "support/check.h"

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {
std::size_t page_size() { return std::size_t(sysconf(_SC_PAGESIZE)); }
}  // namespace

guarded_bytes::guarded_bytes(const uchar *data, std::size_t n, std::size_t readable)
{
    const std::size_t page = page_size();
    if (readable > n) readable = n;
    const std::size_t pages = (readable + page - 1) / page;
    length_ = (pages + 2) * page;
    map_ = mmap(nullptr, length_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    require(map_ != MAP_FAILED, "no memory for %zu guarded bytes", n);
    auto *first_page = static_cast<uchar *>(map_) + page;
    if (pages > 0)
        require(mprotect(first_page, pages * page, PROT_READ | PROT_WRITE) == 0, "mprotect failed");
    data_ = first_page + pages * page - readable;
    readable_ = readable;
    if (data && readable > 0) std::memcpy(data_, data, readable);
}

guarded_bytes::~guarded_bytes() { munmap(map_, length_); }

guarded_arena::guarded_arena() : region_(nullptr, most) {}

guarded_arena::~guarded_arena() = default;

const uchar *guarded_arena::place(const uchar *data, std::size_t n)
{
    require(n <= most, "a block of %zu bytes is more than the arena holds", n);
    uchar *at = region_.end() - n;
    if (n > 0) std::memcpy(at, data, n);
    return at;
}
