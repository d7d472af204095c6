// The line model on any buffer: the forward step against the definition of a
// line, and both forms of the backward step (the block-wise search and the plain
// scan) as its exact inverse from every line start and from flen. The buffer is a
// block of exactly flen bytes, so a read outside 0..flen-1 is reported.
//
// Input: a first byte, then the data. A first byte of 128 or more repeats the data
// (first byte - 127) times, up to 64 KiB, so that a short input can make a
// paragraph long enough for the backward search to go through all its block sizes.

#include "pager/line_model.h"
#include "instruments/line_scan.h"
#include "support/check.h"
#include "support/held_buffer.h"
#include "support/line_reference.h"
#include "viewer/loading.h"

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t largest = 65536;

std::vector<uchar> buffer_from(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) return {};
    int times = data[0] >= 128 ? data[0] - 127 : 1;
    std::vector<uchar> bytes;
    for (int i = 0; i < times && bytes.size() < largest; ++i)
        bytes.insert(bytes.end(), data + 1, data + size);
    if (times > 1 && bytes.size() > largest) bytes.resize(largest);
    return bytes;
}

void check_forward(const std::vector<ref_line> &lines)
{
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        ulong got = compute_next_line(lines[i].start);
        require(got == lines[i].next, "compute_next_line(%u) = %u, the line after starts at %u",
                unsigned(lines[i].start), unsigned(got), unsigned(lines[i].next));
    }
    require(lines.back().next == ulong(flen), "the last line ends at %u, flen is %u",
            unsigned(lines.back().next), unsigned(flen));
}

// The plain scan reads back to the paragraph's start from every step, which is
// quadratic over a long paragraph; past this many lines it is asked only near
// the ends and at some 40 places between.
constexpr std::size_t scan_all_up_to = 200;

bool scan_here(std::size_t i, std::size_t n)
{
    return n <= scan_all_up_to || i < 20 || i + 20 > n || i % (n / 40) == 0;
}

void check_backward(const std::vector<ref_line> &lines)
{
    std::vector<ulong> starts;
    for (const ref_line &l : lines) starts.push_back(l.start);
    starts.push_back(ulong(flen));
    for (std::size_t i = 1; i < starts.size(); ++i) {
        ulong fast = compute_prev_line(starts[i]);
        require(fast == starts[i - 1], "compute_prev_line(%u) = %u, the line before starts at %u",
                unsigned(starts[i]), unsigned(fast), unsigned(starts[i - 1]));
        if (!scan_here(i, starts.size())) continue;
        ulong plain = compute_prev_line_scan(starts[i]);
        require(plain == starts[i - 1], "compute_prev_line_scan(%u) = %u, the line before starts at %u",
                unsigned(starts[i]), unsigned(plain), unsigned(starts[i - 1]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<uchar> bytes = buffer_from(data, size);
    if (bytes.empty()) return 0;
    hold_bytes(bytes.data(), bytes.size());
    std::vector<ref_line> lines = ref_lines(bytes.data(), ulong(bytes.size()));
    require(lines.front().start == 0, "the first line starts at 0");
    check_forward(lines);
    check_backward(lines);
    drop_bytes();
    return 0;
}
