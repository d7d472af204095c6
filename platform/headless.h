// The host used by tests: no terminal, keys from a script, and an exit that
// throws instead of ending the process, so a test can look at what was left.
#pragma once

#include <cstdint>
#include <initializer_list>

struct program_exit {
    int status;
};

// Appends key words to the script. When the script runs out, the keyboard
// reports that the terminal went away.
void headless_keys(std::initializer_list<std::uint16_t> words);
int headless_keys_left();
// What the adapter check sees: a usable terminal, and whether it is big enough.
void headless_set_terminal(bool usable, bool fits);
// The script emptied, a usable 80 x 25 terminal, console and video reset.
void headless_reset();
