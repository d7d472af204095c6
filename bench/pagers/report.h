// The figures of a whole run, written as Markdown tables, as the verdict on each
// target, and as data files for the chart.
#pragma once

#include "pagers.h"
#include "scenario.h"
#include "texts.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct file_figures {
    text_kind kind;
    std::uint64_t size;
    std::map<pager_id, run_figures> by_pager;
};

// Figures measured beside the pagers: the machine's own limits and other tools.
struct side_figures {
    std::uint64_t big_size = 0;                  // the largest file size
    double first_screen_1g = -1;                 // Tamrix, median of several starts
    std::uint64_t tamrix_peak_1g = 0;            // its peak memory meanwhile
    double read_touched_huge = -1, read_touched_small = -1;  // bare read() of the same file
    double end_no_break_1g = -1, end_no_break_cpu_1g = -1;   // Tamrix End, wall and CPU
    double memrchr_1g = -1;                      // one memrchr pass over that file
    double end_over_memrchr = -1;                // End / memrchr, each End right after a pass
    std::uint64_t small_size = 0;                // the start-up file
    std::map<pager_id, double> small_start;      // its first screen, median
    std::uint64_t smallest_size = 0;             // the smallest of the timed files
    std::map<pager_id, double> smallest_start;   // its first screen, median
    std::uint64_t viqr_size = 0;
    double viqr_tamrix = -1, viqr_tamrix_cpu = -1, viqr_recode = -1, viqr_memcpy = -1;
    double translated_page_cpu = -1;             // Tamrix: F2 1, the redraw
    // CPU per key over many keys in a row on the largest files, by pager.
    struct row_cost {
        text_kind kind;
        std::string keys;
        pager_id pager;
        key_cost cost;
    };
    std::vector<row_cost> in_a_row;
    int row_keys = 0;
    std::map<std::string, double> bench;         // Google Benchmark figures by name
};

std::string size_name(std::uint64_t bytes);

// All tables, the targets and how the figures were made.
std::string markdown_report(const std::vector<file_figures> &files, const side_figures &side,
                            const std::string &machine, int limit_ms);
// Data for the chart: times on the largest files, bytes per key.
void write_chart_data(const std::vector<file_figures> &files, const std::string &folder, int limit_ms);
