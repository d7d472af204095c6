// Reading keys from the keyboard as the command loop and the dialogs want them.

#include "viewer/keys.h"

#include "platform/conio.h"

// The wait blocks inside the keyboard until a key comes; nothing spins.
int get_key(int *c)
{
    int word = bioskey(0);
    if (word & 0xFF) {
        *c = word & 0xFF;
        return *c == 27 ? key_esc : key_char;
    }
    *c = static_cast<signed char>(word >> 8);
    return key_extended;
}

void wait_for_key()
{
    int ignored;
    get_key(&ignored);
}
