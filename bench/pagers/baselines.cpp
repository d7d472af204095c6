// The bare operations, timed once each; the driver repeats them.

#include "baselines.h"

#include "session.h"

#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned read_request = 30720;
constexpr std::uint64_t huge_page = 2u << 20;

double seconds_since(bench_clock::time_point start)
{
    return std::chrono::duration<double>(bench_clock::now() - start).count();
}

}  // namespace

touched_buffer::touched_buffer(std::uint64_t size, bool huge)
{
    mapped_ = (size + 2 * huge_page - 1) / huge_page * huge_page;
    void *m = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("no memory for the baseline buffer");
    auto at = (reinterpret_cast<std::uintptr_t>(m) + huge_page - 1) / huge_page * huge_page;
    base_ = m;
    data_ = reinterpret_cast<unsigned char *>(at);
    madvise(m, mapped_, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    std::memset(data_, 1, size);
}

touched_buffer::~touched_buffer() { munmap(base_, mapped_); }

double bare_read_seconds(const std::string &path, unsigned char *to)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    auto start = bench_clock::now();
    std::uint64_t at = 0;
    for (ssize_t n; (n = read(fd, to + at, read_request)) > 0;) at += std::uint64_t(n);
    double s = seconds_since(start);
    close(fd);
    return s;
}

double memrchr_seconds(const unsigned char *data, std::uint64_t size)
{
    auto start = bench_clock::now();
    const void *hit = memrchr(data, '\n', size);
    double s = seconds_since(start);
    if (hit) throw std::runtime_error("the text for the memrchr pass holds a line break");
    return s;
}

double memcpy_seconds(unsigned char *to, const unsigned char *from, std::uint64_t size)
{
    auto start = bench_clock::now();
    std::memcpy(to, from, size);
    asm volatile("" : : "r"(to) : "memory");
    return seconds_since(start);
}

double recode_seconds(const std::string &path)
{
    auto start = bench_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(path.c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(126);
        execlp("recode", "recode", "VIQR..UTF-8", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    double s = seconds_since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}
