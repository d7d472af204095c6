// Generated texts and the display rows over them.

#include "texts.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes test texts of a chosen size and works out from a mapped file which 80-column rows a
// terminal should show. The writers add lines to a text_writer until it is full, then finish cuts
// the excess; their random source starts from a fixed state, so the same kind and size give the
// same text. The row functions split the file at LF, cut each paragraph into 80-byte pieces
// through rows_of and pad them with blanks. One byte is taken as one column, which holds for ASCII
// text.
constexpr int width = 80;
constexpr unsigned char lf = '\n';

// A small fast generator; the texts need only look random, the same every run.
struct random_bits {
    // Must not be zero: shifts and XORs of zero give zero for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Uses the upper 31 bits of the state; n must not be 0.
    unsigned below(unsigned n) { return unsigned(next() >> 33) % n; }
};

// Collects the text in large pieces and writes exactly `limit` bytes.
class text_writer {
public:
    text_writer(const std::string &path, std::uint64_t limit) : limit_(limit)
    {
        out_ = std::fopen(path.c_str(), "wb");
        if (!out_) throw std::runtime_error("cannot write " + path);
        // The spare room lets the line that takes the piece past piece_size fit without a new
        // allocation.
        piece_.reserve(piece_size + 1024);
    }
    ~text_writer()
    {
        flush();
        std::fclose(out_);
    }
    // Counts the bytes still waiting in the piece as well, so a writer stops as soon as enough
    // text exists, written or not.
    bool full() const { return written_ + piece_.size() >= limit_; }
    void add(const char *s, size_t n)
    {
        piece_.append(s, n);
        if (piece_.size() >= piece_size) flush();
    }
    void add(const std::string &s) { add(s.data(), s.size()); }
    // Ends the text with `last` as its final byte (unless it is 0).
    void finish(char last)
    {
        // The last line usually runs past the limit; cutting it first lets `last` replace the
        // final byte that is really kept.
        std::uint64_t room = limit_ - written_;
        if (piece_.size() > room) piece_.resize(room);
        if (last && !piece_.empty()) piece_.back() = last;
        flush();
    }

private:
    static constexpr size_t piece_size = 4u << 20;
    void flush()
    {
        // written_ never passes limit_, so this subtraction cannot wrap; bytes beyond the limit
        // are dropped with the piece.
        std::uint64_t room = limit_ - written_;
        size_t n = piece_.size() < room ? piece_.size() : size_t(room);
        if (n && std::fwrite(piece_.data(), 1, n, out_) != n) throw std::runtime_error("write failed");
        written_ += n;
        piece_.clear();
    }
    std::FILE *out_;
    std::uint64_t limit_, written_ = 0;
    std::string piece_;
};

const char *const words[] = {"nguoi", "viet", "nam", "cua", "trong", "mot", "nhung", "duoc",
                             "khong", "la",   "va",   "co",  "cac",   "cho", "nay",   "tai",
                             "the",   "and",  "of",   "text", "line", "page", "file", "read"};

// One paragraph of words, `length` characters long, then LF.
void add_paragraph(text_writer &w, random_bits &rng, unsigned length)
{
    std::string p;
    while (p.size() < length) {
        if (!p.empty()) p += ' ';
        p += words[rng.below(sizeof words / sizeof *words)];
    }
    // The last word usually overshoots and is cut to the exact length. A length of 0 skips the
    // loop and leaves an empty line.
    p.resize(length);
    if (!p.empty() && p.back() == ' ') p.back() = 'x';  // no trailing blank
    p += '\n';
    w.add(p);
}

void write_ordinary(text_writer &w)
{
    random_bits rng;
    while (!w.full()) {
        unsigned kind = rng.below(20);
        // One paragraph in 20 or so is empty, two in 20 have 150 to 449 characters and wrap into 2
        // to 6 rows, and the others have 5 to 79 and fit in one row.
        unsigned length = kind == 0 ? 0 : kind <= 2 ? 150 + rng.below(300) : 5 + rng.below(75);
        add_paragraph(w, rng, length);
    }
    w.finish('\n');
}

