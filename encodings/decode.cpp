// The streaming decoder: each form's bytes to Unicode characters, block by block.

#include "encodings/codec.h"

#include "encodings/byte_chars.h"
#include "encodings/control_capitals.h"
#include "encodings/letters.h"
#include "encodings/viqr.h"
#include "encodings/viqr_words.h"
#include "platform/utf8.h"

#include <array>

namespace {
constexpr char32_t byte_order_mark = 0xFEFF;
constexpr std::size_t viqr_token_max = 3;  // vowel, vowel mark, tone mark
constexpr std::size_t utf8_max = 4;

// The letter whose display code the VIQR reader gave.
char32_t display_letter(uchar code)
{
    return byte_chars(known::display_set)[code];
}

// Bytes that the VIQR reader passes through as they stand but that would read
// as letters in its display-set output: every byte from 0x80 up, and the
// controls that are letters there. A text without them goes through the
// block-wise pass, whose output then reads unambiguously.
const auto viqr_unclear = [] {
    std::array<bool, 256> unclear{};
    const char32_t *display = byte_chars(known::display_set);
    for (int b = 0; b < 256; ++b)
        unclear[b] = b >= 0x80 || display[b] != char32_t(b);
    return unclear;
}();

bool viqr_clear(const uchar *p, std::size_t n)
{
    bool unclear = false;
    for (std::size_t i = 0; i < n; ++i)
        unclear |= viqr_unclear[p[i]];
    return !unclear;
}

char32_t literal_byte(uchar b) { return b < 0x80 ? char32_t(b) : unread_byte + b; }

// The vowel that VNI base `base` and mark `m` spell together, or 0.
char32_t vni_join(char32_t base, const vni_mark &m)
{
    vowel_parts p = parts_of(base);
    if (p.tone != 0 || (m.modifier != 0 && p.modifier != 0))
        return 0;
    return vowel_of_parts({p.vowel, p.modifier + m.modifier, m.tone});
}

bool composes(const encoding_info &e) { return e.form == encoding_form::utf8 || e.form == encoding_form::upper_table; }
}  // namespace

decoder::decoder(const encoding_info &from, bool at_start, viqr_rules rules)
    : from_(from), chars_(byte_chars(from)), capitals_(control_capitals(from)), rules_(rules), started_(!at_start)
{
    if (from.form == encoding_form::viqr && rules == viqr_rules::as_written)
        words_.emplace([](std::string_view bytes) {
            std::u32string letters;
            decoder(known::viqr, false, viqr_rules::strict)
                .decode(reinterpret_cast<const uchar *>(bytes.data()), bytes.size(), true, &letters);
            return letters;
        });
}

void decoder::put(char32_t c, std::u32string *out)
{
    if (composes(from_))
        compose_.put(c, out);
    else
        out->push_back(c);
}

void decoder::decode(const uchar *in, std::size_t n, bool last, std::u32string *out)
{
    switch (from_.form) {
    case encoding_form::viqr:
        if (rules_ == viqr_rules::strict)
            decode_viqr(in, n, last, out);
        else
            decode_viqr_words(in, n, last, out);
        break;
    case encoding_form::utf8: decode_utf8(in, n, last, out); break;
    case encoding_form::vni_pairs: decode_vni(in, n, out); break;
    default:
        if (capitals_) {
            decode_capitals(in, n, last, out);
            break;
        }
        for (std::size_t i = 0; i < n; ++i)
            put(chars_[in[i]], out);
    }
    if (last && vni_base_ != 0)
        out->push_back(vni_base_);
    if (last)
        compose_.flush(out), vni_base_ = 0;
}

// The bulk of a clear text block-wise, then one token at a time through the
// VIQR reader, holding back the last bytes, where a mnemonic may go on into the
// next block. A token of one byte, or a backslash and one byte, is that byte
// as it stands; any other is a letter.
void decoder::decode_viqr(const uchar *in, std::size_t n, bool last, std::u32string *out)
{
    carry_.append(reinterpret_cast<const char *>(in), n);
    auto *p = reinterpret_cast<uchar *>(carry_.data());
    slong read = 0, written = 0;
    if (viqr_clear(p, carry_.size())) {
        convert_viqr_blocks(p, slong(carry_.size()), &read, &written);
        for (slong i = 0; i < written; ++i)
            out->push_back(display_letter(p[i]));
    }
    p += read;
    const slong len = slong(carry_.size()) - read;
    viqr_reader reader(p, len);
    while (reader.at() < len && (last || std::size_t(len - reader.at()) >= viqr_token_max)) {
        const slong start = reader.at();
        uchar c = 0;
        reader.get_token(&c);
        const slong took = reader.at() - start;
        bool literal = took == 1 || (took == 2 && p[start] == '\\');
        put(literal ? literal_byte(c) : display_letter(c), out);
    }
    carry_.erase(0, std::size_t(read + reader.at()));
}

