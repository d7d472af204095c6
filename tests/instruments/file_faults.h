// Faults and a log put in front of the file services' system calls.
#pragma once

#include <vector>

// The n-th read from now fails (1 is the next one; 0 turns it off).
void file_fail_read(int n);
// The next open fails with the DOS error `code`, as when the file vanished after
// the search.
void file_fail_open(int code);
// The sizes asked for by every read since the last reset.
const std::vector<unsigned> &file_read_requests();
// The real system calls again, no fault pending, the log emptied.
void files_reset();