// Each row carries its number, so that no two rows look alike.
void write_numbered(text_writer &w, bool breaks)
{
    char row[width + 2];
    for (std::uint64_t n = 0; !w.full(); ++n) {
        // Ten digits and a blank fill columns 0 to 10; the closing null lands at index 11, where
        // the letters then overwrite it.
        std::snprintf(row, sizeof row, "%010llu ", static_cast<unsigned long long>(n));
        // The alphabet moves on by one letter per row: row 0 continues with "lmn", row 1 with
        // "mno".
        for (int i = 11; i < width; ++i) row[i] = char('a' + (n + std::uint64_t(i)) % 26);
        row[width] = '\n';
        // The LF is always in the buffer; the length decides whether it is written, giving 81 or
        // 80 bytes a row.
        w.add(row, breaks ? width + 1 : width);
    }
    // Without breaks the last byte is left as it is, so the file holds no LF at all.
    w.finish(breaks ? '\n' : 0);
}

// The display rows of the paragraph [p, e): empty, or 80-byte pieces from p.
void rows_of(const unsigned char *d, std::uint64_t p, std::uint64_t e, std::vector<std::string> &to)
{
    // An empty paragraph still takes up one row on the screen.
    if (p == e) to.emplace_back();
    // 200 bytes give pieces of 80, 80 and 40.
    for (std::uint64_t s = p; s < e; s += width) to.emplace_back(reinterpret_cast<const char *>(d + s), size_t(e - s < width ? e - s : width));
}

std::string padded(std::string s)
{
    // Pieces are at most 80 bytes long, so this only lengthens. Blanks match what
    // pager_session::row returns for empty cells.
    s.resize(width, ' ');
    return s;
}

}  // namespace

const char *kind_name(text_kind kind)
{
    switch (kind) {
    case text_kind::ordinary: return "ordinary lines";
    case text_kind::lines80: return "80-character lines";
    case text_kind::no_break: return "no line break";
    }
    return "?";
}

void write_text(const std::string &path, text_kind kind, std::uint64_t size)
{
    text_writer w(path, size);
    if (kind == text_kind::ordinary)
        write_ordinary(w);
    else
        write_numbered(w, kind == text_kind::lines80);
}

void write_viqr(const std::string &path, std::uint64_t size)
{
    static const char *const onsets[] = {"",  "b",  "c", "ch", "d",  "dd", "g",  "gi", "h",
                                         "k", "kh", "l", "m",  "n",  "ng", "nh", "ph", "qu",
                                         "r", "s",  "t", "th", "tr", "v",  "x"};
    static const char *const nuclei[] = {"a",  "a(", "a^", "e",  "e^",   "i",   "o",    "o^", "o+",
                                         "u",  "u+", "y",  "oa", "uye^", "ie^", "u+o+", "ua"};
    // About a third of syllables carry the level tone, which has no mark.
    static const char *const tones[] = {"", "", "", "'", "`", "?", "~", ".", "'", "`"};
    static const char *const codas[] = {"", "", "c", "ch", "m", "n", "ng", "nh", "p", "t", "i", "o", "u"};
    text_writer w(path, size);
    random_bits rng;
    std::string line;
    auto pick = [&rng](const auto &list) { return list[rng.below(unsigned(std::size(list)))]; };
    while (!w.full()) {
        // The tone mark follows the vowels and comes before the final consonant, as in "vie^.t".
        std::string s = std::string(pick(onsets)) + pick(nuclei) + pick(tones) + pick(codas);
        if (line.empty() && s[0] >= 'a') s[0] = char(s[0] - 'a' + 'A');
        line += s;
        line += ' ';
        // A syllable has at most 9 characters plus its blank, so a line of 70 grows to 80 at most,
        // LF included, and fits in one row.
        if (line.size() > 70) {
            // Replaces the blank after the last syllable, so no line ends in one.
            line.back() = '\n';
            w.add(line);
            line.clear();
        }
    }
    w.finish('\n');
}

mapped_text::mapped_text(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY);
    struct stat st {};
    // An empty file is refused here because mmap does not accept a length of 0.
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) throw std::runtime_error("cannot map " + path);
    size_ = std::uint64_t(st.st_size);
    void *m = mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (m == MAP_FAILED) throw std::runtime_error("cannot map " + path);
    data_ = static_cast<const unsigned char *>(m);
}

