// The readings of legacy bytes inside Unicode, and each one both ways: undone
// (characters back to the page's bytes, the bytes read in the real encoding)
// and made (for tests and measurements).

#include "encodings/mojibake.h"

#include "encodings/letter_parts.h"
#include "encodings/mojibake_pairs.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {
using enum code_page;

// The encodings the bytes may really be in.
constexpr const encoding_info *cp1258 = &registry_row("cp1258");
constexpr const encoding_info *ormis = &registry_row("ormis");
constexpr const encoding_info *tcvn3 = &registry_row("tcvn3");
constexpr const encoding_info *thinart_mac = &registry_row("thinart-mac");
constexpr const encoding_info *thinart_pc = &registry_row("thinart-pc");
constexpr const encoding_info *utf8 = &registry_row("utf-8");
constexpr const encoding_info *viet_toan = &registry_row("viet-toan");
constexpr const encoding_info *viscii = &registry_row("viscii");
constexpr const encoding_info *vni = &registry_row("vni");
constexpr const encoding_info *vni_windows = &registry_row("vni-windows");
constexpr const encoding_info *vnlab = &registry_row("vnlab");
constexpr const encoding_info *vnu_windows = &registry_row("vnu-windows");
constexpr const encoding_info *zeledit = &registry_row("zeledit");

// clang-format off
constexpr mojibake_reading readings[] = {
    {utf8, cp1252, false},        {utf8, latin1, false},
    {vni_windows, cp1252, false},  {tcvn3, cp1252, false},       {cp1258, cp1252, false},
    {utf8, cp1252, true},         {utf8, latin1, true},
    {utf8, cp1250, false},        {utf8, cp1250, true},
    {utf8, cp437, false},         {utf8, cp437, true},
    {utf8, cp850, false},         {utf8, cp850, true},
    {vni_windows, latin1, false},  {tcvn3, latin1, false},       {cp1258, latin1, false},
    {viscii, cp1252, false},       {viscii, latin1, false},
    {ormis, cp1252, false},        {ormis, latin1, false},
    {vnu_windows, cp1252, false},  {vnu_windows, latin1, false},
    {vni, cp1252, false},          {vni, latin1, false},
    {vnlab, cp1252, false},        {vnlab, latin1, false},
    {thinart_pc, cp1252, false},   {thinart_pc, latin1, false},
    {thinart_mac, cp1252, false},  {thinart_mac, latin1, false},
    {viet_toan, cp1252, false},    {viet_toan, latin1, false},
    {zeledit, cp1252, false},      {zeledit, latin1, false},
};
// clang-format on
constexpr std::size_t num_readings = std::size(readings);

// Each page's byte for the characters below U+0100, or -1: most characters
// of mojibake are there, and looked up here without a call.
using low_bytes = std::array<std::array<std::int16_t, 0x100>, num_code_pages>;
const low_bytes page_low_bytes = [] {
    low_bytes t{};
    for (int p = 0; p < num_code_pages; ++p)
        for (char32_t c = 0; c < 0x100; ++c)
            t[std::size_t(p)][c] = std::int16_t(page_byte(code_page(p), c));
    return t;
}();

// The page's bytes for s, or false where a character has none.
bool to_bytes(code_page p, std::u32string_view s, std::string *bytes)
{
    const auto &low = page_low_bytes[std::size_t(p)];
    bytes->resize(s.size());
    char *b = bytes->data();
    for (char32_t c : s) {
        const int byte = c < 0x100 ? low[c] : page_byte(p, c);
        if (byte < 0)
            return false;
        *b++ = char(byte);
    }
    return true;
}

bool is_follow(uchar b) { return b >= 0x80 && b <= 0xBF; }

int utf8_length(uchar lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0; }

// The letters a sequence cut short by its last byte may have been: each byte
// the page leaves undefined put back in turn, where that makes a Vietnamese
// letter (E1 BB gives ề ọ ỏ Ố ờ, C4 gives Đ) or the closing quotation mark
// (E2 80 9D), which Vietnamese text puts around names as often as it writes ờ.
struct refills {
    char32_t letters[8];
    int count = 0;
};

