// File services over POSIX descriptors.

#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int posix_open(const char *name, int flags) { return ::open(name, flags); }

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

extern constexpr file_system_calls posix_file_system = {posix_open, ::read};
constinit file_system_calls file_system = posix_file_system;

int file_open(const char *name, int *handle)
{
    // O_NONBLOCK: a name that turned into a FIFO after the search must not hang.
    int fd = file_system.open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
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
    ssize_t n;
    do n = file_system.read(handle, to, count);
    while (n < 0 && errno == EINTR);
    if (n < 0) return dos_error(errno);
    *got = unsigned(n);
    return 0;
}

void file_close(int handle) { ::close(handle); }
