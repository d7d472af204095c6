// Where the converted text goes: standard output, or OUTPUT written beside
// itself under a temporary name and renamed over it only when all went well.
#pragma once

#include <cstddef>
#include <string>

// Opens the output (standard output when path is null); false, reported, when
// it cannot be made.
bool output_open(const char *path);
// Writes all of data; false, reported once, when the write fails.
bool output_write(const char *data, std::size_t n);
// Ends the output: renames the temporary file over OUTPUT when keep is set and
// every write succeeded, else removes it. False, reported, when that fails.
bool output_close(bool keep);
void output_reset();