refills refill(code_page p, const uchar *seq, int have, int length)
{
    const upper_half &chars = *page_info(p).chars;
    refills found;
    for (int b = 0x80; b < 0xC0 && have + 1 == length; ++b) {
        if (chars[b - 0x80] != 0)
            continue;
        uchar whole[4] = {};
        for (int i = 0; i < have; ++i)
            whole[i] = seq[i];
        whole[have] = uchar(b);
        char32_t c = 0;
        if (utf8_decode(whole, std::size_t(length), &c) == length && (letter_index(c) >= 0 || c == U'\u201D') && found.count < 8)
            found.letters[found.count++] = c;
    }
    return found;
}

// The word around out[at]: from the last space before it to the next one after.
std::pair<std::size_t, std::size_t> word_around(const std::u32string &out, std::size_t at)
{
    std::size_t from = at, to = at + 1;
    while (from > 0 && out[from - 1] > U' ')
        --from;
    while (to < out.size() && out[to] > U' ')
        ++to;
    return {from, to};
}

// The letters a lost byte may leave open, the likelier first where the
// language model cannot tell their words apart: ể (chuyển, hiển, kiểm) before
// ề, ờ (thời, cờ) and ỏ (bỏ, hỏng) before ề (nền), ộ (bộ, thuộc, cuộn) before
// ố and ọ; a capital as its small letter.
constexpr std::u32string_view refill_order = U"ểờỏềộọăđ";

// Whether the word out[from..to) is in capitals: its ASCII letters beside
// out[at] are all capitals, two of them or more, or one past the word's first
// letter ("ĐỘT", where both others are lost bytes; "Bỏ" may start a sentence).
bool in_capitals(const std::u32string &out, std::size_t from, std::size_t to, std::size_t at)
{
    int any = 0;
    bool inside = false;
    std::size_t first = from;
    while (first < to && !((out[first] | 0x20) - U'a' < 26 || letter_index(out[first]) >= 0))
        ++first;
    for (std::size_t i = from; i < to; ++i) {
        if (i == at)
            continue;
        if (out[i] >= U'a' && out[i] <= U'z')
            return false;
        const bool capital = out[i] >= U'A' && out[i] <= U'Z';
        any += capital;
        inside |= capital && i > first;
    }
    return any >= 2 || inside;
}

// How likely letter c is at out[at]: its place in refill_order, and a letter
// whose case the word does not have (a capital inside a word of small
// letters, a small letter in a word of capitals) after all the others.
int refill_rank(const std::u32string &out, std::size_t from, std::size_t to, std::size_t at, char32_t c)
{
    const char32_t small = small_letter_of(c);
    const std::size_t place = std::min(refill_order.find(small), refill_order.size());
    const bool capital = small != c, capitals = in_capitals(out, from, to, at);
    const bool wrong_case = capital ? !capitals && at != from : capitals;
    return int(place) + (wrong_case ? int(refill_order.size()) + 1 : 0);
}

// Everyday words that a lost byte leaves open between two syllables, neither
// among the language model's common ones (khỏi or khời, hỏng or họng, cờ or cọ,
// dọn or dờn, ống or ỏng, đích or đách, quyền or quyển, miền or miển, gốc or
// gộc).
constexpr std::u32string_view likely_words[] = {U"khỏi", U"trỏ", U"hỏng", U"giỏi", U"mềm", U"nền", U"cờ",
                                                U"rời", U"ngờ", U"dọn", U"gọn", U"ống", U"đích", U"quyền",
                                                U"miền", U"truyền", U"tiềm", U"điền", U"thuộc", U"cuộn", U"gốc",
                                                U"đối"};

bool is_word_letter(char32_t c) { return (c | 0x20) - U'a' < 26 || letter_index(c) >= 0; }

char32_t small_of(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 0x20 : small_letter_of(c); }

// A menu's mnemonic mark inside a word ("Mà_u", "&Mở"), which a word read
// with marks joined steps over.
bool is_mark(char32_t c) { return c == U'_' || c == U'&'; }

