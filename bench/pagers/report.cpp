// Formatting of the figures. Times below a second are shown in ms or µs; a
// movement that did not finish in time shows the limit with ">".

#include "report.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Turns finished measurements into a Markdown report and into data files for charts; nothing is
// measured here. Both writers look a figure up by kind of text, file size, pager and operation,
// then pass it through shared formatters, in which a negative time stands for one that is not
// known. The tables show a gap for a missing figure, while the target section also lets the gap
// weigh on its verdict. The list below sets the order of the table rows, and an operation left out
// of it gets no row.
const std::vector<op_name> table_ops = {
    op_first_screen, op_end, op_up_after_end, op_page_up_after_end, op_down_after_end,
    op_page_down_after_end, op_home_after_end, op_down, op_down_200, op_page_down, op_page_up_20,
};

// Keys measured one by one, where the CPU time tells the work apart from the
// terminal's own delay.
bool single_key(op_name op) { return op != op_first_screen && op != op_down_200 && op != op_page_up_20; }

// The digit count fills the star in the format, so 1.5 with 2 digits gives "1.50". Text is cut at
// 63 characters, and a ratio whose divisor was zero comes out as "inf" or "nan" instead of
// failing.
std::string fixed(double v, int digits)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

// Takes seconds and drops decimals as the number grows: 12.34 gives "12.3 s", 1.5 gives "1.50 s",
// 0.25 gives "250 ms", 0.0123 gives "12.3 ms" and 0.0004 gives "400 µs".
std::string time_text(double s)
{
    // Callers pass -1 for a figure they could not find, so this test has to come before the unit
    // is chosen; otherwise -1 would fall through to the last line and print as microseconds.
    if (s < 0) return "n/a";
    if (s >= 1) return fixed(s, s >= 10 ? 1 : 2) + " s";
    if (s >= 1e-3) return fixed(s * 1e3, s >= 0.1 ? 0 : 1) + " ms";
    return fixed(s * 1e6, 0) + " µs";
}

// There is no KiB step: 4096 stays "4096 B", and larger amounts are rounded to MiB or GiB. A
// negative difference, such as a peak below the file size in target 1, also ends up in plain
// bytes. For exact file sizes use size_name, which does not round.
std::string bytes_text(double b)
{
    if (b >= 1 << 30) return fixed(b / double(1 << 30), 2) + " GiB";
    if (b >= 1 << 20) return fixed(b / double(1 << 20), 1) + " MiB";
    return fixed(b, 0) + " B";
}

// Rates use decimal units, unlike bytes_text, so that they can be read against the 1e9 bytes per
// second of target 5: 1.31e9 gives "1.31 GB/s" and 4.5e8 gives "450 MB/s".
std::string rate_text(double bytes_per_s)
{
    if (bytes_per_s >= 1e9) return fixed(bytes_per_s / 1e9, 2) + " GB/s";
    return fixed(bytes_per_s / 1e6, 0) + " MB/s";
}

// The state decides whether the numbers mean anything, so it is tested before they are formatted.
// A timed-out movement shows its seconds as a lower bound, and its CPU time is left out.
std::string op_cell(const op_figure &f, op_name op)
{
    switch (f.state) {
    case op_figure::not_run: return "—";
    case op_figure::skipped: return "— (" + f.note + ")";
    case op_figure::timed_out: return "> " + time_text(f.seconds);
    case op_figure::done: break;
    }
    std::string s = time_text(f.seconds);
    // An unknown CPU time does not hide the wall time: with cpu at -1 the cell ends in "(CPU
    // n/a)".
    if (single_key(op)) s += " (CPU " + time_text(f.cpu) + ")";
    return s;
}

// Returns a pointer into `files`, good for as long as that vector is left unchanged, or null when
// no entry has this kind, size and pager. A pointer that is not null may still lead to a movement
// that was skipped or timed out, so callers test the state before they use the numbers. With two
// entries of the same kind and size, the first that has the pager wins.
const op_figure *find_op(const std::vector<file_figures> &files, text_kind kind, std::uint64_t size, pager_id p,
                         op_name op)
{
    for (const file_figures &f : files) {
        auto it = f.by_pager.find(p);
        if (f.kind == kind && f.size == size && it != f.by_pager.end()) return &it->second.ops[op];
    }
    return nullptr;
}

