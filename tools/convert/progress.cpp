// The progress line, redrawn at most four times a second over itself.

#include "progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr auto quiet_for = std::chrono::seconds(1);            // no line for shorter work
constexpr auto redraw_every = std::chrono::milliseconds(250);  // at most this often
constexpr double mib = 1024.0 * 1024.0;

bool on_terminal = false;       // standard error is a terminal
std::string file;               // the file being converted
std::int64_t file_size = -1;    // its size, or -1
std::uint64_t done = 0;         // bytes of it done
clock_type::time_point began;   // when it began
clock_type::time_point drawn;   // when the line was last drawn
std::size_t shown_width = 0;    // columns the line takes, 0 while none is shown

void draw(clock_type::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - began).count();
    char line[512];
    int n = file_size >= 0 ? std::snprintf(line, sizeof line, "tamrix-convert: %s: %.0f of %.0f MiB (%.0f %%), %.0f MiB/s",
                                           file.c_str(), double(done) / mib, double(file_size) / mib,
                                           file_size > 0 ? 100.0 * double(done) / double(file_size) : 100.0,
                                           double(done) / mib / seconds)
                           : std::snprintf(line, sizeof line, "tamrix-convert: %s: %.0f MiB, %.0f MiB/s", file.c_str(),
                                           double(done) / mib, double(done) / mib / seconds);
    const std::size_t width = n < 0 ? 0 : std::size_t(n) < sizeof line ? std::size_t(n) : sizeof line - 1;
    // Blanks over what a longer line before left.
    std::fprintf(stderr, "\r%s%*s", line, int(shown_width > width ? shown_width - width : 0), "");
    shown_width = width;
    drawn = now;
}

}  // namespace

void progress_begin(const char *name, std::int64_t size)
{
    on_terminal = isatty(STDERR_FILENO) != 0;
    file = name;
    file_size = size;
    done = 0;
    began = drawn = clock_type::now();
}

void progress_done(std::uint64_t bytes)
{
    done += bytes;
    if (!on_terminal) return;
    const auto now = clock_type::now();
    if (now - began >= quiet_for && (shown_width == 0 || now - drawn >= redraw_every)) draw(now);
}

void progress_end()
{
    if (shown_width > 0) std::fprintf(stderr, "\r%*s\r", int(shown_width), "");
    shown_width = 0;
}