// The letters of out that hold out[at], as [from, to); with `join`, across a
// mark between two letters ("đ_iều" as one word).
std::pair<std::size_t, std::size_t> letters_around(const std::u32string &out, std::size_t at, bool join = false)
{
    auto letter_at = [&](std::size_t i) {
        return is_word_letter(out[i]) ||
               (join && is_mark(out[i]) && i > 0 && i + 1 < out.size() && is_word_letter(out[i - 1]) &&
                is_word_letter(out[i + 1]));
    };
    std::size_t from = at, to = at + 1;
    while (from > 0 && letter_at(from - 1))
        --from;
    while (to < out.size() && letter_at(to))
        ++to;
    return {from, to};
}

void append_small(std::u32string &word, const std::u32string &out, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (!is_mark(out[i]))
            word += small_of(out[i]);
}

// Whether the letters around out[at], in small letters, are one of likely_words.
bool is_likely_word(const std::u32string &out, std::size_t at)
{
    auto [from, to] = letters_around(out, at);
    std::u32string word;
    append_small(word, out, from, to);
    return std::find(std::begin(likely_words), std::end(likely_words), word) != std::end(likely_words);
}

// The gap allowed between the two syllables of a pair: a space, an underscore
// ("KÝ_TỰ") or a hyphen, with a bracket or a quotation mark at most beside it.
constexpr std::size_t pair_gap = 2;

bool is_pair_gap(char32_t c) { return c == U' ' || c == U'_' || c == U'-'; }

// Whether first and second make one of lost_byte_pairs; a syllable cut by an
// edge of the text (`first_cut`: its start, `second_cut`: its end) as the end
// or the start of the pair's syllable ("hời gian" of thời gian, "kỳ vọn").
bool known_pair(std::u32string_view first, std::u32string_view second, bool first_cut, bool second_cut)
{
    // Neither syllable holds a space, so the pair's own space joins them.
    std::u32string joined(first);
    joined += U' ';
    joined += second;
    const auto *end = std::end(lost_byte_pairs);
    if (!first_cut && !second_cut)
        return std::find(std::begin(lost_byte_pairs), end, joined) != end;
    return std::any_of(std::begin(lost_byte_pairs), end, [&](std::u32string_view p) {
        return first_cut && second_cut ? p.find(joined) != p.npos
               : first_cut             ? p.ends_with(joined)
                                       : p.starts_with(joined);
    });
}

// How the word holding out[at] makes one of lost_byte_pairs with the word just
// before it or just after it: 2 whole, 1 with a word cut by an edge of the
// text, which starts at out[base]; 0 not. With `join`, words read across marks.
int makes_pair(const std::u32string &out, std::size_t base, std::size_t at, bool join)
{
    auto [from, to] = letters_around(out, at, join);
    std::u32string word, other;
    append_small(word, out, from, to);
    const bool cut_start = from == base, cut_end = to == out.size();
    int found = 0;
    auto note = [&](std::u32string_view first, std::u32string_view second, bool first_cut, bool second_cut) {
        if (known_pair(first, second, false, false))
            found = 2;
        else if ((first_cut || second_cut) && known_pair(first, second, first_cut, second_cut))
            found = std::max(found, 1);
    };
    std::size_t b = from;
    while (b > 0 && from - b < pair_gap && !is_word_letter(out[b - 1]) && out[b - 1] >= U' ')
        --b;
    if (b > base && b < from && is_pair_gap(out[from - 1]) && is_word_letter(out[b - 1])) {
        auto [pf, pt] = letters_around(out, b - 1, join);
        append_small(other, out, pf, pt);
        note(other, word, pf == base, cut_end);
    }
    std::size_t e = to;
    while (e < out.size() && e - to < pair_gap && !is_word_letter(out[e]) && out[e] >= U' ')
        ++e;
    if (found < 2 && e < out.size() && e > to && is_pair_gap(out[to]) && is_word_letter(out[e])) {
        auto [nf, nt] = letters_around(out, e, join);
        other.clear();
        append_small(other, out, nf, nt);
        note(word, other, cut_start, nt == out.size());
    }
    return found;
}

