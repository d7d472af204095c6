// Key scripts as text: "F2 4 PgDn" names the keys a session presses, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The names parse_keys takes, for the usage text.
extern const char key_names_help[];

// The PC key words of the names in `script`, separated by blanks: every key the
// viewer reads (see key_names_help). Esc followed by a digit stands for a
// function key, as the viewer takes it from a terminal: Esc 1 is F1, Esc 0 F10.
// False, with the unknown name in *bad, when a name is none of these.
bool parse_keys(const std::string &script, std::vector<std::uint16_t> *words, std::string *bad);
