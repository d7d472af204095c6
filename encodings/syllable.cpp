// The syllable rules as data: the initial consonants, the rhymes, and where a
// rhyme takes its tone; a word is split into initial and rhyme every way the
// initials allow, and one split that fits is enough.

#include "encodings/syllable.h"

#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace {

// Every initial consonant, and the empty one.
constexpr std::string_view initials[] = {
    "", "b", "c", "ch", "d", "đ", "g", "gh", "gi", "h", "k", "kh", "l", "m", "n", "ng",
    "ngh", "nh", "p", "ph", "qu", "r", "s", "t", "th", "tr", "v", "x",
};

// Every rhyme, without its tone, grouped by the vowel it starts with.
constexpr std::string_view rhymes[] = {
    "a", "ac", "ach", "ai", "am", "an", "ang", "anh", "ao", "ap", "at", "au", "ay",
    "ăc", "ăm", "ăn", "ăng", "ăp", "ăt",
    "âc", "âm", "ân", "âng", "âp", "ât", "âu", "ây",
    "e", "ec", "em", "en", "eng", "eo", "ep", "et",
    "ê", "êch", "êm", "ên", "ênh", "êp", "êt", "êu",
    "i", "ia", "ich", "im", "in", "inh", "ip", "it", "iu",
    "iêc", "iêm", "iên", "iêng", "iêp", "iêt", "iêu",
    "o", "oc", "oi", "om", "on", "ong", "op", "ot", "oong", "ooc",
    "oa", "oac", "oach", "oai", "oam", "oan", "oang", "oanh", "oao", "oap", "oat", "oay",
    "oăc", "oăm", "oăn", "oăng", "oăt",
    "oe", "oen", "oeo", "oet",
    "ô", "ôc", "ôi", "ôm", "ôn", "ông", "ôp", "ôt",
    "ơ", "ơi", "ơm", "ơn", "ơp", "ơt",
    "u", "ua", "uc", "ui", "um", "un", "ung", "up", "ut",
    "uân", "uâng", "uât", "uây", "uê", "uêch", "uênh", "uơ",
    "uôc", "uôi", "uôm", "uôn", "uông", "uôt",
    "uy", "uya", "uych", "uyên", "uyêt", "uyn", "uynh", "uyp", "uyt", "uyu",
    "ư", "ưa", "ưc", "ưi", "ưng", "ưt", "ưu",
    "ươc", "ươi", "ươm", "ươn", "ương", "ươp", "ươt", "ươu",
    "y", "yêm", "yên", "yêt", "yêu",
};

constexpr int max_rhyme = 4;

// The symbol of a letter of the tables above (small letters only).
viet_symbol table_symbol(char32_t c)
{
    constexpr std::u32string_view letters = U"aăâeêioôơuưybcdđghklmnpqrstvx";
    std::size_t at = letters.find(c);
    return at == letters.npos ? sym_foreign : viet_symbol(at + 1);
}

std::vector<viet_symbol> symbols_of(std::string_view s)
{
    std::vector<viet_symbol> out;
    for (std::size_t at = 0; at < s.size();) {
        char32_t c = 0;
        int length = utf8_decode(s.data() + at, s.size() - at, &c);
        at += std::size_t(length > 0 ? length : 1);
        out.push_back(table_symbol(c));
    }
    return out;
}

bool is_vowel(viet_symbol s) { return s >= sym_a && s <= sym_y; }
bool is_modified(viet_symbol s)
{
    return s == sym_a_breve || s == sym_a_circumflex || s == sym_e_circumflex ||
           s == sym_o_circumflex || s == sym_o_horn || s == sym_u_horn;
}

// The places of a rhyme that may carry its tone, one bit each: the last vowel
// with a mark of its own; else the last vowel before a final consonant; else, in
// an open rhyme, the first of two vowels (either of oa, oe, uy, which are written
// both ways) or the middle one of three.
unsigned tone_places(const std::vector<viet_symbol> &r)
{
    int vowels = 0, last_modified = -1;
    while (vowels < int(r.size()) && is_vowel(r[vowels])) {
        if (is_modified(r[vowels]))
            last_modified = vowels;
        ++vowels;
    }
    if (last_modified >= 0)
        return 1u << last_modified;
    if (vowels < int(r.size()))
        return 1u << (vowels - 1);
    if (vowels == 2) {
        bool either = (r[0] == sym_o && (r[1] == sym_a || r[1] == sym_e)) ||
                      (r[0] == sym_u && r[1] == sym_y);
        return either ? 3u : 1u;
    }
    return vowels == 3 ? 2u : 1u;
}

// A final p, t, c or ch allows only the acute and the dot below.
bool is_stopped(const std::vector<viet_symbol> &r)
{
    viet_symbol last = r.back();
    return last == sym_p || last == sym_t || last == sym_c ||
           (last == sym_h && r.size() >= 2 && r[r.size() - 2] == sym_c);
}

std::uint32_t key_of(const viet_symbol *s, int n)
{
    std::uint32_t key = 0;
    for (int i = 0; i < n; ++i)
        key = key << 5 | s[i];
    return key;
}

struct rhyme_entry {
    std::uint32_t key;
    std::uint8_t tone_places;  // bit i: the rhyme's letter i may carry the tone
    bool stopped;              // ends in p, t, c or ch
    bool operator<(const rhyme_entry &o) const { return key < o.key; }
};

struct rhyme_index {
    std::array<rhyme_entry, std::size(rhymes)> entries;
};

