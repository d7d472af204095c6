// The signs and words of a line that show mojibake (see mojibake_signs.h).

#include "encodings/mojibake_signs.h"

#include "encodings/codec.h"
#include "encodings/letter_parts.h"
#include "encodings/mojibake.h"
#include "encodings/mojibake_everyday.h"

#include <algorithm>
#include <vector>

namespace mojibake_signs {


// Signs and controls that mojibake leaves inside words: C1 controls, Latin-1's
// signs, the punctuation and box drawing of the code pages, the spacing accents
// of 1252. The quotation marks that stand for apostrophes are not among them,
// nor the no-break space (French puts it before a colon, Czech after a
// one-letter word).
static bool is_stray_sign(char32_t c)
{
    if (c < 0x80)
        return false;
    if (c == U'‘' || c == U'’' || c == U'\u00A0')
        return false;
    return (c >= 0x80 && c <= 0xBF) || c == U'×' || c == U'÷' || c == U'ˆ' || c == U'˜' || (c >= 0x2010 && c <= 0x25FF);
}


// Signs that correct text puts before a word (quotation marks, Spanish's ¿ ¡)
// and after one (quotation marks, an ellipsis, ® ™, degrees, ordinals, superscripts, units
// and currencies after numbers).
static bool opens_word(char32_t c) { return std::u32string_view(U"«»„“”‘’‚‹›¿¡").find(c) != std::u32string_view::npos; }
static bool closes_word(char32_t c) { return std::u32string_view(U"«»“”‘’›‹®™°ªº¹²³µ¢£¥€…").find(c) != std::u32string_view::npos; }

// Whether the stray sign s[i] is glued to a word the way mojibake leaves it:
// inside a word ("t«i" for tôi, "§­a" for đưa), next to a letter beyond ASCII
// with no space on the other side ("Má»¥c" for Mục), or at a word's edge
// where correct text puts no such sign ("®ét" for đột, "m«-" for mô-).
static bool glued_at(std::u32string_view s, std::size_t i)
{
    const char32_t c = s[i];
    const char32_t before = i > 0 ? s[i - 1] : U' ', after = i + 1 < s.size() ? s[i + 1] : U' ';
    const auto wordish = [](char32_t x) { return is_letter(x) || is_stray_sign(x); };
    if (wordish(before) && wordish(after) && (is_letter(before) || is_letter(after)))
        return true;
    if ((is_wide_letter(before) || is_wide_letter(after)) && before > U' ' && after > U' ')
        return true;
    if (is_letter(after) && before <= U' ' && !opens_word(c))
        return true;
    return is_letter(before) && (after == U'-' || after <= U' ') && !closes_word(c);
}

// Stray signs glued to words as mojibake leaves them: in correct text a sign
// stands between words, or after digits.
int glued_signs(std::u32string_view s)
{
    int glued = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        glued += (is_stray_sign(s[i]) && glued_at(s, i)) || (s[i] == U'\u00A0' && i > 0 && s[i - 1] == U'Ã');
    return glued;
}

// Latin-1's signs touching a letter or one another ("Th«", "®·", "[¶nh]",
// "t÷" for từ in VNU): what the one-byte encodings leave where correct text
// seldom has them, but may (German closes a quotation with «). Enough to call
// a line wrong only where the text's reading is already proven.
int touching_signs(std::u32string_view s, bool quotes)
{
    int touching = 0;
    const auto near = [](char32_t c) { return is_letter(c) || is_stray_sign(c); };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (((s[i] < 0x80 || s[i] > 0xBF) && s[i] != U'×' && s[i] != U'÷') ||
            (!quotes && (s[i] == U'«' || s[i] == U'»' || s[i] == U'\u00A0')))
            continue;
        const bool before = i > 0 && near(s[i - 1]), after = i + 1 < s.size() && near(s[i + 1]);
        // A no-break space between two letters (VNI for DOS writes á so) only
        // where the text's reading is proven: Czech puts one after a one-letter word.
        touching += s[i] == 0xA0 ? before && after : before || after;
    }
    return touching;
}

// The signs a one-byte encoding may hold as letters: 1252's punctuation at
// bytes 0x80-0x9F (by its byte less 0x80), then these ASCII ones.
constexpr std::u32string_view ascii_stand_ins = U"@[\\]^_`{|}~";

