// The three pagers side by side: how each is started, which keys make each
// movement, and where it shows the text.
#pragma once

#include "session.h"

#include <string>
#include <vector>

enum class pager_id { tamrix, less, vim };

struct pager {
    pager_id id;
    const char *name;
    int top_row;       // the screen row of the first text row
    int text_rows;     // rows of text on a page
    bool whole_lines;  // scrolls by LF-ended lines rather than by screen rows
    // A command that shows `tag` on the screen once every earlier key has been
    // handled; empty when every screen of the runs here can be foreseen.
    std::string (*sync)(const std::string &tag);
    std::vector<key_press> down, up, page_down, page_up, home, end;
};

const pager &pager_of(pager_id id);
const std::vector<pager_id> &all_pagers();

// The program and its arguments for viewing `file`; the environment keeps each
// pager from reading or writing settings of the user who runs the benchmark.
std::vector<std::string> pager_argv(const pager &p, const std::string &tamrix, const std::string &file);
std::vector<std::string> pager_env(const std::string &home);