// The same search as find_op, for callers that need figures of the whole run, such as the peak
// memory or the size of a repaint. Null has the same meaning here.
const run_figures *find_run(const std::vector<file_figures> &files, text_kind kind, std::uint64_t size, pager_id p)
{
    for (const file_figures &f : files) {
        auto it = f.by_pager.find(p);
        if (f.kind == kind && f.size == size && it != f.by_pager.end()) return &it->second;
    }
    return nullptr;
}

// The -1 for an absent benchmark fits both uses: time_text prints it as "n/a", and the "> 0" tests
// of the targets take it as not measured.
double bench(const side_figures &side, const std::string &name)
{
    auto it = side.bench.find(name);
    return it == side.bench.end() ? -1 : it->second;
}

// Gathers the conditions of one target. Both flags start true and can only be lowered, so the
// order of the need() calls does not matter, and a verdict without such a call reads "met".
struct verdict {
    bool measured = true, met = true;
    std::string note;  // shown after the verdict
    // `ok` is ignored when `known` is false. Callers rely on this: they may compute it from -1 or
    // from a division by zero, as long as `known` rules that case out.
    void need(bool known, bool ok)
    {
        if (!known) measured = false;
        else if (!ok) met = false;
    }
    // A failed condition outweighs a missing one: one unknown and one failed give "not met", since
    // no later figure could save the target, while one unknown and the rest passed give "not fully
    // measured".
    const char *text() const { return !measured ? (met ? "not fully measured" : "**not met**") : met ? "met" : "**not met**"; }
};

// Writes one table with a column for each pair of size and pager. The rows look their cells up
// again instead of walking the files, so a pager that was not run leaves a dash and the columns
// stay in line.
void kind_table(std::ostringstream &o, const std::vector<file_figures> &files, text_kind kind)
{
    std::vector<std::uint64_t> sizes;
    for (const file_figures &f : files)
        if (f.kind == kind) sizes.push_back(f.size);
    // The bar at the end opens an empty corner cell above the row labels. Two sizes and three
    // pagers thus make 7 columns, and the separator line below needs the same count: one for the
    // labels plus 2 × 3.
    o << "\n### " << kind_name(kind) << "\n\n|";
    for (std::uint64_t size : sizes)
        for (pager_id p : all_pagers()) o << " | " << pager_of(p).name << ", " << size_name(size);
    o << " |\n|---";
    for (size_t i = 0; i < sizes.size() * all_pagers().size(); ++i) o << "|---";
    o << "|\n";
    for (op_name op : table_ops) {
        o << "| " << op_label(op);
        for (std::uint64_t size : sizes)
            for (pager_id p : all_pagers()) {
                const op_figure *f = find_op(files, kind, size, p, op);
                o << " | " << (f ? op_cell(*f, op) : "—");
            }
        o << " |\n";
    }
    // Byte counts are shown for finished movements alone; what a timed-out one had sent so far
    // would look like a small, good figure.
    auto bytes_row = [&](const char *label, op_name op) {
        o << "| " << label;
        for (std::uint64_t size : sizes)
            for (pager_id p : all_pagers()) {
                const op_figure *f = find_op(files, kind, size, p, op);
                o << " | " << (f && f->state == op_figure::done ? fixed(f->bytes, 0) : "—");
            }
        o << " |\n";
    };
    bytes_row("bytes sent per Down", op_down);
    bytes_row("bytes sent per PgDn", op_page_down);
    o << "| peak memory";
    for (std::uint64_t size : sizes)
        for (pager_id p : all_pagers()) {
            const run_figures *r = find_run(files, kind, size, p);
            // A peak of 0 means that none was recorded, and is shown as a dash rather than "0 B".
            o << " | " << (r && r->peak_rss ? bytes_text(double(r->peak_rss)) : "—");
        }
    o << " |\n";
}

}  // namespace

