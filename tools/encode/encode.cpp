// tamrix-encode N: reads UTF-8 text on standard input and writes it in encoding N
// (0 VIQR, 1-9 the single-byte encodings) on standard output, from the letter
// table. VIQR gets a backslash before every character that the reader would
// otherwise join to the letter before it (or, before a "dd" or "DD", before the d,
// D or hyphen that would take its first d), so the text reads back unchanged.

#include "encodings/letters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What the VIQR reader would do with the next byte after what was written.
enum class joins { nothing, vowel, modified, d_small, d_capital, hyphen };

joins state = joins::nothing;
uchar vowel = 0;  // the base letter when state is vowel
std::string out;  // everything written so far; a later letter may escape its last byte

bool is_vowel(int c) { return c && std::strchr("aeiouyAEIOUY", c); }
bool is_tone(int c) { return c && std::strchr("'`?~.", c); }

bool takes_modifier(int base, int c)
{
    if (c == '^') return std::strchr("aeoAEO", base) != nullptr;
    if (c == '(' || c == '<') return base == 'a' || base == 'A';
    if (c == '+' || c == '*') return std::strchr("ouOU", base) != nullptr;
    return false;
}

bool would_join(int c)
{
    switch (state) {
    case joins::vowel: return is_tone(c) || takes_modifier(vowel, c);
    case joins::modified: return is_tone(c);
    case joins::d_small: return c == 'd' || c == '-';
    case joins::d_capital: return c == 'D' || c == '-';
    case joins::hyphen: return c == 'd' || c == 'D';
    default: return false;
    }
}

void put_viqr_ascii(int c)
{
    if (c == '\\' || would_join(c)) {
        out += '\\';
        out += char(c);
        state = joins::nothing;
        return;
    }
    out += char(c);
    vowel = uchar(c);
    state = is_vowel(c) ? joins::vowel : c == 'd' ? joins::d_small : c == 'D' ? joins::d_capital
          : c == '-' ? joins::hyphen : joins::nothing;
}

void put_viqr_letter(int i)
{
    const char *m = viet_net[i];
    // A d, D or hyphen just written would take the first d of "dd" or "DD"; the
    // escape goes before that byte instead, since the mnemonic must stay whole.
    if (would_join(m[0])) out.insert(out.size() - 1, 1, '\\');
    out += m;
    size_t n = std::strlen(m);
    // A modified vowel without a tone would still take one.
    state = (n == 2 && !is_tone(m[1]) && m[0] != 'd' && m[0] != 'D') ? joins::modified : joins::nothing;
}

int letter_of(char32_t c)
{
    for (int i = 0; i < num_letters; ++i)
        if (letter_chars[i] == c) return i;
    return -1;
}

// Next UTF-8 character of standard input, or -1 at its end; bad bytes end the run.
long next_char()
{
    int b = std::getchar();
    if (b == EOF) return -1;
    if (b < 0x80) return b;
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    long c = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (int i = 0; i < extra; ++i) {
        int k = std::getchar();
        if (k == EOF || (k & 0xC0) != 0x80) extra = -1;
        c = c << 6 | (k & 0x3F);
    }
    if (extra < 0) {
        std::fprintf(stderr, "tamrix-encode: input is not UTF-8\n");
        std::exit(1);
    }
    return c;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || std::strlen(argv[1]) != 1 || argv[1][0] < '0' || argv[1][0] > '9') {
        std::fprintf(stderr, "usage: tamrix-encode N < utf8-text > encoded-text (N: 0-9)\n");
        return 2;
    }
    int encoding = argv[1][0] - '0';
    for (long c; (c = next_char()) >= 0;) {
        int i = c < 0x80 ? -1 : letter_of(char32_t(c));
        if (c >= 0x80 && i < 0) {
            std::fprintf(stderr, "tamrix-encode: U+%04lX is no Vietnamese letter\n", c);
            return 1;
        }
        if (encoding == 0)
            i < 0 ? put_viqr_ascii(int(c)) : put_viqr_letter(i);
        else
            out += char(i < 0 ? int(c) : mapping[encoding - 1][i]);
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
