// Directory search over opendir/readdir, with the shell's matching rules.

#include "platform/dirsearch.h"

#include <algorithm>
#include <functional>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool has_wildcard(const char *s) { return std::strpbrk(s, "*?") != nullptr; }

// Glob matching in one pass with a single resume point: after a `*` fails further
// on, only the latest `*` is retried, one character later. A later star always
// covers what an earlier one could, so no other choice needs revisiting.
bool glob(const char *p, const char *s)
{
    const char *star = nullptr, *resume = nullptr;
    while (*s) {
        if (*p == '*') {
            star = ++p;
            resume = s;
        } else if (*p == '?' || *p == *s) {
            ++p, ++s;
        } else if (star) {
            p = star;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}

bool is_regular_file(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool wild_match(const char *pattern, const char *name)
{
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
