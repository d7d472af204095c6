// A host without a terminal, for tests and fuzzing.

#include "platform/headless.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/video.h"

#include <deque>

namespace {
std::deque<std::uint16_t> script;
bool usable = true, fits = true;
int signal_countdown = 0;  // calls of ending_signal_pending until it answers signal_status
int signal_status = 0;
}  // namespace

void headless_keys(std::initializer_list<std::uint16_t> words) { script.insert(script.end(), words); }
int headless_keys_left() { return int(script.size()); }
void headless_set_terminal(bool u, bool f) { usable = u, fits = f; }

void headless_reset()
{
    script.clear();
    usable = fits = true;
    signal_countdown = signal_status = 0;
    set_end_handler(nullptr);
    console_reset();
    video_reset();
}

bool host_is_terminal() { return usable; }
bool host_fits() { return fits; }
void host_present() {}
bool host_key_waiting() { return !script.empty(); }
void host_bell() {}

void headless_end_signal(int checks, int status) { signal_countdown = checks, signal_status = status; }

int ending_signal_pending()
{
    if (signal_countdown == 0) return 0;
    if (signal_countdown > 1) {
        --signal_countdown;
        return 0;
    }
    return signal_status;
}

int host_wait_key()
{
    if (script.empty()) return -129;  // as a hang-up: the terminal is gone
    std::uint16_t w = script.front();
    script.pop_front();
    return w;
}

void host_exit(int status) { throw program_exit{status}; }
