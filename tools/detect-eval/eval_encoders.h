// The evaluation's writers: Unicode text into each of the encodings the detector
// names, so that the evaluation can make its own test files from plain text.
#pragma once

#include <string>
#include <string_view>

// Writes s in the named encoding; false when it has a character that the
// encoding cannot hold or that would not read back as itself.
bool encode_text(std::string_view encoding, std::u32string_view s, std::string &out);
