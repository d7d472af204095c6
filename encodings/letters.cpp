// The letter table's three arrays, derived at compile time from the letter rows,
// the checks that keep the rows honest, and the two lookups over them.

#include "encodings/letters.h"

#include "encodings/letter_table.h"
#include "encodings/mnemonic.h"

#include <array>
#include <string_view>

namespace {

// The three columns of the rows as arrays; the 0 after the last letter ends each
// row of codes.
struct letter_columns {
    const char *viet_net[num_letters];
    char32_t letter_chars[num_letters];
    uchar mapping[num_byte_rows][num_letters + 1];
};

constexpr letter_columns columns_of_rows()
{
    letter_columns t{};
    for (int i = 0; i < num_letters; ++i) {
        t.viet_net[i] = letter_table[i].viqr;
        t.letter_chars[i] = letter_table[i].letter;
        for (int r = 0; r < num_byte_rows; ++r)
            t.mapping[r][i] = letter_table[i].code[r];
    }
    return t;
}

constexpr letter_columns columns = columns_of_rows();

}  // namespace

const char *const (&viet_net)[num_letters] = columns.viet_net;
const uchar (&mapping)[num_byte_rows][num_letters + 1] = columns.mapping;
const char32_t (&letter_chars)[num_letters] = columns.letter_chars;

namespace {
constexpr int first_capital = 68;
constexpr int capital_offset = 66;
constexpr int vnu_windows_row = 5;  // rows where some capitals share a code with
constexpr int thinart_pc_row = 7;   // their lower case
static_assert(first_capital == 2 + capital_offset && first_capital + capital_offset == num_letters);

// ---- Checks on the rows -------------------------------------------------------

// The mnemonics in the order the letters must come in: đ, Đ, then for each case
// the bases a e i o u y, each with its five tones, then for each modifier it
// takes the modified vowel alone and with its five tones.
constexpr std::array<std::array<char, 4>, num_letters> letter_order()
{
    std::array<std::array<char, 4>, num_letters> order{};
    int n = 0;
    order[n++] = {'d', 'd'};
    order[n++] = {'D', 'D'};
    constexpr std::string_view takes[6] = {"^(", "^", "", "^+", "+", ""};
    for (std::string_view bases : {"aeiouy", "AEIOUY"}) {
        for (int b = 0; b < 6; ++b) {
            for (int t = 1; t < num_tones; ++t)
                order[n++] = {bases[b], tone_chars[t]};
            for (char m : takes[b]) {
                order[n++] = {bases[b], m};
                for (int t = 1; t < num_tones; ++t)
                    order[n++] = {bases[b], m, tone_chars[t]};
            }
        }
    }
    return order;
}

constexpr bool mnemonics_in_letter_order()
{
    constexpr auto order = letter_order();
    for (int i = 0; i < num_letters; ++i)
        if (std::string_view(viet_net[i]) != std::string_view(order[i].data()))
            return false;
    return true;
}
static_assert(mnemonics_in_letter_order(), "a mnemonic is out of place");

// Unicode puts each capital one code below its small letter, or 0x20 below in
// Latin-1.
constexpr char32_t capital_of(char32_t small)
{
    return small >= 0xE0 && small <= 0xFE ? small - 0x20 : small - 1;
}

constexpr bool capitals_match()
{
    if (capital_of(letter_chars[0]) != letter_chars[1])
        return false;
    for (int i = 2; i < first_capital; ++i)
        if (capital_of(letter_chars[i]) != letter_chars[i + capital_offset])
            return false;
    return true;
}
static_assert(capitals_match(), "a capital is not the capital of its small letter");

// Where a code occurs twice in a row, the pair is a small letter and its own
// capital, and only VNU/Windows and ThinArt/PC have such pairs.
constexpr bool may_share(int row, int small, int capital)
{
    return (row == vnu_windows_row || row == thinart_pc_row) && small >= 2 &&
           small < first_capital && capital == small + capital_offset;
}

constexpr int shared_codes(int row)
{
    int shared = 0;
    for (int i = 0; i < num_letters; ++i)
        for (int j = i + 1; j < num_letters; ++j)
            if (mapping[row][i] == mapping[row][j]) {
                if (!may_share(row, i, j))
                    return -1;
                ++shared;
            }
    return shared;
}

constexpr bool codes_distinct_but_pairs()
{
    for (int r = 0; r < num_byte_rows; ++r) {
        for (int i = 0; i < num_letters; ++i)
            if (mapping[r][i] == 0)
                return false;
        int expected = r == vnu_windows_row ? 50 : r == thinart_pc_row ? 34 : 0;
        if (shared_codes(r) != expected || mapping[r][num_letters] != 0)
            return false;
    }
    return true;
}
static_assert(codes_distinct_but_pairs(), "a code is zero or taken twice");

// ---- Fast lookups -------------------------------------------------------------

// converted[from][to][b]: byte b of encoding from + 1 in encoding to + 1, taken
// from the first position of b in row from (the terminator included) as the scan
// takes it, or b itself where the row has no such byte (20 KiB). One load, and no
// branch that the mix of letters and other bytes in a line could mislead.
using byte_map = std::array<uchar, 256>;
constexpr auto converted = [] {
    std::array<std::array<byte_map, num_byte_rows>, num_byte_rows> table{};
    for (int from = 0; from < num_byte_rows; ++from) {
        std::array<int, 256> first{};
        first.fill(-1);
        for (int p = num_letters; p >= 0; --p)  // backwards, so that the first one stays
            first[mapping[from][p]] = p;
        for (int to = 0; to < num_byte_rows; ++to)
            for (int b = 0; b < 256; ++b)
                table[from][to][b] = first[b] < 0 ? uchar(b) : mapping[to][first[b]];
    }
    return table;
}();
}  // namespace

uchar convert_char(uchar ch, int from, int to) { return converted[from][to][ch]; }

// A mnemonic is "dd", "DD", or a vowel, an optional modifier and an optional tone
// mark; anything else, or a combination no letter has, is no mnemonic.
int search_vietnet(const char *s)
{
    if ((s[0] == 'd' || s[0] == 'D') && s[1] == s[0] && s[2] == '\0')
        return s[0] == 'd' ? 0 : 1;
    int v = vowel_number(static_cast<uchar>(s[0]));
    if (v < 0)
        return -1;
    int k = 1;
    int m = modifier_number(static_cast<uchar>(s[k]));
    if (m != 0)
        ++k;
    int t = tone_number(static_cast<uchar>(s[k]));
    if (t != 0)
        ++k;
    if (s[k] != '\0')
        return -1;
    return vowel_letter.at[v][m][t];
}
