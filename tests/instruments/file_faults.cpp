// Faults and a log in front of the file services: each fault is the system
// call's own failure, so the services' handling of errno is what is tested.

#include "instruments/file_faults.h"

#include "platform/files.h"

#include <cerrno>

namespace {
int fail_countdown = 0;          // reads until the one that fails
int fail_open_errno = 0;         // errno of the next open, when set
int action_countdown = 0;        // reads until the one before which the action runs
std::function<void()> action;    // what runs then
unsigned read_limit = 0;         // most bytes one read delivers; 0: no limit
std::vector<unsigned> requests;  // sizes asked for, in order

int errno_of(int dos_code)
{
    switch (dos_code) {
    case err_not_found: return ENOENT;
    case err_path: return ENOTDIR;
    case err_no_handles: return EMFILE;
    default: return EACCES;
    }
}

int watched_open(const char *name, int flags)
{
    if (int e = fail_open_errno) {
        fail_open_errno = 0;
        errno = e;
        return -1;
    }
    return posix_file_system.open(name, flags);
}

ssize_t watched_read(int fd, void *to, std::size_t count)
{
    requests.push_back(unsigned(count));
    if (action_countdown > 0 && --action_countdown == 0) action();
    if (fail_countdown > 0 && --fail_countdown == 0) {
        errno = EIO;
        return -1;
    }
    if (read_limit > 0 && count > read_limit) count = read_limit;
    return posix_file_system.read(fd, to, count);
}

void watch()
{
    file_system = {watched_open, watched_read};
}

// Whatever links the instruments has its reads logged from the start.
const bool watching = (watch(), true);
}  // namespace

void file_fail_read(int n)
{
    watch();
    fail_countdown = n;
}

void file_fail_open(int code)
{
    watch();
    fail_open_errno = errno_of(code);
}

void file_before_read(int n, std::function<void()> what)
{
    watch();
    action_countdown = n;
    action = std::move(what);
}

void file_limit_reads(unsigned count)
{
    watch();
    read_limit = count;
}

const std::vector<unsigned> &file_read_requests() { return requests; }

void files_reset()
{
    fail_countdown = fail_open_errno = action_countdown = 0;
    action = nullptr;
    read_limit = 0;
    requests.clear();
    watch();
}
