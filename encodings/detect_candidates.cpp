// The candidate encodings and how each one reads bytes into characters: the
// single-byte ones from the letter table, VIQR through the VIQR reader, UTF-8
// through the strict decoder.

#include "encodings/detect.h"

#include "encodings/letters.h"
#include "encodings/viqr.h"
#include "platform/utf8.h"

#include <array>

namespace {

constexpr char32_t undefined = 0xFFFD;

// readings[r][b]: byte b in encoding r + 1. A capital that shares its code with
// its small letter reads as the small one; a byte above 0x7F that is no letter
// is undefined.
using byte_reading = std::array<char32_t, 256>;
const auto byte_readings = [] {
    std::array<byte_reading, num_byte_rows> t{};
    for (int r = 0; r < num_byte_rows; ++r) {
        for (int b = 0; b < 256; ++b)
            t[r][b] = b < 0x80 ? char32_t(b) : undefined;
        for (int i = num_letters - 1; i >= 0; --i)
            t[r][mapping[r][i]] = letter_chars[i];
    }
    return t;
}();

template <int Row>
void read_bytes(const uchar *p, std::size_t n, std::u32string &out)
{
    const byte_reading &t = byte_readings[Row];
    std::size_t at = out.size();
    out.resize(at + n);
    for (std::size_t i = 0; i < n; ++i)
        out[at + i] = t[p[i]];
}

// The letter each display code stands for (the display set has no shared codes).
const auto display_letters = [] {
    std::array<char32_t, 256> t{};
    t.fill(undefined);
    for (int i = 0; i < num_letters; ++i)
        t[mapping[display_row][i]] = letter_chars[i];
    return t;
}();

// A token of one byte is that byte; an escape is the byte it escapes; anything
// longer is a letter. Bytes above 0x7F are no part of VIQR.
void read_viqr(const uchar *p, std::size_t n, std::u32string &out)
{
    viqr_source(p, slong(n));
    uchar c;
    for (slong start = 0; get_token_vnt(&c) == 0; start = buf_index) {
        bool literal = buf_index - start == 1 || (buf_index - start == 2 && p[start] == '\\');
        if (!literal)
            out += display_letters[c];
        else
            out += c < 0x80 ? char32_t(c) : undefined;
    }
}

void read_utf8(const uchar *p, std::size_t n, std::u32string &out)
{
    std::size_t at = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
    while (at < n) {
        char32_t c = 0;
        int length = utf8_decode(p + at, n - at, &c);
        out += length > 0 ? c : undefined;
        at += std::size_t(length > 0 ? length : 1);
    }
}

}  // namespace

// In the order ties between different readings are settled: the encodings most
// files are in first.
const detect_candidate detect_candidates[] = {
    {"utf-8", read_utf8, false},
    {"viscii", read_bytes<0>, true},
    {"ormis", read_bytes<1>, true},
    {"vni", read_bytes<3>, true},
    {"vnlab", read_bytes<4>, true},
    {"vnu-windows", read_bytes<5>, true},
    {"thinart-pc", read_bytes<7>, true},
    {"thinart-mac", read_bytes<6>, true},
    {"viet-toan", read_bytes<8>, true},
    {"zeledit", read_bytes<2>, true},
    {"viqr", read_viqr, false},
};
const int num_detect_candidates = int(std::size(detect_candidates));
static_assert(std::size(detect_candidates) <= max_candidates);
