// The files the pagers are timed on, made here, and the screen rows each pager
// must show over them: lines of at most 80 characters, cut at LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class text_kind { ordinary, lines80, no_break };

const char *kind_name(text_kind kind);  // "ordinary lines", "80-character lines", "no line break"

// Writes exactly `size` bytes of that kind of text: random words in lines of up
// to 79 characters with some long paragraphs and empty lines; lines of exactly
// 80 characters; or letters without any line break. Every LF-ended file ends
// with an LF.
void write_text(const std::string &path, text_kind kind, std::uint64_t size);

// Writes about `size` bytes of Vietnamese syllables in VIQR, in lines of about
// 70 characters.
void write_viqr(const std::string &path, std::uint64_t size);

// A file mapped read-only.
class mapped_text {
public:
    explicit mapped_text(const std::string &path);
    ~mapped_text();
    mapped_text(const mapped_text &) = delete;
    mapped_text &operator=(const mapped_text &) = delete;

    const unsigned char *data() const { return data_; }
    std::uint64_t size() const { return size_; }

    // The first `count` display rows, each padded to 80 columns.
    std::vector<std::string> first_rows(int count) const;
    // The last `count` display rows, in order: back() is the last row of the text.
    std::vector<std::string> last_rows(int count) const;
    // The first `count` rows of the LF-ended line `line` (0-based) and the lines
    // after it, as a pager that scrolls whole lines shows them from there.
    std::vector<std::string> rows_from_line(std::uint64_t line, int count) const;

private:
    const unsigned char *data_ = nullptr;
    std::uint64_t size_ = 0;
};
