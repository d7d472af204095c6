// The file services: open read-only in binary mode, length, read, close, with the
// DOS error codes the callers tell apart. Tests can make a read fail and see the
// size of every read request.
#pragma once

#include <cstdint>
#include <vector>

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

// Test hooks: the n-th read from now fails (1 is the next one; 0 turns it off),
// and the sizes asked for by every read since the last reset.
void file_fail_read(int n);
// The next open fails with `code`, as when the file vanished after the search.
void file_fail_open(int code);
const std::vector<unsigned> &file_read_requests();
void files_reset();
