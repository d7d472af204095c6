// Byte-to-character tables for the one-byte forms, made once at start-up.

#include "encodings/byte_chars.h"

#include "encodings/letters.h"

#include <array>

namespace {
using char_table = std::array<char32_t, 256>;

char_table from_row(int row)
{
    char_table t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b < 0x80 ? char32_t(b) : unread_byte + char32_t(b);
    // Backwards, so that where two letters share a code the first one stays.
    for (int i = num_letters - 1; i >= 0; --i)
        t[mapping[row][i]] = letter_chars[i];
    return t;
}

char_table from_upper(const upper_half &upper)
{
    char_table t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b < 0x80 ? char32_t(b) : upper[b - 0x80] ? upper[b - 0x80] : unread_byte + char32_t(b);
    return t;
}

char_table vni_table()
{
    char_table t = from_upper(cp1252_upper);
    for (const vni_mark &m : vni_marks) {
        t[m.small] = unread_byte + m.small;
        t[m.capital] = unread_byte + m.capital;
    }
    for (const vni_letter &l : vni_letters)
        t[l.code] = l.letter;
    return t;
}

char_table table_of(const encoding_info &e)
{
    switch (e.form) {
    case encoding_form::letter_row: return from_row(e.row);
    case encoding_form::upper_table: return from_upper(*e.upper);
    case encoding_form::vni_pairs: return vni_table();
    default: return from_upper(upper_half{});
    }
}

// Made on first use, so that other files' start-up code may already ask.
const std::array<char_table, num_encodings> &all_tables()
{
    static const auto tables = [] {
        std::array<char_table, num_encodings> made{};
        for (std::size_t i = 0; i < all_encodings().size(); ++i)
            made[i] = table_of(all_encodings()[i]);
        return made;
    }();
    return tables;
}

const auto mark_index = [] {
    std::array<signed char, 256> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(vni_marks); ++i)
        index[vni_marks[i].small] = index[vni_marks[i].capital] = static_cast<signed char>(i);
    return index;
}();
}  // namespace

const char32_t *byte_chars(const encoding_info &e) { return all_tables()[std::size_t(&e - all_encodings().data())].data(); }

const vni_mark *vni_mark_of(uchar b) { return mark_index[b] < 0 ? nullptr : &vni_marks[mark_index[b]]; }

bool is_vni_base(uchar b)
{
    return (b < 0x80 && parts_of(b).vowel >= 0) || b == 0xF4 || b == 0xD4 || b == 0xF6 || b == 0xD6;
}