// Whether a mark stands in the word [from, to) or in the words beside it.
bool has_mark(const std::u32string &out, std::size_t from, std::size_t to)
{
    if (from > 1)
        from = word_around(out, from - 2).first;
    if (to + 1 < out.size())
        to = word_around(out, to + 1).second;
    return std::any_of(out.begin() + std::ptrdiff_t(from), out.begin() + std::ptrdiff_t(to), is_mark);
}

// Whether out[at] has the other case than both letters beside it, which share
// one ("ĐờI", "tÁnh"): no word is written so.
bool case_misfit(const std::u32string &out, std::size_t at)
{
    if (at == 0 || at + 1 >= out.size() || !is_word_letter(out[at - 1]) || !is_word_letter(out[at + 1]))
        return false;
    auto capital = [&](std::size_t i) { return small_of(out[i]) != out[i]; };
    return capital(at - 1) == capital(at + 1) && capital(at) != capital(at - 1);
}

// Of the letters that could fill a lost byte, one whose case fits the letters
// beside it; of those the one that makes an everyday pair of syllables with a
// neighbour (lost_byte_pairs, read across a menu's mark too); else the one whose
// word the language model likes best; among equals one of likely_words, else
// the likelier letter (refill_rank).
void choose_refill(std::u32string *out, std::size_t base, std::size_t at, const refills &r, word_cache &words)
{
    auto [from, to] = word_around(*out, at);
    std::u32string word;  // the word without marks between letters: "Đầ_u" as Đầu, KÝ_TỰ as it is
    char32_t best = r.letters[0];
    std::int64_t best_value = INT64_MIN;
    int best_rank = INT_MAX;
    int best_pair = 0;
    bool best_misfit = true;
    for (int i = 0; i < r.count; ++i) {
        const char32_t c = r.letters[i];
        (*out)[at] = c;
        word.clear();
        for (std::size_t k = from; k < to; ++k)
            if (!is_mark((*out)[k]) || k == from || k + 1 == to || !is_word_letter((*out)[k - 1]) ||
                !is_word_letter((*out)[k + 1]))
                word += (*out)[k];
        const std::int64_t as_is = score_reading(out->data() + from, to - from, words).value();
        const std::int64_t joined = word.size() == to - from ? as_is : score_reading(word.data(), word.size(), words).value();
        const std::int64_t v = 2 * std::max(as_is, joined) + is_likely_word(*out, at);
        const int rank = refill_rank(*out, from, to, at, c);
        int pair = makes_pair(*out, base, at, false);
        if (pair < 2 && has_mark(*out, from, to))
            pair = std::max(pair, makes_pair(*out, base, at, true));
        const bool misfit = case_misfit(*out, at);
        if (misfit != best_misfit ? !misfit
                                  : pair > best_pair ||
                                        (pair == best_pair && (v > best_value || (v == best_value && rank < best_rank)))) {
            best_misfit = misfit;
            best = c;
            best_value = v;
            best_rank = rank;
            best_pair = pair;
        }
    }
    (*out)[at] = best;
}

// Strict UTF-8 to characters; with `lost` (a page with undefined bytes), a
// sequence one byte short is completed where that makes a Vietnamese letter.
bool from_utf8(const std::string &bytes, const code_page *lost, std::u32string *out, word_cache &words)
{
    const auto *s = reinterpret_cast<const uchar *>(bytes.data());
    const std::size_t n = bytes.size();
    std::vector<std::pair<std::size_t, refills>> open;  // lost bytes that more than one letter could fill
    // Written in place: no more characters than bytes.
    const std::size_t at = out->size();
    out->resize(at + n);
    char32_t *const start = out->data();
    char32_t *o = start + at;
    for (std::size_t i = 0; i < n;) {
        if (s[i] < 0x80) {
            *o++ = s[i++];
            continue;
        }
        char32_t c = 0;
        int k = utf8_decode(s + i, n - i, &c);
        if (k > 0) {
            *o++ = c;
            i += std::size_t(k);
            continue;
        }
        const int length = utf8_length(s[i]);
        int have = 1;
        while (have < length && i + std::size_t(have) < n && is_follow(s[i + std::size_t(have)]))
            ++have;
        const refills r = lost && length > 0 ? refill(*lost, s + i, have, length) : refills{};
        if (r.count == 0) {
            out->resize(at);
            return false;
        }
        *o++ = r.letters[0];
        if (r.count > 1)
            open.emplace_back(std::size_t(o - start) - 1, r);
        i += std::size_t(have);
    }
    out->resize(std::size_t(o - start));
    for (const auto &[place, r] : open)
        choose_refill(out, at, place, r, words);
    // Again where the next lost byte is close by, in the same or the next
    // word ("điều khiển"): the first time it was chosen before its neighbour.
    constexpr std::size_t close_by = 12;
    for (std::size_t i = 0; i + 1 < open.size(); ++i)
        if (open[i + 1].first - open[i].first <= close_by)
            choose_refill(out, at, open[i].first, open[i].second, words);
    return true;
}