// Names a size exactly, in the largest unit that divides it: 1073741824 gives "1 GiB", 1.5 times
// that gives "1536 MiB", and 30000 stays "30000 B".
std::string size_name(std::uint64_t bytes)
{
    // The lower bound matters for 0, which every unit divides: without it an empty size would read
    // "0 GiB" instead of "0 B".
    if (bytes >= 1u << 30 && bytes % (1u << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= 1u << 20 && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1u << 10 && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " B";
}

namespace {

// The note follows the verdict with nothing between them, so it has to bring its own leading
// space. A bar inside `target` or `figures` would split the cell.
void target_row(std::ostringstream &o, int n, const std::string &target, const std::string &figures, const verdict &v)
{
    o << "| " << n << " | " << target << " | " << figures << " | " << v.text() << v.note << " |\n";
}

// Target 2 and 3 ask for every movement from the end of one file under a limit.
std::string moves_after_end(const std::vector<file_figures> &files, text_kind kind, std::uint64_t size,
                            double limit, bool by_cpu, verdict &v)
{
    std::string s;
    for (op_name op : {op_up_after_end, op_page_up_after_end, op_down_after_end, op_page_down_after_end,
                       op_home_after_end}) {
        const op_figure *f = find_op(files, kind, size, pager_id::tamrix, op);
        bool known = f && f->state == op_figure::done;
        // The choice between CPU and wall time applies to the test and to the printed text alike.
        // The -1 of an unknown movement is below the limit, but need() does not look at it then.
        double value = known ? (by_cpu ? f->cpu : f->seconds) : -1;
        v.need(known, value < limit);
        s += std::string(s.empty() ? "" : ", ") + op_label(op) + " " + time_text(value);
    }
    return s;
}

// Each block builds its own verdict, so a failure in one target cannot leak into the next. The
// limits stand twice, as numbers in the need() calls and as words in the row text, and have to be
// changed together.
void targets(std::ostringstream &o, const std::vector<file_figures> &files, const side_figures &side)
{
    const std::uint64_t big = side.big_size;
    o << "\n## Targets\n\n| # | target | figures (Tamrix unless named) | verdict |\n|---|---|---|---|\n";
    {
        verdict v;
        // With no read() time this divides by zero and gives infinity or nan. The verdict is not
        // touched by that, because the next line then reports the figure as unknown.
        double ratio = side.first_screen_1g / side.read_touched_huge;
        v.need(side.first_screen_1g > 0 && side.read_touched_huge > 0, ratio <= 1.5);
        // 8u << 20 is 8 MiB, so for a file of 1 GiB the peak may reach 1073741824 + 8388608 =
        // 1082130432 bytes.
        v.need(side.tamrix_peak_1g > 0, side.tamrix_peak_1g <= big + (8u << 20));
        target_row(o, 1, "first page of " + size_name(big) + " of ordinary lines ≤ 1.5 × bare read(); peak memory ≤ size + 8 MiB",
                   time_text(side.first_screen_1g) + " = " + fixed(ratio, 2) + " × read() into a touched buffer in huge pages (" +
                       time_text(side.read_touched_huge) + "; " + fixed(side.first_screen_1g / side.read_touched_small, 2) +
                       " × the same in 4 KiB pages, " + time_text(side.read_touched_small) + "); peak memory " +
                       bytes_text(double(side.tamrix_peak_1g)) + " = size + " +
                       bytes_text(double(side.tamrix_peak_1g) - double(big)),
                   v);
    }
    {
        verdict v;
        double ratio = side.end_over_memrchr;
        // Shown beside the whole-process ratio for comparison; it has no part in the verdict.
        double bench_ratio = bench(side, "end_without_breaks:over_memrchr");
        v.need(ratio > 0, ratio <= 1.2);
        // The limit is 1 ms of wall time here, so the pager's delay in answering counts as well,
        // unlike in target 3, which looks at CPU time.
        std::string moves = moves_after_end(files, text_kind::no_break, big, 1e-3, false, v);
        target_row(o, 2, "no line break, " + size_name(big) + ": End ≤ 1.2 × one memrchr pass; then each movement < 1 ms",
                   "End " + time_text(side.end_no_break_1g) + " (CPU " + time_text(side.end_no_break_cpu_1g) + ") = " +
                       fixed(ratio, 2) + " × memrchr " + time_text(side.memrchr_1g) + " (benchmark, 100 MiB: " +
                       (bench_ratio > 0 ? fixed(bench_ratio, 2) + " ×" : std::string("n/a")) + "); " + moves,
                   v);
    }
    {
        verdict v;
        std::string s;
        // The work of a key: the whole process's CPU time per key, many keys in a row.
        v.need(!side.in_a_row.empty(), true);
        // This loop holds the 0.1 ms limit, on averages over many keys. The need() before it makes
        // an empty list count as not measured; the loop alone would then have passed without
        // testing anything.
        for (const auto &r : side.in_a_row) {
            if (r.pager != pager_id::tamrix) continue;
            // End on ordinary lines has a limit of its own, 1 ms, tested after the loop. The match
            // is on the exact label, so rewording it where the figures are made would put this row
            // under the 0.1 ms limit.
            if (r.kind == text_kind::ordinary && r.keys == std::string("End and Home")) continue;
            bool known = r.cost.user >= 0;
            // User and kernel time count together: 30 µs in the program and 20 µs in the kernel
            // make 50 µs, which is under the limit of 100 µs.
            v.need(known, known && r.cost.user + r.cost.system < 1e-4);
            s += r.keys + " on " + kind_name(r.kind) + ", " + std::to_string(side.row_keys) + " in a row: CPU " +
                 time_text(known ? r.cost.user + r.cost.system : -1) + " a key (" + time_text(r.cost.user) +
                 " in the program); ";
        }
        const op_figure *end = find_op(files, text_kind::ordinary, big, pager_id::tamrix, op_end);
        bool known = end && end->state == op_figure::done;
        v.need(known, known && end->cpu < 1e-3);
        s += "End on ordinary lines: CPU " + time_text(known ? end->cpu : -1) + ", wall " +
             time_text(known ? end->seconds : -1) + "; ";
        // A key alone, after 60 ms without any: the caches are cold again.
        s += "single keys after a pause, CPU: ";
        // These two are printed for information and do not reach the verdict.
        for (op_name op : {op_down, op_page_down}) {
            const op_figure *f = find_op(files, text_kind::ordinary, big, pager_id::tamrix, op);
            s += std::string(op_label(op)) + " " + time_text(f && f->state == op_figure::done ? f->cpu : -1) +
                 " on ordinary lines, ";
        }
        // The limit passed is a whole second, so in practice this call asks that the movements
        // were measured; the 0.1 ms limit is applied to the keys in a row above.
        s += moves_after_end(files, text_kind::lines80, big, 1, true, v) + " on 80-character lines";
        // The same movements without the terminal: the pager's own code.
        double down = bench(side, "down_ordinary"), page_down = bench(side, "page_down_ordinary"),
               end_ordinary = bench(side, "end_ordinary");
        // The three benchmark figures appear together or not at all, and a missing one does not
        // change the verdict.
        if (down > 0 && page_down > 0 && end_ordinary > 0)
            s += "; benchmark, pager code alone: Down " + time_text(down) + ", PgDn " + time_text(page_down) +
                 ", End " + time_text(end_ordinary);
        target_row(o, 3, "Down, PgDn on ordinary lines and every movement on " + size_name(big) +
                             " of 80-character lines < 0.1 ms of work; End on ordinary lines < 1 ms",
                   s, v);
    }
    {
        verdict v;
        std::string s;
        for (text_kind kind : {text_kind::ordinary, text_kind::lines80, text_kind::no_break}) {
            const run_figures *t = find_run(files, kind, big, pager_id::tamrix);
            const run_figures *l = find_run(files, kind, big, pager_id::less);
            bool known = t && l && t->ops[op_down].state == op_figure::done && l->ops[op_down].state == op_figure::done;
            // On text without a break the Down figures are printed but not compared with less. The
            // PgDn test further down does apply to all three kinds.
            if (kind != text_kind::no_break) v.need(known, known && t->ops[op_down].bytes <= l->ops[op_down].bytes);
            s += std::string(kind_name(kind)) + ": Down " + (t ? fixed(t->ops[op_down].bytes, 0) : "n/a") + " B (less " +
                 (known ? fixed(l->ops[op_down].bytes, 0) : std::string("n/a")) + " B)";
            bool page_known = t && t->ops[op_page_down].state == op_figure::done;
            // The limit is the page written whole, blanks included. The shorter repaint with its
            // blanks erased is printed next to it and not tested.
            v.need(page_known, page_known && t->ops[op_page_down].bytes <= t->repaint_bytes);
            s += ", PgDn " + (page_known ? fixed(t->ops[op_page_down].bytes, 0) : std::string("n/a")) +
                 " B (23 rows written whole " + (t ? fixed(t->repaint_bytes, 0) : "n/a") + " B, with their blanks erased " +
                 (t ? fixed(t->short_repaint_bytes, 0) : "n/a") + " B); ";
        }
        target_row(o, 4, "bytes per Down ≤ less's; per PgDn ≤ a full repaint of 23 rows", s, v);
    }
    {
        verdict v;
        // 104857600 bytes in 0.08 s make about 1.31e9 bytes per second, which passes. A time of
        // zero or less is ruled out as unknown on the next line, whatever the division gave.
        double rate = double(side.viqr_size) / side.viqr_tamrix;
        v.need(side.viqr_tamrix > 0, rate >= 1e9);
        double bench_rate = bench(side, "bm_viqr_convert_to_vietnet:bytes_per_second");
        // The note leaves the verdict as it is and just tells the reader that the benchmark
        // reached the rate. The negated test, unlike a plain "<", also holds when the rate is nan.
        if (bench_rate >= 1e9 && !(rate >= 1e9)) v.note = " on this text; met on the benchmark's text";
        target_row(o, 5, "VIQR conversion ≥ 1 GB/s",
                   "F2 0 on " + size_name(side.viqr_size) + ": " + time_text(side.viqr_tamrix) + " = " +
                       (side.viqr_tamrix > 0 ? rate_text(rate) : "n/a") + " (CPU " + time_text(side.viqr_tamrix_cpu) +
                       "); benchmark " + (bench_rate > 0 ? rate_text(bench_rate) : "n/a") + "; recode " +
                       (side.viqr_recode > 0 ? rate_text(double(side.viqr_size) / side.viqr_recode) : "n/a") +
                       "; memcpy " + (side.viqr_memcpy > 0 ? rate_text(double(side.viqr_size) / side.viqr_memcpy) : "n/a"),
                   v);
    }
    {
        verdict v;
        double draw = bench(side, "page_draw_translated");
        // Judged by the benchmark alone; the whole-process CPU time in the row also covers the
        // redraw that goes with the key.
        v.need(draw > 0, draw < 20e-6);
        target_row(o, 6, "page draw in a translated encoding < 20 µs",
                   "benchmark " + time_text(draw) + "; whole process, F2 1 with its redraw: CPU " +
                       time_text(side.translated_page_cpu),
                   v);
    }
    {
        verdict v;
        auto t = side.small_start.find(pager_id::tamrix), l = side.small_start.find(pager_id::less);
        // Both pagers need a time above zero, or there is nothing to compare. There is no
        // allowance for noise: an equal time passes, and one slightly longer fails.
        bool known = t != side.small_start.end() && l != side.small_start.end() && t->second > 0 && l->second > 0;
        v.need(known, known && t->second <= l->second);
        std::string s, bigger;
        for (auto [p, secs] : side.small_start)
            s += std::string(s.empty() ? "" : ", ") + pager_of(p).name + " " + time_text(secs);
        // The smaller file is shown for comparison and is not judged.
        for (auto [p, secs] : side.smallest_start)
            bigger += std::string(bigger.empty() ? "" : ", ") + pager_of(p).name + " " + time_text(secs);
        target_row(o, 7, "start-up to the first screen on a small file no slower than less",
                   size_name(side.small_size) + " of ordinary lines, median: " + s + "; " +
                       size_name(side.smallest_size) + ": " + bigger,
                   v);
    }
}

}  // namespace

// Builds the whole report in memory and returns it; writing it out is left to the caller.
// `machine` goes in as it stands, so it may hold Markdown of its own.
std::string markdown_report(const std::vector<file_figures> &files, const side_figures &side, const std::string &machine,
                            int limit_ms)
{
    std::ostringstream o;
    o << "## Whole-process figures\n\n" << machine << "\n";
    // The limit is given in whole seconds by integer division: 20000 reads "20 s". The 30 s for
    // the first screen, the screen size and the numbers of presses are plain text here and have to
    // follow the measuring code by hand.
    o << "\nEach figure runs from the key (or, for the first screen, from the start of the "
         "process) to the last byte of the screen it leads to, in an 80 × 25 pseudo-terminal "
         "with TERM=xterm-256color, page cache warm. For single keys the pager's own CPU time "
         "follows in brackets. less moves by screen rows; vim -R scrolls whole lines with "
         "Ctrl-E and Ctrl-Y, pages with PgDn and PgUp, and goes to the end with G$ and back "
         "with gg0. A movement that did not finish within the limit (" << limit_ms / 1000 << " s, "
         "30 s for the first screen) shows \"> limit\"; what came after it in the same run "
         "was not measured (—). Single keys are the median of up to 10 (Down), 5 (PgDn) or "
         "3 (after End) presses.\n";
    for (text_kind kind : {text_kind::ordinary, text_kind::lines80, text_kind::no_break}) kind_table(o, files, kind);
    o << "\n### Beside the machine's own limits\n\n| figure | value |\n|---|---|\n";
    o << "| bare read() of " << size_name(side.big_size) << " in 30 KiB requests, touched buffer in huge pages | "
      << time_text(side.read_touched_huge) << " |\n";
    o << "| the same into a touched buffer in 4 KiB pages | " << time_text(side.read_touched_small) << " |\n";
    o << "| Tamrix first screen of that file (median) | " << time_text(side.first_screen_1g) << " |\n";
    o << "| one memrchr pass over " << size_name(side.big_size) << " without a break | " << time_text(side.memrchr_1g) << " |\n";
    // The 5 is written out here and not taken from the figures, so it must be kept equal to the
    // number of passes really made.
    o << "| Tamrix End on that file, each right after such a pass (median of " << 5 << ") | "
      << time_text(side.end_no_break_1g) << ", " << fixed(side.end_over_memrchr, 2) << " × the pass |\n";
    o << "| VIQR, " << size_name(side.viqr_size) << ": Tamrix F2 0 | " << time_text(side.viqr_tamrix) << " |\n";
    o << "| the same text: recode VIQR..UTF-8 | " << time_text(side.viqr_recode) << " |\n";
    o << "| the same text: memcpy | " << time_text(side.viqr_memcpy) << " |\n";
    for (const auto &r : side.in_a_row)
        o << "| " << pager_of(r.pager).name << ", " << kind_name(r.kind) << ", " << r.keys << " in turn, " << side.row_keys
          << " keys in a row: CPU a key in the program + in the kernel | " << time_text(r.cost.user) << " + "
          << time_text(r.cost.system) << " |\n";
    for (auto [p, secs] : side.small_start)
        o << "| " << pager_of(p).name << ", first screen of " << size_name(side.small_size) << " (median) | " << time_text(secs) << " |\n";
    for (auto [p, secs] : side.smallest_start)
        o << "| " << pager_of(p).name << ", first screen of " << size_name(side.smallest_size) << " (median) | " << time_text(secs) << " |\n";
    if (!side.bench.empty()) {
        o << "\n### Google Benchmark figures used above\n\n| benchmark | value |\n|---|---|\n";
        // The unit follows from the name: a ":bytes_per_second" ending is a rate, another name
        // with a colon, such as "end_without_breaks:over_memrchr", is a plain ratio, and a name
        // without one is a time in seconds. The rate has to be tested first because its name holds
        // a colon too.
        for (auto [name, value] : side.bench)
            o << "| " << name << " | "
              << (name.find(":bytes_per_second") != std::string::npos ? rate_text(value)
                  : name.find(":") != std::string::npos                ? fixed(value, 2)
                                                                       : time_text(value))
              << " |\n";
    }
    targets(o, files, side);
    return o.str();
}

// Writes two tables and a small script of settings into `folder`, which has to exist, since
// opening a stream creates files but not directories. Existing files of the same names are
// replaced.
void write_chart_data(const std::vector<file_figures> &files, const std::string &folder, int limit_ms)
{
    // The charts show the largest size found over all kinds. A kind that was not measured at that
    // size gets "-" in its columns, and with no files at all the size stays 0.
    std::uint64_t big = 0;
    for (const file_figures &f : files) big = std::max(big, f.size);
    // Seconds; a movement that ran out of time is drawn at the limit, one not run is missing.
    auto value = [&](text_kind kind, std::uint64_t size, pager_id p, op_name op) -> std::string {
        const op_figure *f = find_op(files, kind, size, p, op);
        if (!f || f->state == op_figure::not_run || f->state == op_figure::skipped) return "-";
        // Plain seconds without a unit, so that the column can be plotted; six digits keep whole
        // microseconds, and 0.0000123 becomes 0.000012.
        return fixed(f->seconds, 6);
    };
    std::ofstream times(folder + "/chart-times.dat");
    times << "# operation Tamrix less vim (seconds, files of " << size_name(big) << ")\n";
    struct row {
        const char *label;
        text_kind kind;
        op_name op;
    } rows[] = {
        {"first screen; ordinary", text_kind::ordinary, op_first_screen},
        {"End; ordinary", text_kind::ordinary, op_end},
        {"Home after End; ordinary", text_kind::ordinary, op_home_after_end},
        {"200 x Down; ordinary", text_kind::ordinary, op_down_200},
        {"20 x PgUp; ordinary", text_kind::ordinary, op_page_up_20},
        {"End; 80-char lines", text_kind::lines80, op_end},
        {"first screen; no break", text_kind::no_break, op_first_screen},
        {"End; no break", text_kind::no_break, op_end},
        {"Down; no break", text_kind::no_break, op_down},
    };
    for (const row &r : rows) {
        // The quotes keep a label with spaces in one column. The columns after it come in the
        // order of all_pagers(), which the heading line above repeats by hand.
        times << '"' << r.label << '"';
        for (pager_id p : all_pagers()) times << ' ' << value(r.kind, big, p, r.op);
        times << '\n';
    }
    std::ofstream bytes(folder + "/chart-bytes.dat");
    bytes << "# key Tamrix less vim (bytes sent)\n";
    for (text_kind kind : {text_kind::ordinary, text_kind::lines80})
        for (op_name op : {op_down, op_page_down}) {
            bytes << '"' << op_label(op) << "; " << (kind == text_kind::ordinary ? "ordinary" : "80-char lines") << '"';
            for (pager_id p : all_pagers()) {
                const op_figure *f = find_op(files, kind, big, p, op);
                // A movement that timed out is left out here, though the chart of times draws it
                // at the limit: its byte count is not that of a finished screen.
                bytes << ' ' << (f && f->state == op_figure::done ? fixed(f->bytes, 0) : "-");
            }
            bytes << '\n';
        }
    std::ofstream limit(folder + "/chart-limit.gp");
    // Dividing by 1000.0 keeps the fraction, so 1500 gives 1.5. The size is written in quotes
    // because it is a text such as "1 GiB".
    limit << "limit = " << limit_ms / 1000.0 << "\nbig = \"" << size_name(big) << "\"\n";
}
