// PC keyboard words as bioskey(0) returns them: scan code in the high byte,
// character in the low byte (0 for keys that yield no character).
#pragma once

#include <cstdint>

namespace key {
constexpr std::uint16_t f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, f4 = 0x3E00, f5 = 0x3F00,
                        f6 = 0x4000, f7 = 0x4100, f8 = 0x4200, f9 = 0x4300, f10 = 0x4400;
constexpr std::uint16_t home = 0x4700, up = 0x4800, pgup = 0x4900, left = 0x4B00,
                        right = 0x4D00, end = 0x4F00, down = 0x5000, pgdn = 0x5100,
                        ins = 0x5200, del = 0x5300;
constexpr std::uint16_t ctrl_pgdn = 0x7600, ctrl_pgup = 0x8400;
constexpr std::uint16_t esc = 0x011B, enter = 0x1C0D, backspace = 0x0E08, tab = 0x0F09,
                        space = 0x3920;

// The word of a printable ASCII character or a Ctrl-letter (1-26), with the scan
// code of the key that types it on a US keyboard.
std::uint16_t of_char(unsigned char c);
}  // namespace key
