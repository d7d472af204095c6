// One pager run in an 80 x 25 pseudo-terminal with libvterm as the terminal: keys
// go in as the terminal would send them in its current modes, and every byte the
// pager writes is fed to the emulator, counted and time-stamped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

struct VTerm;
struct VTermScreen;

using bench_clock = std::chrono::steady_clock;

// A key as the driver names it; the emulator turns it into the bytes its
// current cursor-key and keypad modes call for.
struct key_press {
    int vterm_key = 0;       // a VTermKey, or 0 for a character
    char32_t ch = 0;         // the character when vterm_key is 0
    bool ctrl = false;
};

class pager_session {
public:
    // Starts argv[0] (a path or a name looked up in PATH) with the environment
    // changes "NAME=value"; TERM is xterm-256color.
    pager_session(const std::vector<std::string> &argv, const std::vector<std::string> &env);
    ~pager_session();
    pager_session(const pager_session &) = delete;
    pager_session &operator=(const pager_session &) = delete;

    bench_clock::time_point started() const { return started_; }
    void press(const key_press &k);
    void type(const std::string &ascii);  // each character as a key

    // Reads output until `done` holds and then nothing more has come for
    // quiet_ms. False when `done` does not hold within limit_ms.
    bool wait_for(const std::function<bool()> &done, int quiet_ms, int limit_ms);
    // Reads output until the first byte after `from_bytes` has come and then
    // nothing for quiet_ms; false when no byte comes within limit_ms.
    bool wait_quiet(std::uint64_t from_bytes, int quiet_ms, int limit_ms);

    std::uint64_t bytes() const { return bytes_; }
    bench_clock::time_point last_output() const { return last_output_; }
    std::string row(int y) const;  // 1-based; the cells as UTF-8, blanks as " "

    // CPU time the pager's main thread has used, in nanoseconds.
    std::uint64_t cpu_ns() const;
    // The same split into time in the program and time in the kernel for it, in
    // seconds, as the kernel counts them (in clock ticks: good over many keys).
    std::pair<double, double> user_and_system() const;
    // Its peak resident memory so far, in bytes.
    std::uint64_t peak_rss() const;
    bool alive();

private:
    int pump(int timeout_ms);
    static void on_output(const char *bytes, size_t len, void *self);

    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
    std::uint64_t bytes_ = 0;
    bench_clock::time_point started_, last_output_;
};
