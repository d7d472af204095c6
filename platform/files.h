// The file services: open read-only in binary mode, length, read, close, with the
// DOS error codes the callers tell apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

constexpr int err_not_found = 2;     // no such file
constexpr int err_path = 3;          // a directory on the way does not exist
constexpr int err_no_handles = 4;    // too many open files
constexpr int err_denied = 5;        // any other refusal

// 0 with the handle stored, or the error code of the failed open.
int file_open(const char *name, int *handle);
std::int64_t file_length(int handle);
// 0 with the count actually read stored, or an error code.
int file_read(int handle, void *to, unsigned count, unsigned *got);
void file_close(int handle);

// The two system calls under the services. Tests put their own in front of them,
// to see every read and to make an open or a read fail.
struct file_system_calls {
    int (*open)(const char *name, int flags);
    ssize_t (*read)(int fd, void *to, std::size_t count);
};
extern file_system_calls file_system;
extern const file_system_calls posix_file_system;  // the calls themselves