// VIQR as written: each word read strictly and then judged (viqr_words.h).
void decoder::decode_viqr_words(const uchar *in, std::size_t n, bool last, std::u32string *out)
{
    words_->read(in, n, last, out);
}

void decoder::keep_recent(const char *p, std::size_t n)
{
    if (n >= capital_context)
        recent_.assign(p + n - capital_context, capital_context);
    else
        recent_.append(p, n).erase(0, recent_.size() > capital_context ? recent_.size() - capital_context : 0);
}

// A byte form with capitals at control codes: byte by byte through the table,
// but a control that may be a capital waits until the text after it that
// decides is in (the rest of its line, or enough of it), and the last bytes
// before it are kept for the same.
void decoder::decode_capitals(const uchar *in, std::size_t n, bool last, std::u32string *out)
{
    if (carry_.empty() && !holds_control_capital(capitals_, in, n)) {
        for (std::size_t i = 0; i < n; ++i)
            put(chars_[in[i]], out);
        keep_recent(reinterpret_cast<const char *>(in), n);
        return;
    }
    std::string text = recent_ + carry_;
    text.append(reinterpret_cast<const char *>(in), n);
    const auto *w = reinterpret_cast<const uchar *>(text.data());
    std::size_t i = recent_.size();
    for (; i < text.size(); ++i) {
        const uchar b = w[i];
        if (b >= 0x20 || capitals_[b] == 0) {
            put(chars_[b], out);
            continue;
        }
        if (!last && !capital_context_complete(w, text.size(), i))
            break;
        put(reads_as_capital(from_, w, text.size(), i) ? capitals_[b] : chars_[b], out);
    }
    carry_.assign(text, i);
    recent_.clear();
    keep_recent(text.data(), i);
}

namespace {

// is_vni_base and vni_mark_of of every byte, for looking up without a call.
struct vni_byte {
    bool base;
    const vni_mark *mark;
};

// Made on first use, after the tables it is made from.
const std::array<vni_byte, 256> &vni_bytes()
{
    static const std::array<vni_byte, 256> bytes = [] {
        std::array<vni_byte, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = {is_vni_base(uchar(b)), vni_mark_of(uchar(b))};
        return t;
    }();
    return bytes;
}

}  // namespace

void decoder::decode_vni(const uchar *in, std::size_t n, std::u32string *out)
{
    const std::array<vni_byte, 256> &bytes = vni_bytes();
    // Written in place: a character a byte at most, and the vowel held from before.
    const std::size_t at = out->size();
    out->resize(at + n + 1);
    char32_t *const start = out->data();
    char32_t *o = start + at;
    char32_t base = vni_base_;
    for (std::size_t i = 0; i < n; ++i) {
        const uchar b = in[i];
        if (base != 0) {
            const vni_mark *m = bytes[b].mark;
            const char32_t joined = m ? vni_join(base, *m) : 0;
            *o++ = joined ? joined : base;
            base = 0;
            if (joined)
                continue;
        }
        if (bytes[b].base)
            base = chars_[b];
        else
            *o++ = chars_[b];
    }
    vni_base_ = base;
    out->resize(std::size_t(o - start));
}

void decoder::decode_utf8(const uchar *in, std::size_t n, bool last, std::u32string *out)
{
    if (!carry_.empty())
        carry_.append(reinterpret_cast<const char *>(in), n), in = reinterpret_cast<const uchar *>(carry_.data()),
            n = carry_.size();
    std::size_t i = 0;
    while (i < n) {
        char32_t c = in[i];
        int k = c < 0x80 ? 1 : utf8_decode(in + i, n - i, &c);
        if (k == 0 && !last && n - i < utf8_max)
            break;
        if (k == 0)
            c = unread_byte + in[i], k = 1;
        if (started_ || c != byte_order_mark)
            put(c, out);
        started_ = true;
        i += std::size_t(k);
    }
    std::string rest(reinterpret_cast<const char *>(in + i), n - i);
    carry_ = std::move(rest);
}
