#include "run_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
void drain(int fd, std::string &into)
{
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) into.append(chunk, size_t(n));
}
}  // namespace

run_result run_tamrix(const std::vector<std::string> &args, const std::string &cwd)
{
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {-1, "", "pipe failed"};
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        if (::chdir(cwd.c_str()) != 0) ::_exit(126);
        std::vector<char *> argv{const_cast<char *>(TAMRIX_BINARY)};
        for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TAMRIX_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    run_result r{-1, "", ""};
    drain(out[0], r.out);  // the viewer writes little; stderr cannot fill up first
    drain(err[0], r.err);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}
