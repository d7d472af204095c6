// Directory search over opendir/readdir, with the shell's matching rules.

#include "platform/dirsearch.h"

#include "platform/types.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>
#include <cstring>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool has_wildcard(const char *s) { return std::strpbrk(s, "*?") != nullptr; }

// Glob matching that never backtracks. The pattern is cut at its stars into
// pieces; the first piece must start the name and the last must end it, and each
// piece between them is taken at its leftmost place after the one before. Taking
// the leftmost place never loses a match, since a later star can absorb whatever
// an earlier choice skipped. Each piece is found by one scan of the name, so the
// whole match costs time linear in the two lengths.

bool piece_at(std::string_view piece, const char *s)
{
    for (size_t i = 0; i < piece.size(); ++i)
        if (piece[i] != '?' && piece[i] != s[i]) return false;
    return true;
}

// Where `piece` first occurs in text[0..n), or -1. A piece without '?' is found by
// the C library's linear search; one with '?' by a shift-and scan with one bit per
// position of the piece.
long find_piece(std::string_view piece, const char *text, size_t n)
{
    if (piece.size() > n) return -1;
    if (piece.find('?') == std::string_view::npos) {
        const void *at = ::memmem(text, n, piece.data(), piece.size());
        return at ? static_cast<const char *>(at) - text : -1;
    }
    size_t words = (piece.size() + 63) / 64;
    std::vector<std::uint64_t> masks(256 * words, 0), state(words, 0);
    for (size_t j = 0; j < piece.size(); ++j)
        for (int c = 0; c < 256; ++c)
            if (piece[j] == '?' || uchar(piece[j]) == c) masks[c * words + j / 64] |= std::uint64_t(1) << (j % 64);
    size_t last = piece.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        const std::uint64_t *m = &masks[uchar(text[i]) * words];
        std::uint64_t carry = 1;
        for (size_t w = 0; w < words; ++w) {
            std::uint64_t next = state[w] >> 63;
            state[w] = (state[w] << 1 | carry) & m[w];
            carry = next;
        }
        if (state[last / 64] >> (last % 64) & 1) return long(i - last);
    }
    return -1;
}

bool glob(const char *pattern, const char *name)
{
    std::string_view p(pattern);
    size_t n = std::strlen(name);
    size_t star = p.find('*');
    if (star == std::string_view::npos) return p.size() == n && piece_at(p, name);

    std::string_view first = p.substr(0, star), last = p.substr(p.rfind('*') + 1);
    if (first.size() + last.size() > n || !piece_at(first, name) ||
        !piece_at(last, name + n - last.size()))
        return false;
    size_t from = first.size(), to = n - last.size();
    std::string_view middle = p.substr(star + 1, p.size() - last.size() - star - 1);
    while (!middle.empty()) {
        size_t cut = middle.find('*');
        std::string_view piece = middle.substr(0, cut);
        middle = cut == std::string_view::npos ? std::string_view() : middle.substr(cut + 1);
        if (piece.empty()) continue;
        long at = find_piece(piece, name + from, to - from);
        if (at < 0) return false;
        from += size_t(at) + piece.size();
    }
    return true;
}

bool is_regular_file(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool wild_match(const char *pattern, const char *name)
{
    // No directory entry has a longer name. With names that short, a piece with
    // '?' that can still match spans at most four words of the scan.
    if (::strnlen(name, NAME_MAX + 1) > NAME_MAX) return false;
    if (name[0] == '.' && pattern[0] != '.') return false;
    if (std::strcmp(pattern, "*.*") == 0) return true;
    return glob(pattern, name);
}

int findfirst(const char *pattern, ffblk *blk, int attrib)
{
    blk->pending.clear();
    blk->ff_name.clear();
    if (attrib != 0) return -1;
    const char *slash = std::strrchr(pattern, '/');
    std::string dir = slash ? std::string(pattern, slash - pattern + 1) : std::string();
    const char *name_part = slash ? slash + 1 : pattern;
    if (*name_part == 0) return -1;

    if (!has_wildcard(name_part)) {
        if (is_regular_file(pattern)) blk->pending.push_back(name_part);
    } else if (DIR *d = ::opendir(dir.empty() ? "." : dir.c_str())) {
        while (const dirent *e = ::readdir(d))
            if (wild_match(name_part, e->d_name) && is_regular_file(dir + e->d_name))
                blk->pending.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(blk->pending.begin(), blk->pending.end(), std::greater<>());
    return findnext(blk);
}

int findnext(ffblk *blk)
{
    if (blk->pending.empty()) return -1;
    blk->ff_name = std::move(blk->pending.back());
    blk->pending.pop_back();
    return 0;
}
