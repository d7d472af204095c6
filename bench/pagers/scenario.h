// The timed runs of one pager over one file: the first screen, the movements
// from the start and from the end, the bytes each sends to the terminal.
#pragma once

#include "pagers.h"
#include "texts.h"

#include <cstdint>
#include <string>
#include <vector>

struct op_figure {
    enum state_type { not_run, done, timed_out, skipped } state = not_run;
    double seconds = 0;  // from the key to the last byte of the new screen (median when repeated)
    double cpu = 0;      // the pager's CPU time meanwhile, seconds (median)
    double bytes = 0;    // bytes it wrote meanwhile (mean)
    int count = 0;       // times it was measured
    std::string note;    // why it was skipped
    std::vector<double> all_seconds, all_cpu;  // each measurement
};

enum op_name {
    op_first_screen,
    op_down,         // one Down from the start (mean of up to 10)
    op_down_200,     // 200 Down keys sent at once
    op_page_down,    // one PgDn (mean of up to 5)
    op_end,
    op_up_after_end,
    op_page_up_after_end,
    op_down_after_end,
    op_page_down_after_end,
    op_home_after_end,
    op_page_up_20,   // 20 PgUp keys at once, from the end
    op_count
};

const char *op_label(op_name op);

struct run_figures {
    op_figure ops[op_count];
    std::uint64_t peak_rss = 0;     // bytes
    double new_line_chars = 0;      // mean length of the lines that one Down brought in
    double repaint_bytes = 0;       // the pages one PgDn brought in, each row written whole
    double short_repaint_bytes = 0; // the same with each row's trailing blanks erased
};

struct run_setup {
    std::string tamrix;  // the viewer's binary
    std::string home;    // an empty home folder for the pagers
    int limit_ms = 15000;
};

run_figures run_pager(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &text);

// Start-up to the completed first screen only.
op_figure first_screen(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &text);

// Tamrix only: End and Home in turn, each End right after `beside` (a bare
// operation timed by the caller); per round the seconds of `beside`, of End
// and End's CPU time.
struct end_round {
    double beside, end, end_cpu;
};
std::vector<end_round> tamrix_end_rounds(const run_setup &setup, const std::string &file, const mapped_text &text,
                                         int rounds, double (*beside)(void *), void *context);

// Tamrix only: F2 then the digit; the figure is that of the digit: the rewrite of
// VIQR text (digit 0) or the page drawn in a translated encoding (digit 1).
op_figure tamrix_encoding_key(const run_setup &setup, const std::string &file, const mapped_text &text, char digit);

// The pager's CPU time per key over `count` presses, `run` of `forward` and `run`
// of `back` in turn, so that no key meets an end of the file and does nothing.
// Each key is sent as soon as the screen before it has begun to come: the cost
// of a key while the program is busy, its caches warm. Seconds in the program and in the kernel, per key; -1
// when the run failed.
struct key_cost {
    double user = -1, system = -1;
};
key_cost keys_in_a_row(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &text,
                       const std::vector<key_press> &forward, const std::vector<key_press> &back, int run, int count);
