// What the machine itself takes for the work a pager cannot avoid: reading the
// file, one backward search over it, one copy of it; and another converter's rate.
#pragma once

#include <cstdint>
#include <string>

// A buffer of `size` bytes whose pages are all faulted in already, in huge pages
// when `huge` (as far as the system gives them).
class touched_buffer {
public:
    touched_buffer(std::uint64_t size, bool huge);
    ~touched_buffer();
    touched_buffer(const touched_buffer &) = delete;
    touched_buffer &operator=(const touched_buffer &) = delete;
    unsigned char *data() const { return data_; }

private:
    void *base_;            // the mapping
    std::uint64_t mapped_;  // its length
    unsigned char *data_;   // its first huge-page boundary
};

// Seconds to read the whole file into `to` in requests of 30720 bytes.
double bare_read_seconds(const std::string &path, unsigned char *to);
// Seconds for one memrchr pass over `size` bytes that hold no LF.
double memrchr_seconds(const unsigned char *data, std::uint64_t size);
// Seconds to copy `size` bytes.
double memcpy_seconds(unsigned char *to, const unsigned char *from, std::uint64_t size);
// Seconds recode takes to turn the VIQR file into UTF-8 (written to /dev/null);
// negative when recode is missing or fails.
double recode_seconds(const std::string &path);
