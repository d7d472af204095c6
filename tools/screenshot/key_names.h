// Key scripts as text: "F2 4 PgDn" names the keys a session presses, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The PC key words of the names in `script`, separated by blanks: F1-F10, Up,
// Down, PgUp, PgDn, Home, End, Ctrl-PgUp, Ctrl-PgDn, Esc, Enter, Space, or one
// printable character. False, with the unknown name in *bad, when a name is
// none of these.
bool parse_keys(const std::string &script, std::vector<std::uint16_t> *words, std::string *bad);
