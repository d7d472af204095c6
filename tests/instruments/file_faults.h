// Faults and a log put in front of the file services' system calls.
#pragma once

#include <functional>
#include <vector>

// The n-th read from now fails (1 is the next one; 0 turns it off).
void file_fail_read(int n);
// The next open fails with the DOS error `code`, as when the file vanished after
// the search.
void file_fail_open(int code);
// Just before the n-th read from now (1 is the next one), `action` runs: it may cut
// the file short or make it grow while it is being read.
void file_before_read(int n, std::function<void()> action);
// Every read from now on delivers at most `count` bytes, as a pipe or a slow
// device may (0: as many as the file gives).
void file_limit_reads(unsigned count);
// The sizes asked for by every read since the last reset.
const std::vector<unsigned> &file_read_requests();
// The real system calls again, no fault pending, the log emptied.
void files_reset();