// Code page 1252's punctuation at byte b (0x80-0x9F), or 0 for a letter or a byte it leaves undefined.
static char32_t page_punctuation_at(int b)
{
    const char32_t c = (*page_info(code_page::cp1252).chars)[b - 0x80];
    return c != 0 && !is_letter(c) ? c : 0;
}

// The place of c among the signs of page_punctuation, or -1.
static int sign_place(char32_t c)
{
    constexpr std::uint64_t high = 0x78000001F8000001;  // ascii_stand_ins, by their code less 0x40
    if (c < 0x40)
        return -1;
    if (c < 0x80) {
        if ((high >> (c - 0x40) & 1) == 0)
            return -1;
        const std::size_t at = ascii_stand_ins.find(c);
        return at == std::u32string_view::npos ? -1 : 32 + int(at);
    }
    if (c < 0x2010 || c > 0x2122)
        return -1;
    static const std::array<std::int8_t, 0x2123 - 0x2010> places = [] {  // 1252's bytes less 0x80, by character
        std::array<std::int8_t, 0x2123 - 0x2010> p;
        p.fill(-1);
        for (int b = 0x80; b < 0xA0; ++b)
            if (const char32_t ch = (*page_info(code_page::cp1252).chars)[b - 0x80]; ch >= 0x2010 && ch <= 0x2122)
                p[ch - 0x2010] = std::int8_t(b - 0x80);
        return p;
    }();
    return places[c - 0x2010];
}

page_punctuation touching_punctuation(std::u32string_view s)
{
    page_punctuation p;
    // Next to a letter, or to what may be one (a sign, a no-break space, another of these signs).
    const auto near = [](char32_t c) { return is_letter(c) || (c >= 0x80 && c != U'\u00A0') || sign_place(c) >= 0; };
    const auto letter = [](char32_t c) { return is_letter(c) || c >= 0x80; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int at = sign_place(s[i]);
        if (at < 0)
            continue;
        const char32_t before = i > 0 ? s[i - 1] : U' ', after = i + 1 < s.size() ? s[i + 1] : U' ';
        // An ASCII sign must touch a letter beyond ASCII or stand inside a word ("L|i", "K`", "^ang").
        const bool touches = at < 32 ? near(before) || near(after)
                                     : (letter(before) && (letter(after) || after <= U' ')) ||
                                           (letter(after) && before <= U' ') || (before > U'~' || after > U'~');
        if (touches && p.by_sign[std::size_t(at)] < 255)
            ++p.by_sign[std::size_t(at)];
    }
    return p;
}

// For each reading, the signs of page_punctuation its one-byte encoding reads
// as something else: after a letter, the sign's byte gives more or other than
// the sign itself.
static std::vector<std::uint64_t> punctuation_masks()
{
    std::vector<std::uint64_t> masks;
    for (const mojibake_reading &r : mojibake_readings()) {
        std::uint64_t mask = 0;
        for (int at = 0; at < 32 + int(ascii_stand_ins.size()) && r.inner->form != encoding_form::utf8; ++at) {
            const char32_t c = at < 32 ? page_punctuation_at(0x80 + at) : ascii_stand_ins[std::size_t(at - 32)];
            const uchar in[2] = {'a', uchar(at < 32 ? 0x80 + at : int(c))};
            std::u32string out;
            decoder(*r.inner, false).decode(in, 2, true, &out);
            if (c != 0 && out != std::u32string{U'a', c})
                mask |= std::uint64_t(1) << at;
        }
        masks.push_back(mask);
    }
    return masks;
}

static int count_of(const page_punctuation &p, std::uint64_t mask)
{
    int n = 0;
    for (std::size_t i = 0; i < p.by_sign.size(); ++i)
        n += (mask >> i & 1) ? p.by_sign[i] : 0;
    return n;
}

static std::uint64_t mask_of_both(std::size_t a, std::size_t b)
{
    static const std::vector<std::uint64_t> masks = punctuation_masks();
    return masks[a] & masks[b];
}

int punctuation_of_readings(const page_punctuation &p, std::size_t k, int proven)
{
    return count_of(p, mask_of_both(k, proven >= 0 ? std::size_t(proven) : k));
}

