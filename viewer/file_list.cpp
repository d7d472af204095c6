// The file list: every argument expanded through the directory search, each match
// stored with the directory prefix the user typed.

#include "viewer/file_list.h"

#include "platform/dirsearch.h"
#include "platform/memory.h"
#include "platform/process.h"

#include <cstdio>
#include <cstring>

char *fname[max_fname];
int num_fname = 0;

namespace {
constexpr size_t path_size = 4096;  // the longest path the system opens

// A copy of prefix + name in a block of its own, or null without memory.
char *new_entry(const char *prefix, size_t prefix_len, const char *name)
{
    size_t name_len = std::strlen(name);
    char *s = static_cast<char *>(block_alloc(prefix_len + name_len + 1));
    if (!s) return nullptr;
    std::memcpy(s, prefix, prefix_len);
    std::memcpy(s + prefix_len, name, name_len + 1);
    return s;
}

[[noreturn]] void fail(const char *message)
{
    std::fputs(message, stdout);
    dos_exit(1);
}
}  // namespace

// The directory prefix of `s`: everything up to and including its last '/'.
void get_path(char *path, const char *s)
{
    path[0] = 0;
    const char *slash = std::strrchr(s, '/');
    if (!slash) return;
    size_t n = size_t(slash - s) + 1;
    std::memcpy(path, s, n);
    path[n] = 0;
}

void expand_fname(int argc, char **argv)
{
    char path[path_size];
    for (int a = 1; a < argc; ++a) {
        // A longer argument names nothing the system could open.
        if (std::strlen(argv[a]) >= path_size) continue;
        get_path(path, argv[a]);
        size_t path_len = std::strlen(path);
        ffblk blk;
        for (int found = findfirst(argv[a], &blk, 0); found == 0; found = findnext(&blk)) {
            char *entry = new_entry(path, path_len, blk.ff_name.c_str());
            if (!entry) fail("ERROR: Cannot allocate memory\n");
            fname[num_fname++] = entry;
            if (num_fname == max_fname) return;
        }
    }
    if (num_fname == 0) fail("ERROR: No files found\n");
}

void file_list_reset()
{
    for (int i = 0; i < num_fname; ++i) {
        block_free(fname[i]);
        fname[i] = nullptr;
    }
    num_fname = 0;
}
