// A whole text repaired part by part on several threads: the parts (between
// blank lines far enough apart that the repairer starts afresh at them), each
// given to a repairer of its own, and the results put together in order.

#include "encodings/mojibake.h"

#include "encodings/mojibake_lines.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using namespace mojibake_lines;

namespace {

// The end of the part that starts at `start`: after the first blank line that
// ends part_length characters or more after it, else the text's end. Lines
// before the one holding start + part_length cannot end it, so the search
// starts at that line's start (a line after a line break is cut at spaces,
// where it is long, the same way whatever came before).
std::size_t part_end(std::u32string_view text, std::size_t start)
{
    if (text.size() - start <= part_length)
        return text.size();
    const std::size_t target = start + part_length;
    const std::size_t brk = text.rfind(U'\n', target - 1);
    std::size_t at = brk == std::u32string_view::npos || brk < start ? start : brk + 1;
    while (at < text.size()) {
        std::size_t end = line_end(text, at);
        end = end == std::u32string::npos ? text.size() : end;
        if (end >= target && end < text.size() && is_blank(text.substr(at, end - at)))
            return end;
        at = end;
    }
    return text.size();
}

}  // namespace

std::vector<std::size_t> mojibake_parts(std::u32string_view text)
{
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size();)
        ends.push_back(at = part_end(text, at));
    if (ends.empty())
        ends.push_back(0);
    return ends;
}

namespace {

// A part repaired, waiting for the parts before it to be put in place.
struct part_result {
    std::u32string out;
    std::vector<repair_span> spans;
    std::vector<std::int64_t> by_reading;
    std::int64_t lines = 0;
    bool ready = false;
};

// Runs work(i) for i in [0, count) on up to `threads` threads.
template <class F> void on_threads(std::size_t count, unsigned threads, const F &work)
{
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i; (i = next++) < count;)
            work(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::min<std::size_t>(std::max(threads, 1u), count); ++t)
        pool.emplace_back(run);
    run();
    for (std::thread &t : pool)
        t.join();
}

// Adds a part's spans, its lines counted from `lines`, to *spans.
void merge_spans(const std::vector<repair_span> &part, std::int64_t lines, std::vector<repair_span> *spans)
{
    for (repair_span s : part) {
        s.first_line += lines, s.last_line += lines;
        if (!spans->empty() && spans->back().reading == s.reading && spans->back().last_line + 1 >= s.first_line)
            spans->back().last_line = s.last_line;
        else
            spans->push_back(s);
    }
}

// The parts' results put in order into the caller's text and spans as they
// come in; each part's room, once copied, goes to the next part a thread
// takes, so memory is touched for the first time only once a thread.
class part_order {
public:
    part_order(std::size_t parts, std::u32string *out, std::vector<repair_span> *spans,
               std::vector<std::int64_t> *lines_by_reading)
        : results_(parts), out_(out), spans_(spans), lines_by_reading_(lines_by_reading)
    {
    }
    // Room for a part's characters, empty.
    std::u32string room()
    {
        std::lock_guard<std::mutex> hold(lock_);
        std::u32string r;
        if (!spare_.empty())
            r = std::move(spare_.back()), spare_.pop_back();
        r.clear();
        return r;
    }
    // Part i is done: it, and any after it already done, go into place.
    void done(std::size_t i, part_result &&r)
    {
        std::lock_guard<std::mutex> hold(lock_);
        results_[i] = std::move(r);
        results_[i].ready = true;
        for (; placed_ < results_.size() && results_[placed_].ready; ++placed_)
            place(results_[placed_]);
    }

private:
    void place(part_result &r)
    {
        out_->append(r.out);
        merge_spans(r.spans, lines_, spans_);
        lines_ += r.lines;
        if (lines_by_reading_) {
            lines_by_reading_->resize(mojibake_readings().size());
            for (std::size_t k = 0; k < r.by_reading.size(); ++k)
                (*lines_by_reading_)[k] += r.by_reading[k];
        }
        spare_.push_back(std::move(r.out));
        r = part_result{};
    }

    std::mutex lock_;
    std::vector<part_result> results_;
    std::size_t placed_ = 0;  // the parts before this one are in place
    std::int64_t lines_ = 0;  // lines in them
    std::vector<std::u32string> spare_;
    std::u32string *out_;
    std::vector<repair_span> *spans_;
    std::vector<std::int64_t> *lines_by_reading_;
};

}  // namespace

void repair_text(std::u32string_view text, unsigned threads, std::u32string *out, std::vector<repair_span> *spans,
                 std::vector<std::int64_t> *lines_by_reading)
{
    const std::vector<std::size_t> ends = mojibake_parts(text);
    part_order order(ends.size(), out, spans, lines_by_reading);
    out->reserve(out->size() + text.size());  // repaired text is hardly ever longer; untouched room costs nothing
    on_threads(ends.size(), threads, [&](std::size_t i) {
        const std::size_t from = i == 0 ? 0 : ends[i - 1];
        const std::u32string_view part = text.substr(from, ends[i] - from);
        mojibake_repairer fix;
        part_result r;
        r.out = order.room();
        fix.repair(part.data(), part.size(), true, &r.out);
        r.spans = fix.spans();
        r.by_reading = fix.lines_by_reading();
        r.lines = lines_in(part);
        order.done(i, std::move(r));
    });
}
