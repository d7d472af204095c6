// Writers for the evaluation, over the letter table. The VIQR writer escapes
// every character that could join the letter before it, which the reader takes
// back as it was.

#include "tools/detect-eval/eval_encoders.h"

#include "encodings/letters.h"
#include "platform/utf8.h"

#include <cstring>

namespace {

int letter_of(char32_t c)
{
    for (int i = 0; i < num_letters; ++i)
        if (letter_chars[i] == c)
            return i;
    return -1;
}

const char *const byte_names[num_byte_rows] = {
    "viscii", "ormis", "zeledit", "vni", "vnlab", "vnu-windows", "thinart-mac", "thinart-pc", "viet-toan",
};

// Whether row r gives a letter the code of the ASCII character c, which it
// then cannot write as itself.
bool taken_by_letter(int row, char32_t c)
{
    for (int i = 0; i < num_letters; ++i)
        if (mapping[row][i] == c)
            return true;
    return false;
}

bool encode_row(int row, std::u32string_view s, std::string &out)
{
    for (char32_t c : s) {
        int i = c < 0x80 ? -1 : letter_of(c);
        if ((c >= 0x80 && i < 0) || (i < 0 && taken_by_letter(row, c)))
            return false;
        out += char(i < 0 ? int(c) : mapping[row][i]);
    }
    return true;
}

// What the VIQR reader would join to the next byte: a vowel takes a modifier
// or a tone, a modified vowel a tone, d and D and the hyphen a d.
struct viqr_tail {
    char32_t base = 0;  // the vowel, d, D or hyphen written last, or 0
    bool modified = false;
};

bool would_join(const viqr_tail &t, char32_t c)
{
    if (c >= 0x80 || t.base == 0)
        return false;
    if (t.base == 'd' || t.base == 'D')
        return c == t.base || c == '-';
    if (t.base == '-')
        return c == 'd' || c == 'D';
    if (c && std::strchr("'`?~.", int(c)))
        return true;
    return !t.modified && c && std::strchr("^(+*<", int(c));
}

bool encode_viqr(std::u32string_view s, std::string &out)
{
    viqr_tail t;
    for (char32_t c : s) {
        int i = c < 0x80 ? -1 : letter_of(c);
        if (c >= 0x80 && i < 0)
            return false;
        const char *m = i >= 0 ? viet_net[i] : nullptr;
        // A d, D or hyphen just written would take the first d of a "dd": the
        // escape goes before it, since the mnemonic must stay whole.
        if (m && would_join(t, char32_t(m[0])))
            out.insert(out.size() - 1, 1, '\\');
        bool escaped = !m && (c == '\\' || would_join(t, c));
        if (escaped)
            out += '\\';
        if (m)
            out += m;
        else
            out += char(c);
        bool vowel = !m && !escaped && c && std::strchr("aeiouyAEIOUYdD-", int(c));
        std::size_t n = m ? std::strlen(m) : 0;
        bool open = m && m[0] != 'd' && m[0] != 'D' && n == 2 && !std::strchr("'`?~.", m[1]);
        t = vowel ? viqr_tail{c, false} : open ? viqr_tail{char32_t(m[0]), true} : viqr_tail{};
    }
    return true;
}

}  // namespace

bool encode_text(std::string_view encoding, std::u32string_view s, std::string &out)
{
    out.clear();
    if (encoding == "utf-8") {
        for (char32_t c : s)
            append_utf8(out, c);
        return true;
    }
    if (encoding == "viqr")
        return encode_viqr(s, out);
    for (int r = 0; r < num_byte_rows; ++r)
        if (encoding == byte_names[r])
            return encode_row(r, s, out);
    return false;
}

bool encodable_everywhere(std::u32string_view s)
{
    for (char32_t c : s)
        if (c >= 0x80 && letter_of(c) < 0)
            return false;
    return true;
}
