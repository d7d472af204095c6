// The runs over one file. Each movement is timed from the moment its key is sent
// to the last byte of the screen it leads to: the screen the driver foresees from
// the file, or, where a pager's screen is not foreseen, the tag of a command typed
// after the keys, or simply the end of the output.

#include "scenario.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <vterm_keycodes.h>

namespace {

constexpr int quiet_ms = 60;             // no output for this long: the screen is complete
constexpr int quiet_unforeseen_ms = 250; // the same where only the output's end tells
constexpr int first_limit_ms = 30000;
constexpr int moves_from_end_rounds = 3;
constexpr double slow_key_s = 1.0;       // a key slower than this is not repeated
constexpr int single_downs = 10, single_page_downs = 5, batch_downs = 200, batch_page_ups = 20;

// Where the first text row is: `line` rows after the start, or `line` rows
// before the end of the text.
struct view {
    bool from_end;
    std::uint64_t line;
};

enum class wait_mode { rows, sync, quiet };

struct sample {
    bool ok;
    double seconds, cpu, bytes;
    std::vector<std::string> rows;  // the rows waited for, if any
};

double seconds_between(bench_clock::time_point a, bench_clock::time_point b)
{
    return b > a ? std::chrono::duration<double>(b - a).count() : 0;
}

std::vector<std::string> expected_rows(const pager &p, const mapped_text &t, view v)
{
    if (p.whole_lines) return v.from_end ? std::vector<std::string>{} : t.rows_from_line(v.line, 3);
    if (v.from_end) {
        std::vector<std::string> rows = t.last_rows(int(v.line));
        rows.resize(size_t(p.text_rows));
        return rows;
    }
    std::vector<std::string> rows = t.first_rows(int(v.line) + p.text_rows);
    return {rows.begin() + std::ptrdiff_t(v.line), rows.end()};
}

bool shows(const pager_session &s, int first_row, const std::vector<std::string> &rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (s.row(first_row + int(i)) != rows[i]) return false;
    return true;
}

size_t trimmed_length(const std::string &row)
{
    size_t n = row.size();
    while (n > 0 && row[n - 1] == ' ') --n;
    return n;
}

// A full repaint of these rows: for each, a cursor move ("ESC [ row ; 1 H") and
// all its 80 columns, or (short) its text and, when that is shorter, an erase of
// the rest ("ESC [ K").
double repaint_bytes(const std::vector<std::string> &rows, int first_row, bool short_form)
{
    double total = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        total += double(std::to_string(first_row + int(i)).size() + 5 +
                        (!short_form ? rows[i].size()
                         : trimmed_length(rows[i]) < rows[i].size() ? trimmed_length(rows[i]) + 3
                                                                    : rows[i].size()));
    return total;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A movement that ran out of time stands for itself; of the others the median
// is kept.
void add(op_figure &f, const sample &s)
{
    if (f.state == op_figure::timed_out) return;
    ++f.count;
    f.all_seconds.push_back(s.seconds);
    f.all_cpu.push_back(s.cpu);
    f.bytes += (s.bytes - f.bytes) / f.count;
    f.seconds = s.ok ? median(f.all_seconds) : s.seconds;
    f.cpu = s.ok ? median(f.all_cpu) : s.cpu;
    f.state = s.ok ? op_figure::done : op_figure::timed_out;
}

// One pager over one file, restarted when a key has run out of time.
class pager_run {
public:
    pager_run(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &t)
        : p_(p), setup_(setup), file_(file), t_(t)
    {
    }

    bool running() const { return session_ != nullptr; }
    bool started_once() const { return started_ok_; }
    std::uint64_t peak_rss() const { return peak_; }

    // Starts the pager and waits for its first screen.
    sample start()
    {
        stop();
        session_ = std::make_unique<pager_session>(pager_argv(p_, setup_.tamrix, file_), pager_env(setup_.home));
        std::vector<std::string> rows = expected_rows(p_, t_, {false, 0});
        bool ok = session_->wait_for([&] { return shows(*session_, p_.top_row, rows); }, quiet_ms, first_limit_ms);
        sample s{ok, seconds_between(session_->started(), session_->last_output()), session_->cpu_ns() / 1e9,
                 double(session_->bytes()), rows};
        if (ok) {
            started_ok_ = true;
        } else {
            s.seconds = first_limit_ms / 1000.0;
            stop();
        }
        return s;
    }

    // Sends the keys `times` times and waits for the screen of `v` (rows), for
    // the pager's sync tag (sync), or for the end of the output (quiet).
    sample step(const std::vector<key_press> &keys, int times, view v, wait_mode mode)
    {
        if (mode == wait_mode::sync && !p_.sync) mode = wait_mode::rows;
        std::vector<std::string> rows = mode == wait_mode::rows ? expected_rows(p_, t_, v) : std::vector<std::string>{};
        if (mode == wait_mode::rows && rows.empty()) mode = p_.sync ? wait_mode::sync : wait_mode::quiet;
        pager_session &s = *session_;
        std::string tag = "tb" + std::to_string(++tags_);
        auto t0 = bench_clock::now();
        std::uint64_t cpu0 = s.cpu_ns(), bytes0 = s.bytes();
        for (int i = 0; i < times; ++i)
            for (const key_press &k : keys) s.press(k);
        std::function<bool()> done = [&] { return shows(s, p_.top_row, rows); };
        int quiet = quiet_ms;
        if (mode == wait_mode::sync) {
            s.type(p_.sync(tag));
            done = [&] { return s.row(25).find(tag) != std::string::npos; };
        } else if (mode == wait_mode::quiet) {
            done = [&] { return s.bytes() > bytes0; };
            quiet = quiet_unforeseen_ms;
        }
        bool ok = s.wait_for(done, quiet, setup_.limit_ms);
        sample r{ok, seconds_between(t0, s.last_output()), (s.cpu_ns() - cpu0) / 1e9, double(s.bytes() - bytes0), rows};
        if (!ok) {
            r.seconds = setup_.limit_ms / 1000.0;
            stop();
        }
        return r;
    }

    void stop()
    {
        if (!session_) return;
        std::uint64_t rss = session_->peak_rss();
        if (rss > peak_) peak_ = rss;
        session_.reset();
        // A vim that was killed leaves its swap file beside the text.
        std::string dir = file_.substr(0, file_.rfind('/') + 1), name = file_.substr(dir.size());
        std::remove((dir + "." + name + ".swp").c_str());
    }

private:
    const pager &p_;
    const run_setup &setup_;
    const std::string &file_;
    const mapped_text &t_;
    std::unique_ptr<pager_session> session_;
    std::uint64_t peak_ = 0;
    int tags_ = 0;
    bool started_ok_ = false;
};

bool single_line(const mapped_text &t) { return !std::memchr(t.data(), '\n', size_t(t.size())); }

// Down one at a time, 200 at once, then PgDn one at a time, from the start.
void forward_moves(pager_run &run, const pager &p, const mapped_text &t, const run_setup &setup, run_figures &f)
{
    std::uint64_t at = 0;
    if (p.whole_lines && single_line(t)) {
        for (op_name op : {op_down, op_down_200}) {
            f.ops[op].state = op_figure::skipped;
            f.ops[op].note = "one line: nothing to scroll";
        }
    } else {
        op_figure &down = f.ops[op_down];
        for (int i = 0; i < single_downs && run.running(); ++i) {
            sample s = run.step(p.down, 1, {false, ++at}, wait_mode::rows);
            add(down, s);
            if (!p.whole_lines) f.new_line_chars += double(trimmed_length(s.rows.back()));
            if (!s.ok || s.seconds > slow_key_s) break;
        }
        if (down.count > 0 && !p.whole_lines) f.new_line_chars /= down.count;
        if (!run.running()) return;
        if (down.seconds * batch_downs > setup.limit_ms / 1000.0) {
            f.ops[op_down_200].state = op_figure::skipped;
            f.ops[op_down_200].note = "one Down is too slow";
        } else {
            at += batch_downs;
            add(f.ops[op_down_200], run.step(p.down, batch_downs, {false, at}, wait_mode::rows));
        }
    }
    // Where vim's page ends is not foreseen; the bytes are what is measured here.
    op_figure &page_down = f.ops[op_page_down];
    for (int i = 0; i < single_page_downs && run.running(); ++i) {
        at += std::uint64_t(p.text_rows);
        sample s = run.step(p.page_down, 1, {false, at}, p.whole_lines ? wait_mode::quiet : wait_mode::rows);
        add(page_down, s);
        if (!s.rows.empty()) {
            f.repaint_bytes += repaint_bytes(s.rows, p.top_row, false);
            f.short_repaint_bytes += repaint_bytes(s.rows, p.top_row, true);
        }
        if (!s.ok || s.seconds > slow_key_s) break;
    }
    if (page_down.count > 0) {
        f.repaint_bytes /= page_down.count;
        f.short_repaint_bytes /= page_down.count;
    }
}

// End, then one of each movement from there, then Home; a few rounds unless
// End is slow.
void moves_from_end(pager_run &run, const pager &p, run_figures &f)
{
    const std::uint64_t page = std::uint64_t(p.text_rows);
    struct move {
        op_name op;
        const std::vector<key_press> &keys;
        view v;
    } moves[] = {
        {op_end, p.end, {true, page}},
        {op_up_after_end, p.up, {true, page + 1}},
        {op_page_up_after_end, p.page_up, {true, 2 * page + 1}},
        {op_down_after_end, p.down, {true, 2 * page}},
        {op_page_down_after_end, p.page_down, {true, page}},
        {op_home_after_end, p.home, {false, 0}},
    };
    for (int round = 0; round < moves_from_end_rounds; ++round) {
        for (const move &m : moves) {
            if (!run.running()) return;
            add(f.ops[m.op], run.step(m.keys, 1, m.v, wait_mode::rows));
        }
        if (f.ops[op_end].seconds > slow_key_s) return;
    }
}

// End again, untimed, then 20 PgUp at once.
void page_ups_from_end(pager_run &run, const pager &p, run_figures &f)
{
    const std::uint64_t page = std::uint64_t(p.text_rows);
    if (!run.step(p.end, 1, {true, page}, wait_mode::rows).ok) return;
    add(f.ops[op_page_up_20], run.step(p.page_up, batch_page_ups, {true, page * (batch_page_ups + 1)}, wait_mode::rows));
}

}  // namespace

const char *op_label(op_name op)
{
    static const char *const labels[op_count] = {
        "first screen", "Down (one)", "200 x Down", "PgDn (one)", "End",
        "Up after End", "PgUp after End", "Down after End", "PgDn after End", "Home after End",
        "20 x PgUp from the end",
    };
    return labels[op];
}

run_figures run_pager(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &text)
{
    run_figures f;
    pager_run run(p, setup, file, text);
    add(f.ops[op_first_screen], run.start());
    if (!run.started_once()) {
        f.peak_rss = run.peak_rss();
        return f;
    }
    forward_moves(run, p, text, setup, f);
    // Each group of movements starts afresh when the one before ran out of time.
    if (!run.running()) run.start();
    if (run.running()) moves_from_end(run, p, f);
    if (f.ops[op_end].state == op_figure::done) {
        if (!run.running()) run.start();
        if (run.running()) page_ups_from_end(run, p, f);
    }
    run.stop();
    f.peak_rss = run.peak_rss();
    return f;
}

op_figure first_screen(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &text)
{
    op_figure f;
    pager_run run(p, setup, file, text);
    add(f, run.start());
    return f;
}

op_figure tamrix_encoding_key(const run_setup &setup, const std::string &file, const mapped_text &text, char digit)
{
    op_figure f;
    pager_session s({setup.tamrix, file}, pager_env(setup.home));
    std::vector<std::string> first = expected_rows(pager_of(pager_id::tamrix), text, {false, 0});
    auto menu_shown = [&] {
        for (int y = 2; y <= 24; ++y)
            if (s.row(y).find("[0] VIQR/Viet-net") != std::string::npos) return true;
        return false;
    };
    if (!s.wait_for([&] { return shows(s, 2, first); }, quiet_ms, first_limit_ms)) return f;
    s.press({int(VTERM_KEY_FUNCTION(2)), 0, false});
    if (!s.wait_for(menu_shown, quiet_ms, setup.limit_ms)) return f;
    auto t0 = bench_clock::now();
    std::uint64_t cpu0 = s.cpu_ns(), bytes0 = s.bytes();
    s.press({0, char32_t(digit), false});
    // VIQR text changes as it is rewritten; the other encodings show this ASCII text as it is.
    auto page_shown = [&] {
        if (menu_shown()) return false;
        if (digit != '0') return shows(s, 2, first) && s.row(1).find("VISCII") != std::string::npos;
        return s.row(2) != first[0] && trimmed_length(s.row(2)) > 0 && s.row(2).find("Xin ch") == std::string::npos;
    };
    bool ok = s.wait_for(page_shown, quiet_ms, setup.limit_ms);
    add(f, {ok, seconds_between(t0, s.last_output()), (s.cpu_ns() - cpu0) / 1e9, double(s.bytes() - bytes0), {}});
    return f;
}

std::vector<end_round> tamrix_end_rounds(const run_setup &setup, const std::string &file, const mapped_text &text,
                                         int rounds, double (*beside)(void *), void *context)
{
    const pager &p = pager_of(pager_id::tamrix);
    std::vector<end_round> out;
    pager_run run(p, setup, file, text);
    run.start();
    for (int i = 0; i < rounds && run.running(); ++i) {
        double bare = beside(context);
        sample end = run.step(p.end, 1, {true, std::uint64_t(p.text_rows)}, wait_mode::rows);
        if (!end.ok) break;
        out.push_back({bare, end.seconds, end.cpu});
        if (!run.step(p.home, 1, {false, 0}, wait_mode::rows).ok) break;
    }
    run.stop();
    return out;
}

key_cost keys_in_a_row(const pager &p, const run_setup &setup, const std::string &file, const mapped_text &text,
                       const std::vector<key_press> &forward, const std::vector<key_press> &back, int run, int count)
{
    key_cost c;
    pager_session s(pager_argv(p, setup.tamrix, file), pager_env(setup.home));
    std::vector<std::string> first = expected_rows(p, text, {false, 0});
    if (!s.wait_for([&] { return shows(s, p.top_row, first); }, quiet_ms, first_limit_ms)) return c;
    const auto [user0, system0] = s.user_and_system();
    for (int i = 0; i < count; ++i) {
        const std::uint64_t before = s.bytes();
        for (const key_press &k : (i / run) % 2 ? back : forward) s.press(k);
        if (!s.wait_quiet(before, 0, setup.limit_ms)) return c;
    }
    const auto [user1, system1] = s.user_and_system();
    c.user = (user1 - user0) / count;
    c.system = (system1 - system0) / count;
    return c;
}
