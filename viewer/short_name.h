// File names fitted to the few columns the title bar and the messages give them,
// so that a cut name shows that it was cut.
#pragma once

#include <string>

// The part of a list entry after its last '/', or the whole entry.
const char *name_part(const char *entry);
// `name` (display-set bytes) as a field of `width` columns shows it: as it is
// when it fits, else its head, '~' and, where that leaves a head of at least
// half the field, its extension: "6-vnu-windows.txt" in 12 is "6-vnu-w~.txt".
std::string short_name(const std::string &name, int width);
