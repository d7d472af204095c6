// File services over POSIX descriptors.

#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int fail_countdown = 0;            // reads until the one that fails
int fail_open_code = 0;            // error code of the next open, when set
std::vector<unsigned> requests;    // sizes asked for, in order

int dos_error(int e)
{
    switch (e) {
    case ENOENT: return err_not_found;
    case ENOTDIR: return err_path;
    case EMFILE: case ENFILE: return err_no_handles;
    default: return err_denied;
    }
}
}  // namespace

int file_open(const char *name, int *handle)
{
    if (int code = fail_open_code) {
        fail_open_code = 0;
        return code;
    }
    // O_NONBLOCK: a name that turned into a FIFO after the search must not hang.
    int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return dos_error(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return err_denied;
    }
    *handle = fd;
    return 0;
}

std::int64_t file_length(int handle)
{
    struct stat st;
    if (::fstat(handle, &st) != 0) return 0;
    return st.st_size;
}

int file_read(int handle, void *to, unsigned count, unsigned *got)
{
    requests.push_back(count);
    if (fail_countdown > 0 && --fail_countdown == 0) return err_denied;
    ssize_t n;
    do n = ::read(handle, to, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) return dos_error(errno);
    *got = unsigned(n);
    return 0;
}

void file_close(int handle) { ::close(handle); }

void file_fail_read(int n) { fail_countdown = n; }
void file_fail_open(int code) { fail_open_code = code; }
const std::vector<unsigned> &file_read_requests() { return requests; }
void files_reset()
{
    fail_countdown = fail_open_code = 0;
    requests.clear();
}
