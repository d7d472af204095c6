// The display set as Unicode: the character each of the 256 codes shows, laid out
// as the 16 x 16 chart of the set (row: high hex digit, column: low digit).
// Codes 0x00, 0x20 and 0xA0 are blank cells; 0x00 shows as a space.

#include "ormis/charset.h"

namespace {
constexpr char32_t nbsp = 0xA0;  // the no-break space of 0xA0, blank like 0x20
}  // namespace

const char32_t ormis_chars[256] = {
    //  _0      _1      _2      _3      _4      _5      _6      _7      _8      _9      _A      _B      _C      _D      _E      _F
    U' ',   U'☺',   U'Ạ',   U'Ậ',   U'Ặ',   U'Ẹ',   U'Ệ',   U'•',   U'◘',   U'○',   U'◙',   U'♂',   U'♀',   U'♪',   U'♫',   U'☼',     // 0_
    U'Ị',   U'Ọ',   U'Ộ',   U'Ợ',   U'Ụ',   U'Ự',   U'▬',   U'↨',   U'↑',   U'Ỵ',   U'→',   U'←',   U'Ẫ',   U'Ữ',   U'▲',   U'▼',     // 1_
    U' ',   U'!',   U'"',   U'#',   U'$',   U'%',   U'&',   U'\'',  U'(',   U')',   U'*',   U'+',   U',',   U'-',   U'.',   U'/',     // 2_
    U'0',   U'1',   U'2',   U'3',   U'4',   U'5',   U'6',   U'7',   U'8',   U'9',   U':',   U';',   U'<',   U'=',   U'>',   U'?',     // 3_
    U'@',   U'A',   U'B',   U'C',   U'D',   U'E',   U'F',   U'G',   U'H',   U'I',   U'J',   U'K',   U'L',   U'M',   U'N',   U'O',     // 4_
    U'P',   U'Q',   U'R',   U'S',   U'T',   U'U',   U'V',   U'W',   U'X',   U'Y',   U'Z',   U'[',   U'\\',  U']',   U'^',   U'_',     // 5_
    U'`',   U'a',   U'b',   U'c',   U'd',   U'e',   U'f',   U'g',   U'h',   U'i',   U'j',   U'k',   U'l',   U'm',   U'n',   U'o',     // 6_
    U'p',   U'q',   U'r',   U's',   U't',   U'u',   U'v',   U'w',   U'x',   U'y',   U'z',   U'{',   U'|',   U'}',   U'~',   U'⌂',     // 7_
    U'À',   U'Ả',   U'Ã',   U'Ấ',   U'Ầ',   U'Ẩ',   U'ọ',   U'ỗ',   U'Ă',   U'ế',   U'ề',   U'ể',   U'ệ',   U'Ắ',   U'Ằ',   U'Ẳ',     // 8_
    U'Ế',   U'‘',   U'’',   U'Ề',   U'Ể',   U'Ễ',   U'Ố',   U'Ồ',   U'Ổ',   U'Ỗ',   U'ý',   U'ỷ',   U'ỵ',   U'Ớ',   U'Ờ',   U'Ở',     // 9_
    nbsp,   U'ắ',   U'ằ',   U'ẳ',   U'ẵ',   U'ặ',   U'Ỡ',   U'ớ',   U'Ù',   U'ờ',   U'ở',   U'ỡ',   U'Ũ',   U'Ứ',   U'ợ',   U'Ừ',     // A_
    U'ổ',   U'Ử',   U'Ỳ',   U'Ỹ',   U'Í',   U'Ì',   U'ộ',   U'Ỉ',   U'Ĩ',   U'Ó',   U'ử',   U'ữ',   U'Ò',   U'Ỏ',   U'Õ',   U'ự',     // B_
    U'ầ',   U'Á',   U'Â',   U'ấ',   U'ẩ',   U'ẫ',   U'ậ',   U'đ',   U'ẻ',   U'É',   U'Ê',   U'ẹ',   U'ỉ',   U'ễ',   U'ị',   U'ỹ',     // C_
    U'Ư',   U'Ủ',   U'ồ',   U'ố',   U'Ô',   U'ỏ',   U'ơ',   U'È',   U'ừ',   U'ứ',   U'Ú',   U'ũ',   U'ư',   U'Ý',   U'Ẻ',   U'ß',     // D_
    U'à',   U'á',   U'â',   U'ã',   U'ả',   U'ạ',   U'ă',   U'ç',   U'è',   U'é',   U'ê',   U'ẽ',   U'ì',   U'í',   U'î',   U'ĩ',     // E_
    U'Ẵ',   U'Đ',   U'ò',   U'ó',   U'ô',   U'õ',   U'ö',   U'Ơ',   U'ụ',   U'ù',   U'ú',   U'ủ',   U'ü',   U'Ỷ',   U'Ẽ',   U'ỳ',     // F_
};
