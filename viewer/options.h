// The options that may come before the file names.
#pragma once

// Reads the options at the front of argv: --help and --version answer on
// standard output and end the program with status 0, an unknown option ends it
// with one line and status 1, and "--" ends the options. Gives the index of the
// first file name.
int read_options(int argc, char **argv);
