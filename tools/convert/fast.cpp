// The fast conversions: a table of UTF-8 sequences indexed by byte, runs of
// ASCII copied eight bytes at a time, and the reverse for UTF-8 to one byte.
// Anything out of the ordinary (a byte that is no character, a combining
// mark, a character the target lacks) sends the piece to the general path.

#include "fast.h"

#include "encodings/byte_chars.h"
#include "encodings/byte_writer.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr std::uint64_t high_bits = 0x8080808080808080ull;

constexpr std::uint64_t spaces = 0x2020202020202020ull;

// Whether the eight bytes are all printable ASCII or DEL (no control among them).
bool all_printable(std::uint64_t word) { return ((word | ((word - spaces) & ~word)) & high_bits) == 0; }

struct utf8_code {
    std::uint32_t bytes;  // the sequence, first byte lowest
    std::uint32_t length; // 0 where the byte needs the general path
};
struct utf8_table {
    std::array<utf8_code, 256> code;
    bool printable_plain;  // every printable ASCII byte stands for itself
};

bool is_mark(char32_t c) { return combining_modifier(c) != 0 || combining_tone(c) != 0; }

utf8_table make_utf8_table(const encoding_info &from)
{
    utf8_table t{};
    const char32_t *chars = byte_chars(from);
    t.printable_plain = true;
    for (int b = 0; b < 256; ++b) {
        if (b >= 0x20 && b < 0x80 && chars[b] != char32_t(b))
            t.printable_plain = false;
        if (is_unread_byte(chars[b]) || is_mark(chars[b]))
            continue;
        std::string s;
        append_utf8(s, chars[b]);
        std::memcpy(&t.code[b].bytes, s.data(), s.size());
        t.code[b].length = std::uint32_t(s.size());
    }
    return t;
}

const utf8_table &utf8_table_of(const encoding_info &from)
{
    static const auto tables = [] {
        std::array<utf8_table, num_encodings> made{};
        for (std::size_t i = 0; i < all_encodings().size(); ++i)
            made[i] = make_utf8_table(all_encodings()[i]);
        return made;
    }();
    return tables[std::size_t(&from - all_encodings().data())];
}

bool is_byte_form(const encoding_info &e)
{
    return e.form == encoding_form::letter_row || e.form == encoding_form::upper_table;
}

// One byte an input character to UTF-8.
bool bytes_to_utf8(const encoding_info &from, const uchar *in, std::size_t n, std::string *out)
{
    const utf8_table &t = utf8_table_of(from);
    out->resize(n * 3 + 8);
    char *o = out->data();
    std::size_t i = 0;
    while (i < n) {
        if (t.printable_plain && i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            if (all_printable(word)) {
                std::memcpy(o, &word, 8);
                o += 8, i += 8;
                continue;
            }
        }
        const utf8_code c = t.code[in[i++]];
        if (c.length == 0)
            return false;
        std::memcpy(o, &c.bytes, 4);
        o += c.length;
    }
    out->resize(std::size_t(o - out->data()));
    return true;
}

// UTF-8 to one byte a character, the target's plain codes only.
bool utf8_to_bytes(const encoding_info &to, const uchar *in, std::size_t n, std::string *out)
{
    const byte_writer &w = writer_of(to);
    out->resize(n);
    char *o = out->data();
    for (std::size_t i = 0; i < n;) {
        char32_t c = in[i];
        const int k = c < 0x80 ? 1 : utf8_decode(in + i, n - i, &c);
        const code_bytes &code = k > 0 ? w.of(c) : w.ascii[0x7F];
        if (k == 0 || code.length != 1 || code.folded || (i + std::size_t(k) < n && in[i + std::size_t(k)] >= 0xCC && in[i + std::size_t(k)] <= 0xCD))
            return false;
        *o++ = char(code.bytes[0]);
        i += std::size_t(k);
    }
    out->resize(std::size_t(o - out->data()));
    return true;
}
}  // namespace

bool convert_fast(const encoding_info &from, const encoding_info &to, const uchar *in, std::size_t n,
                  piece_result *r)
{
    bool done = false;
    if (is_byte_form(from) && to.form == encoding_form::utf8)
        done = bytes_to_utf8(from, in, n, &r->out);
    else if (from.form == encoding_form::utf8 && is_byte_form(to))
        done = utf8_to_bytes(to, in, n, &r->out);
    if (!done) {
        r->out.clear();
        return false;
    }
    r->lines = long(std::count(in, in + n, '\n'));
    r->end.emplace(to);
    return true;
}
