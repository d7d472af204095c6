// The two-byte VNI of Windows word processors: a vowel is its ASCII letter (or
// the one-byte ơ, ư) followed by one byte for its vowel mark and tone mark
// together; đ, the i's with a tone and ỵ are one byte each. Every other byte
// is the character code page 1252 gives it.
#pragma once

#include "platform/types.h"

struct vni_mark {
    uchar small, capital;  // the byte after a small letter, and after a capital
    int modifier, tone;    // as in vowel_parts
};

// clang-format off
inline constexpr vni_mark vni_marks[] = {
    // the tone marks alone: acute, grave, hook above, tilde, dot below
    {0xF9, 0xD9, 0, 1}, {0xF8, 0xD8, 0, 2}, {0xFB, 0xDB, 0, 3}, {0xF5, 0xD5, 0, 4}, {0xEF, 0xCF, 0, 5},
    // the circumflex alone, then with each tone mark
    {0xE2, 0xC2, 1, 0}, {0xE1, 0xC1, 1, 1}, {0xE0, 0xC0, 1, 2}, {0xE5, 0xC5, 1, 3}, {0xE3, 0xC3, 1, 4}, {0xE4, 0xC4, 1, 5},
    // the breve alone, then with each tone mark
    {0xEA, 0xCA, 2, 0}, {0xE9, 0xC9, 2, 1}, {0xE8, 0xC8, 2, 2}, {0xFA, 0xDA, 2, 3}, {0xFC, 0xDC, 2, 4}, {0xEB, 0xCB, 2, 5},
};

struct vni_letter {
    uchar code;
    char32_t letter;
};

inline constexpr vni_letter vni_letters[] = {
    {0xF1, U'đ'}, {0xD1, U'Đ'}, {0xF4, U'ơ'}, {0xD4, U'Ơ'}, {0xF6, U'ư'}, {0xD6, U'Ư'},
    {0xED, U'í'}, {0xCD, U'Í'}, {0xEC, U'ì'}, {0xCC, U'Ì'}, {0xE6, U'ỉ'}, {0xC6, U'Ỉ'},
    {0xF3, U'ĩ'}, {0xD3, U'Ĩ'}, {0xF2, U'ị'}, {0xD2, U'Ị'}, {0xEE, U'ỵ'}, {0xCE, U'Ỵ'},
};
// clang-format on