bool from_legacy(const encoding_info &inner, const std::string &bytes, std::u32string *out)
{
    const std::size_t at = out->size();
    decoder(inner, false).decode(reinterpret_cast<const uchar *>(bytes.data()), bytes.size(), true, out);
    for (std::size_t i = at; i < out->size(); ++i)
        if (is_unread_byte((*out)[i]))
            return false;
    return true;
}

// One step back: the characters as the page's bytes, read in the encoding.
bool undo_once(const mojibake_reading &r, std::u32string_view s, bool refill_lost, std::u32string *out,
               mojibake_scratch &scratch)
{
    const encoding_info &inner = *r.inner;
    std::string &bytes = scratch.bytes;
    if (!to_bytes(r.page, s, &bytes))
        return false;
    if (inner.form != encoding_form::utf8)
        return from_legacy(inner, bytes, out);
    const bool lossy = refill_lost && page_info(r.page).undefined_as_c1;
    return from_utf8(bytes, lossy ? &r.page : nullptr, out, scratch.words);
}

// The page's character for each byte: the chart's, a C1 control where the
// page lacks one, or nothing (lose).
void through_page(code_page p, const std::string &bytes, bool lose, std::u32string *out)
{
    const upper_half &chars = *page_info(p).chars;
    for (char ch : bytes) {
        const auto b = uchar(ch);
        if (b < 0x80)
            out->push_back(b);
        else if (chars[b - 0x80] != 0)
            out->push_back(chars[b - 0x80]);
        else if (!lose)
            out->push_back(b);
    }
}

}  // namespace

std::span<const mojibake_reading> mojibake_readings() { return readings; }

std::string reading_name(const mojibake_reading &r)
{
    std::string name(r.inner->name);
    name += " as ";
    name += page_info(r.page).name;
    if (r.twice)
        name += " twice";
    return name;
}

int find_mojibake_reading(std::string_view name)
{
    for (std::size_t i = 0; i < num_readings; ++i)
        if (reading_name(readings[i]) == name)
            return int(i);
    return -1;
}

bool undo_reading(const mojibake_reading &r, std::u32string_view s, std::u32string *out, mojibake_scratch &scratch)
{
    const std::size_t at = out->size();
    bool ok;
    if (!r.twice) {
        ok = undo_once(r, s, true, out, scratch);
    } else {
        std::u32string &middle = scratch.middle;
        middle.clear();
        ok = undo_once(r, s, false, &middle, scratch) && undo_once(r, middle, false, out, scratch);
    }
    if (!ok)
        out->resize(at);
    return ok;
}

bool undo_reading(const mojibake_reading &r, std::u32string_view s, std::u32string *out)
{
    mojibake_scratch scratch;
    return undo_reading(r, s, out, scratch);
}

bool make_mojibake(const mojibake_reading &r, std::u32string_view text, std::u32string *out, bool lose_undefined)
{
    std::string bytes;
    encoder writer(*r.inner);
    if (writer.encode(text.data(), text.size(), &bytes) != text.size())
        return false;
    writer.finish(&bytes);
    std::u32string seen;
    through_page(r.page, bytes, lose_undefined, &seen);
    if (r.twice) {
        bytes.clear();
        for (char32_t c : seen)
            append_utf8(bytes, c);
        seen.clear();
        through_page(r.page, bytes, lose_undefined, &seen);
    }
    *out += seen;
    return true;
}
