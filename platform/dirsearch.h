// Directory search with wildcards: the ordinary files whose names match the last
// component of a pattern, one at a time, in byte order of their names.
#pragma once

#include <string>
#include <vector>

struct ffblk {
    std::string ff_name;                 // the matched name, without its directory
    std::vector<std::string> pending;    // matches not yet handed out, last first
};

// 0 with the first match in `blk`, or -1 when nothing matches. Only attribute 0,
// ordinary files, is searched for.
int findfirst(const char *pattern, ffblk *blk, int attrib);
// 0 with the next match in `blk`, or -1 when there is none left.
int findnext(ffblk *blk);

// `*` any run of characters, `?` any one character; `*.*` matches every name.
// A name beginning with a dot matches only a pattern beginning with one. `name` is
// a directory entry's name: one longer than NAME_MAX bytes matches nothing. The
// answer takes time linear in the two lengths.
bool wild_match(const char *pattern, const char *name);
