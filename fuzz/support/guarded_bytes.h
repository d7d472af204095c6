// Bytes in a guarded block: an inaccessible page right after the last readable
// byte and one before the first, so that a read past either end faults at once
// in any build, with or without the sanitizers.
#pragma once

#include "platform/types.h"

#include <cstddef>

class guarded_bytes {
public:
    // Holds a copy of data[0..n), of which only the first `readable` bytes
    // (at most n) can be read: the guard page begins right after them. With
    // data null the bytes are zeros.
    guarded_bytes(const uchar *data, std::size_t n, std::size_t readable);
    guarded_bytes(const uchar *data, std::size_t n) : guarded_bytes(data, n, n) {}
    ~guarded_bytes();
    guarded_bytes(const guarded_bytes &) = delete;
    guarded_bytes &operator=(const guarded_bytes &) = delete;

    uchar *data() const { return data_; }
    uchar *end() const { return data_ + readable_; }

private:
    void *map_ = nullptr;   // the whole mapping: guard, data pages, guard
    std::size_t length_ = 0;
    std::size_t readable_ = 0;
    uchar *data_ = nullptr;  // first byte, placed so the readable ones end at the guard
};

// The same for many short blocks one after another, without a mapping each:
// every block is copied to the end of one guarded region, right before its
// guard page, over the block before it.
class guarded_arena {
public:
    static constexpr std::size_t most = 64 * 1024;
    guarded_arena();
    ~guarded_arena();
    guarded_arena(const guarded_arena &) = delete;
    guarded_arena &operator=(const guarded_arena &) = delete;

    // A copy of data[0..n), n at most `most`, ending at the guard.
    const uchar *place(const uchar *data, std::size_t n);

private:
    guarded_bytes region_;
};
