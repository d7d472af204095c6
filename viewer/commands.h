// The command loop, and the way out.
#pragma once

// Reads keys for ever and hands each command key to its operation.
[[noreturn]] void command_loop(int *current_file);
// Restores the font, releases all memory, clears row 25 and ends with status 0.
[[noreturn]] void quit();
