// The 134 precomposed Vietnamese letters: each one's VIQR mnemonic and its byte in
// the nine single-byte encodings, and the two lookups over them.
#pragma once

#include "platform/types.h"

constexpr int num_letters = 134;   // 0 đ, 1 Đ, 2-67 lower-case vowels, 68-133 capitals
constexpr int num_byte_rows = 9;   // row r is encoding r + 1
constexpr int display_row = 1;     // encoding 2, the display set

// The letter table's columns, each an array taken from the rows while compiling.
extern const char *const (&viet_net)[num_letters];              // VIQR mnemonic of each letter
extern const uchar (&mapping)[num_byte_rows][num_letters + 1];  // code of each letter, 0 ends a row
extern const char32_t (&letter_chars)[num_letters];             // each letter as Unicode

// The index of the letter whose mnemonic is `s`, or -1.
int search_vietnet(const char *s);
// `ch` read in encoding from + 1 and given in encoding to + 1; a byte that is no
// letter of the source passes unchanged.
uchar convert_char(uchar ch, int from, int to);
