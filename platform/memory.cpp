// Memory blocks. Small ones come from the C library; a large one (a file) is
// mapped on its own in huge pages, so that faulting it in costs one fault and one
// clearing per 2 MiB instead of one fault per 4 KiB. For a very large block a
// helper thread faults the pages in ahead of the reads that fill it, so that the
// kernel clears the next pages while the current ones are being copied.

#include "platform/memory.h"

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMRIX_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TAMRIX_ASAN)

// The address sanitizer watches only what the C library hands out, so under it
// every block stays a plain one: a use after release is then caught.
void *block_alloc(std::uint64_t size)
{
    if (size == 0) return nullptr;
    return std::malloc(size);
}

void block_free(void *block) { std::free(block); }

void *block_shrink(void *block, std::uint64_t size)
{
    void *smaller = size > 0 ? std::realloc(block, size) : nullptr;
    return smaller ? smaller : block;
}

#else

#include <algorithm>
#include <atomic>
#include <new>

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t huge_page = 2u << 20;
constexpr std::uint64_t large_block = huge_page;   // from this size a block is mapped
constexpr std::uint64_t ahead_block = 64u << 20;   // from this size pages are faulted ahead
constexpr std::uint64_t header_size = 32;          // a multiple of 16 keeps blocks aligned

// Faults a mapped block in, huge page by huge page from its start, until done or
// told to stop.
struct filler {
    pthread_t thread;
    unsigned char *start;
    std::uint64_t length;
    std::atomic<bool> stop{false};
};

// In front of every block: what block_free needs to give it back.
struct header {
    void *base;           // the mapping, or the C library's block
    std::uint64_t bytes;  // length of the mapping; 0 for a C library block
    filler *ahead;        // the thread faulting the block in, if any
};
static_assert(sizeof(header) <= header_size);

std::uint64_t round_up(std::uint64_t n, std::uint64_t to) { return (n + to - 1) / to * to; }

header *header_of(void *block) { return reinterpret_cast<header *>(static_cast<char *>(block) - header_size); }

void *small_block(std::uint64_t size)
{
    void *base = std::malloc(size + header_size);
    if (!base) return nullptr;
    void *block = static_cast<char *>(base) + header_size;
    *header_of(block) = {base, 0, nullptr};
    return block;
}

// A page that is there already costs the helper nothing, so it runs over the pages
// the reader faulted first; where the kernel cannot populate, it simply ends.
void *fill_ahead(void *arg)
{
    auto *f = static_cast<filler *>(arg);
    for (std::uint64_t at = 0; at < f->length && !f->stop.load(std::memory_order_relaxed); at += huge_page)
        if (madvise(f->start + at, huge_page, MADV_POPULATE_WRITE) != 0) break;
    return nullptr;
}

filler *start_filler(void *block, std::uint64_t length)
{
    auto *f = new (std::nothrow) filler;
    if (!f) return nullptr;
    f->start = static_cast<unsigned char *>(block);
    f->length = length;
    // Signals stay with the program's own thread: the helper blocks them all.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = pthread_create(&f->thread, nullptr, fill_ahead, f) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started) {
        delete f;
        return nullptr;
    }
    return f;
}

void stop_filler(filler *f)
{
    if (!f) return;
    f->stop.store(true, std::memory_order_relaxed);
    pthread_join(f->thread, nullptr);
    delete f;
}

// The block starts on a huge-page boundary and its length is a whole number of
// huge pages; the header sits at the end of the one small page in front of it.
void *mapped_block(std::uint64_t size)
{
    const std::uint64_t page = std::uint64_t(sysconf(_SC_PAGESIZE));
    const std::uint64_t body = round_up(size, huge_page);
    const std::uint64_t span = page + body + huge_page;  // room to align the body
    if (size > body || span < body) return nullptr;     // overflowed
    void *got = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(got);
    const std::uintptr_t body_at = round_up(start + page, huge_page);
    const std::uintptr_t keep_at = body_at - page, keep_end = body_at + body;
    // What lies outside the header page and the body goes back at once.
    if (keep_at > start) munmap(got, keep_at - start);
    if (start + span > keep_end) munmap(reinterpret_cast<void *>(keep_end), start + span - keep_end);
    void *block = reinterpret_cast<void *>(body_at);
    madvise(block, body, MADV_HUGEPAGE);  // only a hint: small pages still work
    filler *ahead = size >= ahead_block ? start_filler(block, body) : nullptr;
    *header_of(block) = {reinterpret_cast<void *>(keep_at), page + body, ahead};
    return block;
}

}  // namespace

void *block_alloc(std::uint64_t size)
{
    if (size == 0) return nullptr;
    return size < large_block ? small_block(size) : mapped_block(size);
}

void block_free(void *block)
{
    if (!block) return;
    header h = *header_of(block);
    stop_filler(h.ahead);
    if (h.bytes == 0)
        std::free(h.base);
    else
        munmap(h.base, h.bytes);
}

void *block_shrink(void *block, std::uint64_t size)
{
    if (!block || size == 0) return block;
    header h = *header_of(block);
    if (h.bytes == 0) {
        void *base = std::realloc(h.base, size + header_size);
        if (!base) return block;
        void *moved = static_cast<char *>(base) + header_size;
        header_of(moved)->base = base;
        return moved;
    }
    stop_filler(h.ahead);
    const std::uint64_t page = std::uint64_t(sysconf(_SC_PAGESIZE));
    const std::uint64_t body = h.bytes - page, kept = round_up(size, huge_page);
    if (kept < body) munmap(static_cast<char *>(block) + kept, body - kept);
    *header_of(block) = {h.base, page + std::min(kept, body), nullptr};
    return block;
}

#endif