int stand_ins_of_readings(const page_punctuation &p, std::size_t k, int proven)
{
    return count_of(p, mask_of_both(k, proven >= 0 ? std::size_t(proven) : k) & ~std::uint64_t(0xFFFFFFFF));
}

bool ascii_in_reading(std::u32string_view line, int reading)
{
    static const std::uint64_t any = [] {
        std::uint64_t m = 0;
        for (std::size_t k = 0; k < mojibake_readings().size(); ++k)
            m |= mask_of_both(k, k);
        return m >> 32;
    }();
    const std::uint64_t mask = reading >= 0 ? mask_of_both(std::size_t(reading), std::size_t(reading)) >> 32 : any;
    if (mask == 0 || std::none_of(line.begin(), line.end(), [](char32_t c) { return sign_place(c) >= 32; }))
        return false;
    return count_of(touching_punctuation(line), mask << 32) > 0;
}

int foreign_letters(std::u32string_view s)
{
    int n = 0;
    for (char32_t c : s)
        if (c >= 0xC0 && (c < 0x1EA0 || c > 0x1EF9))  // Vietnamese's own block holds only its letters
            n += is_wide_letter(c) && letter_index(c) < 0;
    return n;
}

// The endings a syllable cut short by the text's end may have had.
static constexpr std::u32string_view cut_endings[] = {U"n", U"ng", U"c", U"ch", U"m", U"nh", U"p", U"t", U"u", U"i", U"o", U"y"};

static bool is_word_char(char32_t c) { return is_letter(c) || (c >= 0x300 && c <= 0x36F); }

// Scores a line. A line without a line break ends the text, which may have cut
// its last word short ("Hiể" of hiểu): where that word is no syllable but one
// of cut_endings makes it one, it is scored as that syllable.
reading_score score_line(std::u32string_view line, word_cache &words, std::u32string &room)
{
    std::size_t start = line.size();
    while (start > 0 && is_word_char(line[start - 1]))
        --start;
    const std::u32string_view last = line.substr(start);
    if (!last.empty() && !spells_syllable(last.data(), last.size()))
        for (std::u32string_view ending : cut_endings) {
            room.assign(last);
            room += ending;
            if (spells_syllable(room.data(), room.size())) {
                room.assign(line);
                room += ending;
                return score_reading(room.data(), room.size(), words);
            }
        }
    return score_reading(line.data(), line.size(), words);
}

// The words of s, one after another: runs of letters and combining marks.
namespace {
struct word_walk {
    std::u32string_view s;
    std::size_t at = 0;
    bool next(std::u32string_view *word)
    {
        while (at < s.size() && !is_word_char(s[at]))
            ++at;
        const std::size_t from = at;
        while (at < s.size() && is_word_char(s[at]))
            ++at;
        *word = s.substr(from, at - from);
        return at > from;
    }
};
}  // namespace

static bool is_marked_syllable(std::u32string_view w)
{
    return std::any_of(w.begin(), w.end(), [](char32_t c) { return c >= 0x80; }) && spells_syllable(w.data(), w.size());
}

// printf's conversions glued to the word after them ("%sTác giả:", "%dngày"):
// the conversion's letter is no part of the word, and is made a space in room.
bool unglue_conversions(std::u32string_view line, std::u32string &room)
{
    constexpr std::u32string_view between = U"-+#0123456789.*lhzjqL";  // flags, width, precision, size
    constexpr std::u32string_view conversions = U"diouxXeEfgGcsp";
    bool any = false;
    for (std::size_t i = line.find(U'%'); i != std::u32string_view::npos && i + 2 < line.size();
         i = line.find(U'%', i + 1)) {
        std::size_t j = i + 1;
        while (j < line.size() && between.find(line[j]) != std::u32string_view::npos)
            ++j;
        if (j + 1 >= line.size() || conversions.find(line[j]) == std::u32string_view::npos || !is_letter(line[j + 1]))
            continue;
        if (!any)
            room.assign(line);
        any = true;
        for (std::size_t k = i + 1; k <= j; ++k)
            room[k] = U' ';
        i = j;
    }
    return any;
}

