// TCVN3 ("ABC"), the 8-bit form of the national standard TCVN 5712:1993 that
// most Vietnamese fonts of the 1990s followed: the small letters, the seven
// capitals Ă Â Ê Ô Ơ Ư Đ, and the five tone marks on their own as combining
// characters (B0-B4). Its fonts came in pairs, and a capital with a tone was the
// small letter's code in the capital font, so the encoding itself has no such
// capitals. Entry b - 0x80 is the character of byte b, 0 where it has none.
#pragma once

#include "encodings/windows_tables.h"

// clang-format off
inline constexpr upper_half tcvn3_upper = {
    //  _0      _1      _2      _3      _4      _5      _6      _7      _8      _9      _A      _B      _C      _D      _E      _F
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,        // 8_
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,        // 9_
    0xA0,   U'Ă',   U'Â',   U'Ê',   U'Ô',   U'Ơ',   U'Ư',   U'Đ',   U'ă',   U'â',   U'ê',   U'ô',   U'ơ',   U'ư',   U'đ',   0,        // A_
    0x300,  0x309,  0x303,  0x301,  0x323,  U'à',   U'ả',   U'ã',   U'á',   U'ạ',   0,      U'ằ',   U'ẳ',   U'ẵ',   U'ắ',   0,        // B_
    0,      0,      0,      0,      0,      0,      U'ặ',   U'ầ',   U'ẩ',   U'ẫ',   U'ấ',   U'ậ',   U'è',   0,      U'ẻ',   U'ẽ',     // C_
    U'é',   U'ẹ',   U'ề',   U'ể',   U'ễ',   U'ế',   U'ệ',   U'ì',   U'ỉ',   0,      0,      0,      U'ĩ',   U'í',   U'ị',   U'ò',     // D_
    0,      U'ỏ',   U'õ',   U'ó',   U'ọ',   U'ồ',   U'ổ',   U'ỗ',   U'ố',   U'ộ',   U'ờ',   U'ở',   U'ỡ',   U'ớ',   U'ợ',   U'ù',     // E_
    0,      U'ủ',   U'ũ',   U'ú',   U'ụ',   U'ừ',   U'ử',   U'ữ',   U'ứ',   U'ự',   U'ỳ',   U'ỷ',   U'ỹ',   U'ý',   U'ỵ',   0,        // F_
};
// clang-format on
