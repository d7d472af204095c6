// Each character's part in a word (a letter with its symbol, tone and case; a
// combining mark; a foreign letter; a separator; a bad byte), and the pass that
// cuts a reading into words and asks the syllable rules about each one.

#include "encodings/language.h"

#include "encodings/common_syllables.h"
#include "encodings/letter_table.h"
#include "encodings/mnemonic.h"
#include "encodings/syllable.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <vector>
#include <string_view>

namespace {

enum char_kind : std::uint8_t {
    kind_separator,  // space, digits, punctuation: ends a word, counts for nothing
    kind_letter,     // a letter a Vietnamese syllable may have
    kind_tone,       // a combining tone mark
    kind_modifier,   // a combining circumflex, breve or horn
    kind_foreign,    // a letter no Vietnamese word has, or an undecodable byte
    kind_bad,        // a control byte or a symbol that Vietnamese text does not use
};

// One entry of the character table.
struct alignas(8) char_class {  // read in one load
    char_kind kind = kind_bad;
    viet_symbol symbol = sym_none;
    std::uint8_t tone = 0;      // the tone of a letter or a tone mark; 1-3 the modifier of a mark
    bool upper = false;
    bool marked = false;        // not plain ASCII
    std::uint16_t key = 0;      // of a letter, its part of a word's key (key_bits)
};

constexpr char32_t table_end = 0x2000;  // the table covers U+0000 to U+1FFF

constexpr viet_symbol base_symbol(char c)
{
    constexpr std::string_view bases = "aeiouybcdghklmnpqrstvx";
    constexpr viet_symbol symbols[] = {sym_a, sym_e, sym_i, sym_o, sym_u, sym_y, sym_b, sym_c,
                                       sym_d, sym_g, sym_h, sym_k, sym_l, sym_m, sym_n, sym_p,
                                       sym_q, sym_r, sym_s, sym_t, sym_v, sym_x};
    std::size_t at = bases.find(c);
    return at == bases.npos ? sym_foreign : symbols[at];
}

// The vowel with modifier m (1 ^, 2 (, 3 +), or sym_none where it takes none.
constexpr viet_symbol modified(viet_symbol v, int m)
{
    switch (v) {
    case sym_a: return m == 1 ? sym_a_circumflex : m == 2 ? sym_a_breve : sym_none;
    case sym_e: return m == 1 ? sym_e_circumflex : sym_none;
    case sym_o: return m == 1 ? sym_o_circumflex : m == 3 ? sym_o_horn : sym_none;
    case sym_u: return m == 3 ? sym_u_horn : sym_none;
    default: return sym_none;
    }
}

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

constexpr void add_ascii_letters(std::array<char_class, table_end> &t)
{
    for (char c = 'a'; c <= 'z'; ++c) {
        t[c] = {kind_letter, base_symbol(c), 0, false, false};
        t[c - 32] = {kind_letter, base_symbol(c), 0, true, false};
    }
}

// The 134 letters, from their mnemonics: base, modifier, tone.
constexpr void add_vietnamese_letters(std::array<char_class, table_end> &t)
{
    for (const letter_row &row : letter_table) {
        const char *m = row.viqr;
        bool upper = m[0] >= 'A' && m[0] <= 'Z';
        if (lower(m[0]) == 'd') {
            t[row.letter] = {kind_letter, sym_d_stroke, 0, upper, true};
            continue;
        }
        viet_symbol s = base_symbol(lower(m[0]));
        int k = 1, mod = modifier_number(uchar(m[k]));
        if (mod != 0)
            s = modified(s, mod), ++k;
        t[row.letter] = {kind_letter, s, uchar(tone_number(uchar(m[k]))), upper, true};
    }
}

constexpr void set_range(std::array<char_class, table_end> &t, char32_t from, char32_t to, char_kind k)
{
    for (char32_t c = from; c <= to; ++c)
        t[c] = {k};
}

// Controls and stray symbols are bad; ASCII punctuation, digits, white space and
// the punctuation of printed text separate words; letters of other scripts and
// Latin letters with other accents are foreign.
constexpr void add_others(std::array<char_class, table_end> &t)
{
    set_range(t, 0x20, 0x7E, kind_separator);
    for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U'\x1a'})
        t[c] = {kind_separator};
    set_range(t, 0xC0, 0x24F, kind_foreign);
    set_range(t, 0x250, table_end - 1, kind_foreign);
    for (char32_t c : {U'\u00A0', U'¡', U'¢', U'£', U'¤', U'¥', U'§', U'©', U'«', U'\u00AD', U'®',
                       U'°', U'±', U'¶', U'·', U'»', U'¿', U'×', U'÷'})
        t[c] = {kind_separator};
    for (char32_t c : {U'\u0301', U'\u0300', U'\u0309', U'\u0303', U'\u0323'})
        t[c] = {kind_tone};
    t[0x0341] = t[0x0301];
    t[0x0340] = t[0x0300];
    t[0x0341].tone = 1, t[0x0340].tone = 2;
    t[0x0301].tone = 1, t[0x0300].tone = 2, t[0x0309].tone = 3, t[0x0303].tone = 4, t[0x0323].tone = 5;
    t[0x0302] = {kind_modifier, sym_none, 1};
    t[0x0306] = {kind_modifier, sym_none, 2};
    t[0x031B] = {kind_modifier, sym_none, 3};
}