rhyme_index make_rhyme_index()
{
    rhyme_index index{};
    for (std::size_t i = 0; i < std::size(rhymes); ++i) {
        std::vector<viet_symbol> r = symbols_of(rhymes[i]);
        index.entries[i] = {key_of(r.data(), int(r.size())), std::uint8_t(tone_places(r)),
                            is_stopped(r)};
    }
    std::sort(index.entries.begin(), index.entries.end());
    return index;
}

const rhyme_index rhyme_table = make_rhyme_index();  // the rhymes, sorted by key

const rhyme_entry *find_rhyme(const viet_symbol *s, int n)
{
    if (n < 1 || n > max_rhyme)
        return nullptr;
    rhyme_entry probe{key_of(s, n), 0, false};
    auto it = std::lower_bound(rhyme_table.entries.begin(), rhyme_table.entries.end(), probe);
    return it != rhyme_table.entries.end() && it->key == probe.key ? &*it : nullptr;
}

bool is_front(viet_symbol s) { return s == sym_i || s == sym_e || s == sym_e_circumflex || s == sym_y; }

// k, gh and ngh come only before i, e, ê and y; c, g and ng never before e or ê,
// and c and ng not before i or y either (g before i is the initial gi).
bool initial_fits(std::string_view initial, viet_symbol first)
{
    if (initial == "k" || initial == "gh" || initial == "ngh")
        return is_front(first);
    if (initial == "c" || initial == "ng")
        return !is_front(first);
    if (initial == "g")
        return first != sym_e && first != sym_e_circumflex;
    return true;
}

// Whether the rhyme r[0..n) with tone `tone` at place `place` (-1: none) fits.
bool rhyme_fits(const viet_symbol *r, int n, int tone, int place)
{
    const rhyme_entry *e = find_rhyme(r, n);
    if (!e)
        return false;
    if (e->stopped && tone != 1 && tone != 5)
        return false;
    return tone == 0 || (place >= 0 && place < n && (e->tone_places >> place & 1));
}

struct initial_form {
    std::string_view text;
    std::array<viet_symbol, 3> symbols;
    int length;
};

std::vector<initial_form> make_initial_forms()
{
    std::vector<initial_form> forms;
    for (std::string_view s : initials) {
        std::vector<viet_symbol> v = symbols_of(s);
        initial_form f{s, {}, int(v.size())};
        std::copy(v.begin(), v.end(), f.symbols.begin());
        forms.push_back(f);
    }
    return forms;
}

const std::vector<initial_form> initial_forms = make_initial_forms();  // the initials as symbols

// by_first[s]: the initials a word starting with symbol s may have (the empty
// one for a vowel), so that a word tries only those.
using initial_list = std::vector<const initial_form *>;
std::array<initial_list, sym_foreign + 1> make_by_first()
{
    std::array<initial_list, sym_foreign + 1> by_first;
    for (const initial_form &f : initial_forms)
        for (int s = sym_a; s <= sym_foreign; ++s)
            if (f.length == 0 ? is_vowel(viet_symbol(s)) : f.symbols[0] == s)
                by_first[s].push_back(&f);
    return by_first;
}

const std::array<initial_list, sym_foreign + 1> by_first = make_by_first();  // initial_forms by first symbol

bool starts_with(const viet_symbol *s, int n, const initial_form &f)
{
    return f.length <= n && std::equal(f.symbols.begin(), f.symbols.begin() + f.length, s);
}

// After the initial gi the rhyme may have lent its i to it (giếng is gi + iêng).
bool fits_after(const initial_form &f, const viet_symbol *s, int n, int tone, int place)
{
    const viet_symbol *r = s + f.length;
    int m = n - f.length, at = place - f.length;
    if (m > 0 && initial_fits(f.text, r[0]) && rhyme_fits(r, m, tone, at))
        return true;
    if (f.text != "gi" || m < 1 || m >= max_rhyme)
        return false;
    viet_symbol lent[max_rhyme] = {sym_i};
    std::copy(r, r + m, lent + 1);
    return rhyme_fits(lent, m + 1, tone, at < 0 ? -1 : at + 1);
}

bool case_fits(const syllable_letter *w, int n)
{
    int upper = 0, plain_upper = 0, plain = 0;
    for (int i = 0; i < n; ++i) {
        upper += w[i].upper;
        bool is_plain = w[i].tone == 0 && !is_modified(w[i].symbol) && w[i].symbol != sym_d_stroke;
        plain += is_plain;
        plain_upper += is_plain && w[i].upper;
    }
    if (upper == 0 || upper == n || (upper == 1 && w[0].upper))
        return true;
    return plain_upper == plain && plain >= 1 && w[0].upper;
}

}  // namespace

bool is_syllable(const syllable_letter *w, int n)
{
    if (n < 1 || n > max_syllable_letters || !case_fits(w, n))
        return false;
    viet_symbol s[max_syllable_letters];
    int tone = 0, place = -1;
    for (int i = 0; i < n; ++i) {
        s[i] = w[i].symbol;
        if (s[i] == sym_foreign || s[i] == sym_none)
            return false;
        if (w[i].tone != 0) {
            if (tone != 0)
                return false;
            tone = w[i].tone, place = i;
        }
    }
    for (const initial_form *f : by_first[s[0]])
        if (starts_with(s, n, *f) && fits_after(*f, s, n, tone, place))
            return true;
    return false;
}
