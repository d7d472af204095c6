// The conversion loop: read a block, decode it, encode it, write it. A character
// the target cannot hold is an error at its line and column, unless -c or
// --translit says what to do with it; a byte that is no character of the source
// likewise.

#include "convert.h"

#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr std::size_t block_size = 256 * 1024;

struct position {
    long line = 1, column = 1;
};

struct run {
    const convert_options &options;
    encoder enc;
    long omitted = 0;        // characters left out (-c)
    long transliterated = 0; // characters written as their nearest (--translit)
    std::string out;         // bytes waiting to be written
};

void advance(position *at, const char32_t *p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        p[i] == '\n' ? (++at->line, at->column = 1) : ++at->column;
}

void report_char(const run &r, const char *name, position at, char32_t c)
{
    const std::string_view from = r.options.from->name, to = r.options.to->name;
    if (is_unread_byte(c))
        std::fprintf(stderr, "tamrix-convert: %s:%ld:%ld: byte 0x%02X is no character in %.*s\n", name, at.line,
                     at.column, unsigned(c - unread_byte), int(from.size()), from.data());
    else
        std::fprintf(stderr, "tamrix-convert: %s:%ld:%ld: cannot write U+%04X in %.*s\n", name, at.line, at.column,
                     unsigned(c), int(to.size()), to.data());
}

// What -c and --translit make of a character the target does not hold; false
// when neither applies and the character is an error.
bool replace(run &r, char32_t c)
{
    if (r.options.translit && !is_unread_byte(c)) {
        std::u32string near = nearest_held(r.enc, c);
        if (near.empty() && !r.options.omit)
            near = U"?";
        if (!near.empty()) {
            r.enc.encode(near.data(), near.size(), &r.out);
            ++r.transliterated;
            return true;
        }
    }
    if (!r.options.omit && !r.options.translit)
        return false;
    ++r.omitted;
    return true;
}

// Encodes the decoded block; false, reported, at a character it must refuse.
bool encode_block(run &r, const char *name, position *at, const std::u32string &chars)
{
    const char32_t *p = chars.data();
    std::size_t n = chars.size();
    while (n > 0) {
        std::size_t k = r.enc.encode(p, n, &r.out);
        advance(at, p, k);
        if (k == n)
            break;
        if (!replace(r, p[k])) {
            report_char(r, name, *at, p[k]);
            return false;
        }
        advance(at, p + k, 1);
        p += k + 1, n -= k + 1;
    }
    return true;
}

// Converts what fd holds; false when it cannot be read or holds what must be refused.
bool convert_fd(run &r, int fd, const char *name)
{
    decoder dec(*r.options.from);
    std::vector<uchar> in(block_size);
    std::u32string chars;
    position at;
    for (;;) {
        ssize_t n = read(fd, in.data(), in.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            std::fprintf(stderr, "tamrix-convert: %s: %s\n", name, std::strerror(errno));
            return false;
        }
        chars.clear();
        dec.decode(in.data(), std::size_t(n), n == 0, &chars);
        bool ok = encode_block(r, name, &at, chars);
        if (!output_write(r.out.data(), r.out.size()) || !ok)
            return false;
        r.out.clear();
        if (n == 0)
            return true;
    }
}

bool convert_file(run &r, const char *path)
{
    if (std::strcmp(path, "-") == 0)
        return convert_fd(r, 0, "standard input");
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::fprintf(stderr, "tamrix-convert: %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bool ok = convert_fd(r, fd, path);
    close(fd);
    return ok;
}

void report_counts(const run &r)
{
    const std::string_view to = r.options.to->name;
    if (r.options.omit && r.omitted > 0)
        std::fprintf(stderr, "tamrix-convert: -c: %ld characters left out\n", r.omitted);
    if (r.options.translit && r.transliterated > 0)
        std::fprintf(stderr, "tamrix-convert: --translit: %ld characters written as the nearest %.*s holds\n",
                     r.transliterated, int(to.size()), to.data());
    if (r.enc.folded() > 0)
        std::fprintf(stderr, "tamrix-convert: %.*s has no capitals for some letters: %ld written as small letters\n",
                     int(to.size()), to.data(), r.enc.folded());
}
}  // namespace

int convert_all(const convert_options &options)
{
    if (!output_open(options.output))
        return 1;
    run r{options, encoder(*options.to), 0, 0, {}};
    bool all_ok = true;
    std::vector<const char *> files = options.files;
    if (files.empty())
        files.push_back("-");
    for (const char *path : files)
        all_ok = convert_file(r, path) && all_ok;
    r.enc.finish(&r.out);
    all_ok = output_write(r.out.data(), r.out.size()) && all_ok;
    all_ok = output_close(all_ok) && all_ok;
    report_counts(r);
    return all_ok ? 0 : 1;
}
