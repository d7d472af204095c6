// bioskey() over the host's key source.

#include "platform/conio.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace {
void (*end_handler)(int) = nullptr;
}

void set_end_handler(void (*handler)(int status)) { end_handler = handler; }

namespace {
[[noreturn]] void end_program(int status)
{
    if (end_handler) end_handler(status);
    host_exit(status);
}
}  // namespace

void end_if_signalled()
{
    if (int status = ending_signal_pending()) end_program(status);
}

int bioskey(int cmd)
{
    if (cmd == 1) {
        host_present();
        return host_key_waiting() ? 1 : 0;
    }
    host_present();
    int word = host_wait_key();
    if (word >= 0) return word;
    end_program(-word);
}
