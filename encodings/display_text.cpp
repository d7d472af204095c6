// Names from outside the program (file names) turned into display-set bytes.

#include "encodings/display_text.h"

#include "encodings/letters.h"

namespace {
constexpr char unshowable = '?';

// The length of the well-formed UTF-8 character at s (2 to 4) and its code in
// *c, or 0 when the bytes there are no such character.
int decode(const unsigned char *s, char32_t *c)
{
    const unsigned char lead = s[0];
    int extra;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (s[1] < low || s[1] > high)
        return 0;
    char32_t code = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((s[k] & 0xC0) != 0x80)  // a zero byte ends the check here too
            return 0;
        code = code << 6 | (s[k] & 0x3F);
    }
    *c = code;
    return 1 + extra;
}

char display_code(char32_t c)
{
    for (int i = 0; i < num_letters; ++i)
        if (letter_chars[i] == c)
            return static_cast<char>(mapping[display_row][i]);
    return unshowable;
}
}  // namespace

void utf8_to_display(const char *in, char *out, std::size_t out_size)
{
    if (out_size == 0)
        return;
    const auto *s = reinterpret_cast<const unsigned char *>(in);
    std::size_t n = 0;
    while (*s != 0 && n + 1 < out_size) {
        char32_t c = 0;
        int length = *s >= 0x80 ? decode(s, &c) : 0;
        if (length > 0) {
            out[n++] = display_code(c);
            s += length;
        } else {
            out[n++] = *s >= 0x20 && *s <= 0x7E ? static_cast<char>(*s) : unshowable;
            ++s;
        }
    }
    out[n] = '\0';
}