// A letter's part of a word's key (see judged): symbol, tone and case, 9 bits.
constexpr std::uint16_t key_bits(const syllable_letter &l)
{
    return std::uint16_t(unsigned(l.symbol) << 4 | unsigned(l.tone) << 1 | unsigned(l.upper));
}

constexpr std::array<char_class, table_end> make_char_table()
{
    std::array<char_class, table_end> t{};
    add_others(t);
    add_ascii_letters(t);
    add_vietnamese_letters(t);
    for (char_class &k : t)
        k.key = k.kind == kind_letter ? key_bits({k.symbol, k.tone, k.upper}) : 0;
    return t;
}

constexpr std::array<char_class, table_end> char_table = make_char_table();

// Characters above the table: printed punctuation, currency and letter-like
// signs separate; arrows, box drawing and private use are bad; the rest (other
// scripts, the replacement character, the codec's marks for bytes it could not
// read, which lie above U+10FFFF) is foreign.
constexpr char_class separator_class{kind_separator}, bad_class{kind_bad}, foreign_class{kind_foreign};

const char_class &class_above(char32_t c)
{
    if ((c >= 0x2000 && c <= 0x20CF) || (c >= 0x2100 && c <= 0x214F) || c == 0xFEFF)
        return separator_class;
    if ((c >= 0x2150 && c <= 0x2FFF) || (c >= 0xE000 && c <= 0xF8FF))
        return bad_class;
    return foreign_class;
}

const char_class &class_of(char32_t c) { return c < table_end ? char_table[c] : class_above(c); }

constexpr int max_word = 32;  // letters kept of a word; longer ones are no syllable

// A syllable as one number: symbol and tone of each small letter, 8 bits each.
std::uint64_t syllable_key(const syllable_letter *w, int n)
{
    std::uint64_t key = 0;
    for (int i = 0; i < n; ++i)
        key = key << 8 | std::uint64_t(w[i].symbol) << 3 | w[i].tone;
    return key;
}

