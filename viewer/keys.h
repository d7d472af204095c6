// Reading keys: the type, and the code stored through `c`.
#pragma once

constexpr int key_esc = 0;       // Esc, code 27
constexpr int key_char = 1;      // a key with a character, code 1-255
constexpr int key_extended = 2;  // a key without one, code its scan code as a signed byte

int get_key(int *c);
void wait_for_key();
