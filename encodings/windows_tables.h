// The upper halves of the Windows code pages that the new encodings build on, as
// charts: entry b - 0x80 is the character of byte b, 0 where the page has none.
// Code page 1252 (Western) under the two-byte VNI of Windows word processors, and
// code page 1258 (Vietnamese), which adds the five combining tone marks.
#pragma once

#include <array>

using upper_half = std::array<char32_t, 128>;

namespace windows_detail {
// 0xA0-0xBF, alike in both pages: Latin-1's signs.
constexpr char32_t latin1_signs[32] = {
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
};

constexpr upper_half page(const char32_t (&c1)[32], const char32_t (&letters)[64])
{
    upper_half half{};
    for (int i = 0; i < 32; ++i) {
        half[i] = c1[i];
        half[32 + i] = latin1_signs[i];
    }
    for (int i = 0; i < 64; ++i)
        half[64 + i] = letters[i];
    return half;
}

// clang-format off
//                                _0      _1      _2      _3      _4      _5      _6      _7      _8      _9      _A      _B      _C      _D      _E      _F
constexpr char32_t c1_1252[32] = {U'€',   0,      U'‚',   U'ƒ',   U'„',   U'…',   U'†',   U'‡',   U'ˆ',   U'‰',   U'Š',   U'‹',   U'Œ',   0,      U'Ž',   0,       // 8_
                                  0,      U'‘',   U'’',   U'“',   U'”',   U'•',   U'–',   U'—',   U'˜',   U'™',   U'š',   U'›',   U'œ',   0,      U'ž',   U'Ÿ'};   // 9_
constexpr char32_t c1_1258[32] = {U'€',   0,      U'‚',   U'ƒ',   U'„',   U'…',   U'†',   U'‡',   U'ˆ',   U'‰',   0,      U'‹',   U'Œ',   0,      0,      0,       // 8_
                                  0,      U'‘',   U'’',   U'“',   U'”',   U'•',   U'–',   U'—',   U'˜',   U'™',   0,      U'›',   U'œ',   0,      0,      U'Ÿ'};   // 9_
constexpr char32_t letters_1252[64] = {
    U'À',   U'Á',   U'Â',   U'Ã',   U'Ä',   U'Å',   U'Æ',   U'Ç',   U'È',   U'É',   U'Ê',   U'Ë',   U'Ì',   U'Í',   U'Î',   U'Ï',      // C_
    U'Ð',   U'Ñ',   U'Ò',   U'Ó',   U'Ô',   U'Õ',   U'Ö',   U'×',   U'Ø',   U'Ù',   U'Ú',   U'Û',   U'Ü',   U'Ý',   U'Þ',   U'ß',      // D_
    U'à',   U'á',   U'â',   U'ã',   U'ä',   U'å',   U'æ',   U'ç',   U'è',   U'é',   U'ê',   U'ë',   U'ì',   U'í',   U'î',   U'ï',      // E_
    U'ð',   U'ñ',   U'ò',   U'ó',   U'ô',   U'õ',   U'ö',   U'÷',   U'ø',   U'ù',   U'ú',   U'û',   U'ü',   U'ý',   U'þ',   U'ÿ'};     // F_
// 1258 puts Ă Đ Ơ Ư and their small letters, the dong sign and the combining
// grave (CC), hook above (D2), tilde (DE), acute (EC) and dot below (F2) where
// 1252 has letters Vietnamese does not use.
constexpr char32_t letters_1258[64] = {
    U'À',   U'Á',   U'Â',   U'Ă',   U'Ä',   U'Å',   U'Æ',   U'Ç',   U'È',   U'É',   U'Ê',   U'Ë',   0x300,  U'Í',   U'Î',   U'Ï',      // C_
    U'Đ',   U'Ñ',   0x309,  U'Ó',   U'Ô',   U'Ơ',   U'Ö',   U'×',   U'Ø',   U'Ù',   U'Ú',   U'Û',   U'Ü',   U'Ư',   0x303,  U'ß',      // D_
    U'à',   U'á',   U'â',   U'ă',   U'ä',   U'å',   U'æ',   U'ç',   U'è',   U'é',   U'ê',   U'ë',   0x301,  U'í',   U'î',   U'ï',      // E_
    U'đ',   U'ñ',   0x323,  U'ó',   U'ô',   U'ơ',   U'ö',   U'÷',   U'ø',   U'ù',   U'ú',   U'û',   U'ü',   U'ư',   U'₫',   U'ÿ'};     // F_
// clang-format on
}  // namespace windows_detail

inline constexpr upper_half cp1252_upper = windows_detail::page(windows_detail::c1_1252, windows_detail::letters_1252);
inline constexpr upper_half cp1258_upper = windows_detail::page(windows_detail::c1_1258, windows_detail::letters_1258);
