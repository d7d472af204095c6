// The wildcard matcher on any pattern and name: the same answer as a plain table
// of which pattern prefix matches which name prefix (with the rules for a leading
// dot, for "*.*" and for names longer than a directory entry's), and an answer in
// time linear in the two lengths: both made four times as long, a long run may
// take about four times as long, not sixteen.
//
// Input: the pattern, a zero byte, the name. In both, the bytes 01 c x stand for
// x repeated ((c & 63) + 1) * 64 times, so that a short input can spell a long
// pattern or name such as "*aaa...ab" against "aaa...a".

#include "platform/dirsearch.h"
#include "support/check.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t longest = std::size_t(1) << 20;  // expanded length kept

std::string expand(const std::uint8_t *p, std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n && s.size() < longest; ++i) {
        if (p[i] == 1 && i + 2 < n) {
            s.append(std::size_t((p[i + 1] & 63) + 1) * 64, char(p[i + 2]));
            i += 2;
        } else {
            s += char(p[i]);
        }
    }
    if (s.size() > longest) s.resize(longest);
    return s;
}

// Whether the whole of `p` matches the whole of `s`, '*' any run and '?' any one
// byte, by filling the table row by row over the pattern.
bool table_match(const std::string &p, const std::string &s)
{
    std::vector<char> row(s.size() + 1, 0), next(s.size() + 1);
    row[0] = 1;
    for (char pc : p) {
        if (pc == '*') {
            next[0] = row[0];
            for (std::size_t j = 1; j <= s.size(); ++j) next[j] = row[j] || next[j - 1];
        } else {
            next[0] = 0;
            for (std::size_t j = 1; j <= s.size(); ++j)
                next[j] = row[j - 1] && (pc == '?' || pc == s[j - 1]);
        }
        std::swap(row, next);
    }
    return row[s.size()];
}

bool reference_match(const std::string &p, const std::string &s)
{
    if (s.size() > NAME_MAX) return false;  // no directory entry is named so
    if (!s.empty() && s[0] == '.' && (p.empty() || p[0] != '.')) return false;
    if (p == "*.*") return true;
    return table_match(p, s);
}

// Processor time, not the wall clock's, so that other programs on the machine do
// not count.
double seconds_for(const std::string &p, const std::string &s)
{
    std::clock_t t0 = std::clock();
    volatile bool answer = wild_match(p.c_str(), s.c_str());
    (void)answer;
    return double(std::clock() - t0) / CLOCKS_PER_SEC;
}

// Each byte `times` times: the same shape of pattern and name, `times` as long.
std::string stretched(const std::string &s, int times)
{
    std::string out;
    out.reserve(s.size() * std::size_t(times));
    for (char c : s) out.append(std::size_t(times), c);
    return out;
}

// Time linear in the lengths: a run long enough to measure is timed again on the
// pattern and the name stretched to four times their length (two times for the
// slow ones), which may take about four (two) times as long and not the sixteen
// (four) times of a matcher quadratic in the lengths. The two are timed in turns,
// the fastest of three runs of each counting. A very slow run fails outright.
[[maybe_unused]] void check_time(const std::string &p, const std::string &s)
{
    double once = seconds_for(p, s);
    if (once < 0.2e-3) return;
    require(once <= 5e-3 + 20e-6 * double(p.size() + s.size()),
            "wild_match took %.1f ms on a pattern of %zu and a name of %zu bytes", once * 1e3,
            p.size(), s.size());
    const int times = once < 50e-3 ? 4 : 2;
    const std::string long_p = stretched(p, times), long_s = stretched(s, times);
    double longer = seconds_for(long_p, long_s);
    for (int again = 0; again < 2; ++again) {
        once = std::min(once, seconds_for(p, s));
        longer = std::min(longer, seconds_for(long_p, long_s));
    }
    const double allowed = (times == 4 ? 8 : 3) * once + 0.5e-3;
    require(longer <= allowed,
            "wild_match took %.2f ms on a pattern of %zu and a name of %zu bytes, and %.2f ms on "
            "both %d times as long",
            once * 1e3, p.size(), s.size(), longer * 1e3, times);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::uint8_t *zero = static_cast<const std::uint8_t *>(std::memchr(data, 0, size));
    std::size_t pattern_len = zero ? std::size_t(zero - data) : size;
    std::string pattern = expand(data, pattern_len);
    std::string name = zero ? expand(zero + 1, size - pattern_len - 1) : std::string();
    // A name holds no zero byte; a pattern neither (the expansion can make one).
    pattern.erase(std::find(pattern.begin(), pattern.end(), '\0'), pattern.end());
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());

#ifndef FUZZ_REPLAY
    check_time(pattern, name);
#endif
    if (pattern.size() * name.size() <= (std::size_t(1) << 22)) {
        bool got = wild_match(pattern.c_str(), name.c_str());
        require(got == reference_match(pattern, name), "wild_match(\"%.60s\", \"%.60s\") is %d",
                pattern.c_str(), name.c_str(), int(got));
    }
    return 0;
}