// Words run together as column heads and register fields are written
// ("sốlớn", "địachỉ"): a marked word the rules refuse that two common
// syllables make is counted as a marked syllable, not as bad letters.
// A half of such a word: a common marked syllable (a wrong reading makes rare
// ones, "lớgặc"; French's "être" through a wrong page gives "Ítre").
static bool joined_half(const char32_t *w, std::size_t n, word_cache &words)
{
    reading_score r = score_reading(w, n, words);
    credit_everyday_words(std::u32string_view(w, n), r);
    return r.marked_words == 1 && r.common > 0;
}

void credit_joined_words(std::u32string_view s, reading_score &r, word_cache &words)
{
    word_walk walk{s};
    std::u32string_view w;
    while (r.bad > 0 && walk.next(&w)) {
        const auto n = std::int64_t(w.size());
        // A marked word the rules refuse is bad whole; the language model's cache answers most words.
        if (n < 4 || n > r.bad || score_reading(w.data(), w.size(), words).bad != n)
            continue;
        for (std::size_t cut = 2; cut + 2 <= w.size(); ++cut)
            if (joined_half(w.data(), cut, words) && joined_half(w.data() + cut, w.size() - cut, words)) {
                r.bad -= n;
                r.marked += n;
                ++r.marked_words;
                break;
            }
    }
}

// A letter's small form, for a word's key.
static char32_t small_of(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 0x20 : c < 0x80 ? c : small_letter_of(c); }

// One more letter of a word's key: its letters, small, hashed.
static std::uint64_t add_to_key(std::uint64_t h, char32_t c) { return (h ^ small_of(c)) * 0x100000001B3; }

constexpr std::uint64_t empty_key = 0xCBF29CE484222325;  // the key of no letters, which no word has

// The keys of everyday_syllables, marked and not among the language model's
// common ones, in a table looked up by their low bits (an empty slot holds
// empty_key); a set small enough for the cache, built once.
namespace {
struct everyday_set {
    static constexpr std::size_t size = 2048;
    std::array<std::uint64_t, size> slots;
    everyday_set()
    {
        slots.fill(empty_key);
        word_cache cache;
        for (std::u32string_view w : everyday_syllables)
            if (std::any_of(w.begin(), w.end(), [](char32_t c) { return c >= 0x80; }) &&
                score_reading(w.data(), w.size(), cache).common == 0) {
                std::uint64_t key = empty_key;
                for (char32_t c : w)
                    key = add_to_key(key, c);
                std::size_t i = key % size;
                while (slots[i] != empty_key && slots[i] != key)
                    i = (i + 1) % size;
                slots[i] = key;
            }
    }
    bool holds(std::uint64_t key) const
    {
        for (std::size_t i = key % size;; i = (i + 1) % size)
            if (slots[i] == key || slots[i] == empty_key)
                return slots[i] == key;
    }
};
}  // namespace

void credit_everyday_words(std::u32string_view s, reading_score &r)
{
    static const everyday_set everyday;
    if (r.bad != 0 || r.marked_words == 0)
        return;
    // The words as word_walk finds them, but only those around a letter beyond
    // ASCII: ASCII's are passed over without a look at their words.
    for (std::size_t at = 0; at < s.size(); ++at) {
        if (s[at] < 0x80 || !is_word_char(s[at]))
            continue;
        std::size_t from = at;
        while (from > 0 && is_word_char(s[from - 1]))
            --from;
        while (at < s.size() && is_word_char(s[at]))
            ++at;
        if (at - from > 7)
            continue;
        std::uint64_t key = empty_key;
        for (std::size_t i = from; i < at; ++i)
            key = add_to_key(key, s[i]);
        if (everyday.holds(key))
            r.common += std::int64_t(at - from);
    }
}

// Whether `fixed`, word for word, has every marked syllable of `line` as it
// was and changes only the words that were none: what a reading does to
// mojibake that kept the letters the page shares with the encoding (1258's
// "Hai tâòp tin %s và %s là khác nhau"), where correct text with a refused
// word would have had its good words changed too.
bool keeps_syllables(std::u32string_view line, std::u32string_view fixed)
{
    word_walk a{line}, b{fixed};
    std::u32string_view x, y;
    bool changed = false;
    for (bool more_a = a.next(&x), more_b = b.next(&y); more_a || more_b; more_a = a.next(&x), more_b = b.next(&y)) {
        if (more_a != more_b || (x != y && is_marked_syllable(x)))
            return false;
        changed |= x != y;
    }
    return changed;
}

}  // namespace mojibake_signs
