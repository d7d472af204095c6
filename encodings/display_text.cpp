// Names from outside the program (file names) turned into display-set bytes.

#include "encodings/display_text.h"

#include "encodings/letters.h"
#include "platform/utf8.h"

#include <cstring>

namespace {
constexpr char unshowable = '?';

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
        // The terminator ends a character cut short, as any other byte would.
        int length = *s >= 0x80 ? utf8_decode(s, strnlen(reinterpret_cast<const char *>(s), 4), &c) : 0;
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
