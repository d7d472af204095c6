// A host for fuzzing the whole viewer: no terminal, keys from a list, and a hook
// that looks at the program's state each time it waits for a key, before the key
// is handed over. Ending the program throws, as the test host's exit does.
#pragma once

#include <cstdint>
#include <vector>

struct session_end {
    int status;
};

// Called with the number of keys handed out so far; returns nothing, and may
// abort when a property fails.
using wait_hook = void (*)(int keys_given);

// The keys for the next session, and the hook. When the keys run out, the host
// reports that the terminal went away.
void fuzz_host_start(const std::vector<std::uint16_t> &keys, wait_hook hook);
// What the adapter check sees: a usable terminal, and whether it is big enough.
void fuzz_host_set_terminal(bool usable, bool fits);
// The key that the next wait hands out, or 0 when none is left.
std::uint16_t fuzz_host_next_key();
