// Start-up: the arguments checked, the file list built, the first file loaded,
// the frame drawn and the first page shown.
#pragma once

void start_up(int argc, char **argv, int current_file);
// What quit does, ending with `status`; the keyboard calls it when no key can come.
[[noreturn]] void leave(int status);
