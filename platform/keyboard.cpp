// bioskey() over the host's key source.

#include "platform/conio.h"
#include "platform/host.h"
#include "platform/keyboard.h"

namespace {
void (*end_handler)(int) = nullptr;
}

void set_end_handler(void (*handler)(int status)) { end_handler = handler; }

int bioskey(int cmd)
{
    if (cmd == 1) {
        host_present();
        return host_key_waiting() ? 1 : 0;
    }
    host_present();
    int word = host_wait_key();
    if (word >= 0) return word;
    if (end_handler) end_handler(-word);
    host_exit(-word);
}
