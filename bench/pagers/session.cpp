// The pseudo-terminal session: forkpty, the emulator on the master side, the
// child's CPU time and memory read from /proc.

#include "session.h"

#include "platform/utf8.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

namespace {

// Runs a program as the child of a pseudo-terminal and plays the terminal for it. Keys enter the
// libvterm emulator, whose output callback writes the resulting bytes to the master side; pump
// reads the child's output from there, counts it, stamps the time and feeds it to the emulator,
// whose cells row turns back into text. Output is taken in only during the wait functions, so
// between waits the screen stands still. Once ended_ is set, nothing more is read or written.
constexpr int cols = 80, rows = 25;

long ms_between(bench_clock::time_point a, bench_clock::time_point b)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}

[[noreturn]] void start_child(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    // The signal mask survives exec, so signals blocked in the driver would stay blocked in the
    // pager.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // TERM is set before the caller's changes, so an entry in env can still replace it.
    setenv("TERM", "xterm-256color", 1);
    for (const std::string &e : env) {
        size_t eq = e.find('=');
        // An entry without "=" removes that variable.
        if (eq == std::string::npos)
            unsetenv(e.c_str());
        else
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which would otherwise run or be written twice.
    _exit(127);
}

}  // namespace

pager_session::pager_session(const std::vector<std::string> &argv, const std::vector<std::string> &env)
{
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // The pager asks the terminal for its size, which must match the emulator's or the rows would
    // not line up.
    winsize ws{};
    ws.ws_col = cols;
    ws.ws_row = rows;
    // The clock starts before the fork, so start-up time includes fork and exec.
    started_ = last_output_ = bench_clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) start_child(argv, env);
    // Keeps pagers started later from inheriting this master side and holding it open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
}

pager_session::~pager_session()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
}

// Keys, and the emulator's answers to the pager's queries, go to the pager.
void pager_session::on_output(const char *bytes, size_t len, void *self)
{
    auto *s = static_cast<pager_session *>(self);
    size_t done = 0;
    // A write may take only part of the bytes, so the rest is sent again from `done`; an
    // interrupted write is retried, another failure drops what is left.
    while (!s->ended_ && done < len) {
        ssize_t n = write(s->master_, bytes + done, len - done);
        if (n > 0)
            done += size_t(n);
        else if (!(n < 0 && errno == EINTR))
            break;
    }
}

void pager_session::press(const key_press &k)
{
    auto mod = k.ctrl ? VTERM_MOD_CTRL : VTERM_MOD_NONE;
    if (k.vterm_key)
        vterm_keyboard_key(vt_, VTermKey(k.vterm_key), mod);
    else
        vterm_keyboard_unichar(vt_, uint32_t(k.ch), mod);
}

void pager_session::type(const std::string &ascii)
{
    // The cast keeps a byte above 127 from becoming a huge code point where char is signed.
    for (char c : ascii) {
        if (c == '\r')
            press({VTERM_KEY_ENTER, 0, false});
        else
            press({0, char32_t(static_cast<unsigned char>(c)), false});
    }
}

// Returns the number of bytes taken in, 0 for silence or an interrupted call, -1 once the output
// has ended.
int pager_session::pump(int timeout_ms)
{
    if (ended_) return -1;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return 0;
    char chunk[65536];
    ssize_t n = read(master_, chunk, sizeof chunk);
    // On Linux the master side reports an error, not end of file, when the child's side is closed,
    // so both count as the end.
    if (n <= 0) {
        if (n < 0 && errno == EINTR) return 0;
        ended_ = true;
        return -1;
    }
    // Stamped before the emulator parses the chunk, so its work is not charged to the pager.
    last_output_ = bench_clock::now();
    bytes_ += std::uint64_t(n);
    vterm_input_write(vt_, chunk, size_t(n));
    return int(n);
}

bool pager_session::wait_for(const std::function<bool()> &done, int quiet_ms, int limit_ms)
{
    auto start = bench_clock::now();
    while (!done()) {
        if (ms_between(start, bench_clock::now()) >= limit_ms) return false;
        // Short slices let the limit be noticed within about 20 ms even when nothing comes.
        if (pump(20) < 0) return done();
    }
    // A pager that never falls silent is cut off at the limit.
    auto settling = bench_clock::now();
    // Settling has its own limit, so a call can last about twice limit_ms. With quiet_ms 0 it only
    // drains what is already there.
    while (pump(quiet_ms) > 0 && ms_between(settling, bench_clock::now()) < limit_ms) {}
    return true;
}

bool pager_session::wait_quiet(std::uint64_t from_bytes, int quiet_ms, int limit_ms)
{
    return wait_for([&] { return bytes_ > from_bytes; }, quiet_ms, limit_ms);
}

std::string pager_session::row(int y) const
{
    std::string s;
    for (int x = 0; x < cols; ++x) {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{y - 1, x}, &c);
        if (c.width == 0) continue;  // the right half of a wide character
        // An empty cell becomes a blank, so that a row can be compared with an expected row padded
        // to 80 columns.
        if (!c.chars[0]) {
            s += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) append_utf8(s, char32_t(c.chars[i]));
    }
    return s;
}

std::uint64_t pager_session::cpu_ns() const
{
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    std::uint64_t ns = 0;
    in >> ns;
    return ns;
}

std::uint64_t pager_session::peak_rss() const
{
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            std::uint64_t kib = 0;
            fields >> kib;
            // The kernel gives the figure in units of 1024 bytes: 2048 becomes 2097152.
            return kib * 1024;
        }
    }
    return 0;
}

bool pager_session::alive()
{
    int status;
    return !ended_ && waitpid(pid_, &status, WNOHANG) == 0;
}

std::pair<double, double> pager_session::user_and_system() const
{
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string all;
    std::getline(in, all);
    // Fields 14 and 15, counted after the name in brackets, which may hold spaces.
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string field;
    double user = 0, system = 0;
    // The text after the last ")" begins with field 3, hence the start of the count. The last
    // bracket is sought because the name may hold brackets too.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) user = std::stod(field);
        if (n == 15) system = std::stod(field);
    }
    // With 100 ticks a second, 250 ticks make 2.5 seconds.
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    return {user * tick, system * tick};
}
