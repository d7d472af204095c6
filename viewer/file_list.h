// The file list built from the command line.
#pragma once

constexpr int max_fname = 200;

extern char *fname[max_fname];  // directory prefix + matched name; "" once it failed to load
extern int num_fname;

void get_path(char *path, const char *s);
void expand_fname(int argc, char **argv);

// Releases every entry and empties the list.
void file_list_reset();