std::vector<std::uint64_t> make_common_keys()
{
    std::vector<std::uint64_t> keys;
    for (std::string_view s : common_syllables) {
        syllable_letter w[max_syllable_letters];
        int n = 0;
        for (std::size_t at = 0; at < s.size() && n < max_syllable_letters;) {
            char32_t c = 0;
            int length = utf8_decode(s.data() + at, s.size() - at, &c);
            at += std::size_t(length > 0 ? length : 1);
            const char_class k = class_of(c);
            w[n++] = {k.symbol, k.tone, false};
        }
        keys.push_back(syllable_key(w, n));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

const std::vector<std::uint64_t> common_keys = make_common_keys();  // common_syllables, sorted

bool is_common(const syllable_letter *w, int n)
{
    return std::binary_search(common_keys.begin(), common_keys.end(), syllable_key(w, n));
}

// The word being read, and what came before it.
struct word_state {
    // Room for max_word letters, apart from the rest, which then stays in registers.
    syllable_letter *letters;
    std::uint64_t key = 0;    // the letters as the word cache knows them (see judged), while 7 or fewer
    int length = 0;
    bool marked = false;      // has a letter or a mark beyond ASCII
    bool broken = false;      // has a foreign letter or a mark that fits no letter
    bool after_lower = false; // the word before was in small letters, with only spaces since
};

// A capital after a word in small letters, with no punctuation between, starts
// no sentence: a name can, but a capital that a wrong encoding made seldom is one.
bool odd_capital(const word_state &w) { return w.after_lower && w.letters[0].upper; }

// A marked vowel standing alone is a syllable, but only a few are words (ở, ý, à);
// the others are what a wrong encoding makes of quotation marks and the like,
// so they count for nothing.
void score_syllable(const word_state &w, bool common, reading_score &r)
{
    if (!w.marked) {
        r.plain += w.length;
        return;
    }
    if (w.length == 1 && !common) {
        r.other += 1;
        return;
    }
    r.marked += w.length, ++r.marked_words;
    if (common)
        r.common += w.length;
    if (odd_capital(w))
        r.odd_case += w.length;
}

// A word's answer is kept under its letters, tones and capitals, 9 bits a
// letter, at the slot its hash names.
static_assert(word_cache::slots == std::size_t(1) << 14);

[[gnu::noinline]] word_cache::answer judge(const syllable_letter *w, int n, std::uint64_t key)
{
    const bool syllable = is_syllable(w, n);
    return {key, syllable, syllable && is_common(w, n)};
}

// The answer for the word w, whose key the letters built as they came.
word_cache::answer judged(const word_state &w, word_cache &words)
{
    if (w.length > 7)
        return judge(w.letters, w.length, 0);
    word_cache::answer &slot = words.slot((w.key * 0x9E3779B97F4A7C15ull) >> 50);
    if (slot.key != w.key)
        slot = judge(w.letters, w.length, w.key);
    return slot;
}

// Scores the word read, if any, and starts the next; inline, so that the
// word's state stays in registers in score_reading's loop.
[[gnu::always_inline]] inline void end_word(word_state &w, reading_score &r, word_cache &words)
{
    if (w.length == 0 && !w.broken)
        return;
    ++r.words;
    if (w.broken)
        r.bad += w.length + 1;
    else if (w.length > max_syllable_letters)
        (w.marked ? r.bad : r.other) += w.length;
    else if (const word_cache::answer v = judged(w, words); v.syllable)
        score_syllable(w, v.common, r);
    else
        (w.marked && w.length > 1 ? r.bad : r.other) += w.length;  // a letter alone (â, đ) may be a list's
    w.after_lower = !w.broken && w.length <= max_word && !w.letters[0].upper;
    w.length = 0, w.key = 0, w.marked = w.broken = false;
}

void add_letter(word_state &w, const char_class &k)
{
    if (w.length < max_word)
        w.letters[w.length] = {k.symbol, k.tone, k.upper};
    w.key = w.key << 9 | k.key;
    ++w.length;
    w.marked |= k.marked;
}

// A combining mark belongs to the letter before it.
void add_mark(word_state &w, const char_class &k)
{
    w.marked = true;
    if (w.length == 0 || w.length > max_word) {
        w.broken = true;
        return;
    }
    syllable_letter &last = w.letters[w.length - 1];
    if (k.kind == kind_tone) {
        w.broken |= last.tone != 0;
        last.tone = k.tone;
    } else {
        viet_symbol s = modified(last.symbol, k.tone);
        w.broken |= s == sym_none;
        last.symbol = s;
    }
    if (!w.broken)  // a broken word's key is never asked for, and its letters may have gaps (foreign ones)
        w.key = (w.key & ~std::uint64_t(0x1FF)) | key_bits(last);
}

}  // namespace

reading_score &reading_score::operator+=(const reading_score &o)
{
    marked += o.marked, plain += o.plain, other += o.other, bad += o.bad;
    common += o.common, odd_case += o.odd_case, undecoded += o.undecoded;
    words += o.words, marked_words += o.marked_words;
    return *this;
}

bool reading_score::is_vietnamese() const
{
    return marked_words >= 2 && 2 * bad <= marked;
}

bool spells_syllable(const char32_t *s, std::size_t n)
{
    syllable_letter letters[max_word];
    word_state w{letters};
    for (std::size_t i = 0; i < n && w.length <= max_syllable_letters; ++i) {
        const char_class &k = class_of(s[i]);
        if (k.kind == kind_letter)
            add_letter(w, k);
        else if (k.kind == kind_tone || k.kind == kind_modifier)
            add_mark(w, k);
        else
            return false;
    }
    return !w.broken && w.length <= max_syllable_letters && is_syllable(w.letters, w.length);
}

reading_score score_reading(const char32_t *s, std::size_t n)
{
    word_cache words;
    return score_reading(s, n, words);
}

reading_score score_reading(const char32_t *s, std::size_t n, word_cache &words)
{
    reading_score r;
    syllable_letter letters[max_word];
    word_state w{letters};
    for (std::size_t i = 0; i < n; ++i) {
        const char_class &k = class_of(s[i]);
        // Tested in the order they come most often.
        if (k.kind == kind_letter) {
            add_letter(w, k);
        } else if (k.kind == kind_separator) {
            end_word(w, r, words);
            w.after_lower &= s[i] == ' ';
        } else if (k.kind == kind_tone || k.kind == kind_modifier) {
            add_mark(w, k);
        } else if (k.kind == kind_foreign) {
            w.broken = true, w.marked = true, ++w.length;
            r.undecoded += s[i] > 0x10FFFF || s[i] == 0xFFFD;
        } else {
            end_word(w, r, words), ++r.bad, w.after_lower = false;
        }
    }
    end_word(w, r, words);
    return r;
}