mapped_text::~mapped_text() { munmap(const_cast<unsigned char *>(data_), size_); }

std::vector<std::string> mapped_text::first_rows(int count) const
{
    // A paragraph longer than this fills all the rows asked for.
    const std::uint64_t span = std::uint64_t(count) * width + 1;
    std::vector<std::string> rows;
    std::uint64_t p = 0;
    while (p < size_ && rows.size() < size_t(count)) {
        std::uint64_t look = size_ - p < span ? size_ - p : span;
        const void *hit = std::memchr(data_ + p, lf, size_t(look));
        std::uint64_t e = hit ? std::uint64_t(static_cast<const unsigned char *>(hit) - data_) : p + look;
        rows_of(data_, p, e, rows);
        // Steps over the LF if one was found; otherwise p is at the end of the file or the rows
        // are already complete.
        p = hit ? e + 1 : e;
    }
    // Drops surplus rows, or adds empty ones when the text is shorter than the screen.
    rows.resize(size_t(count));
    for (auto &r : rows) r = padded(r);
    return rows;
}

std::vector<std::string> mapped_text::last_rows(int count) const
{
    std::vector<std::string> reversed;
    // A final LF ends the last paragraph and does not open another, so it is left out; otherwise
    // an empty row would appear at the bottom.
    std::uint64_t e = size_ > 0 && data_[size_ - 1] == lf ? size_ - 1 : size_;
    while (reversed.size() < size_t(count)) {
        const void *hit = memrchr(data_, lf, size_t(e));
        std::uint64_t p = hit ? std::uint64_t(static_cast<const unsigned char *>(hit) - data_) + 1 : 0;
        // Only the last rows of a long paragraph are wanted; its pieces are counted from p.
        std::uint64_t from = p;
        // One piece more than needed, since the last piece may be partly filled.
        std::uint64_t wanted = std::uint64_t(count) - reversed.size() + 1;
        // Moves ahead by whole rows, so the pieces break where they would when counted from p. For
        // 24 rows of an 8,000,010-byte paragraph, wanted is 25 and from is p + 7,998,000, which
        // leaves 26 pieces to build instead of 100,001.
        if (e - p > wanted * width) from = p + ((e - p) / width - wanted) * width;
        std::vector<std::string> rows;
        rows_of(data_, from, e, rows);
        // Rows are gathered from the bottom up, so each paragraph's pieces are added last first;
        // the final copy turns them round.
        for (auto r = rows.rbegin(); r != rows.rend(); ++r) reversed.push_back(*r);
        if (p == 0) break;
        // The LF before this paragraph becomes the exclusive end of the one above.
        e = p - 1;
    }
    reversed.resize(size_t(count));
    std::vector<std::string> rows(reversed.rbegin(), reversed.rend());
    for (auto &r : rows) r = padded(r);
    return rows;
}

std::vector<std::string> mapped_text::rows_from_line(std::uint64_t line, int count) const
{
    std::uint64_t p = 0;
    // Lines are counted from 0 by their LFs, so the cost grows with `line`. A line past the end
    // leaves p at size_ and gives blank rows only.
    for (std::uint64_t n = 0; n < line && p < size_; ++n) {
        const void *hit = std::memchr(data_ + p, lf, size_t(size_ - p));
        p = hit ? std::uint64_t(static_cast<const unsigned char *>(hit) - data_) + 1 : size_;
    }
    std::vector<std::string> rows;
    while (p < size_ && rows.size() < size_t(count)) {
        const void *hit = std::memchr(data_ + p, lf, size_t(size_ - p));
        std::uint64_t e = hit ? std::uint64_t(static_cast<const unsigned char *>(hit) - data_) : size_;
        // Pieces beyond the rows asked for are not built; p still moves on from the real LF, not
        // from this shortened end.
        if (e - p > std::uint64_t(count) * width) e = p + std::uint64_t(count) * width;
        rows_of(data_, p, e, rows);
        p = hit ? std::uint64_t(static_cast<const unsigned char *>(hit) - data_) + 1 : size_;
    }
    rows.resize(size_t(count));
    for (auto &r : rows) r = padded(r);
    return rows;
}
