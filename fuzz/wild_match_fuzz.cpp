// The wildcard matcher on any pattern and name: the same answer as a plain table
// of which pattern prefix matches which name prefix (with the rules for a leading
// dot and for "*.*"), and an answer in time linear in the two lengths.
//
// Input: the pattern, a zero byte, the name. In both, the bytes 01 c x stand for
// x repeated ((c & 63) + 1) * 64 times, so that a short input can spell a long
// pattern or name such as "*aaa...ab" against "aaa...a".

#include "platform/dirsearch.h"
#include "support/check.h"

#include <algorithm>
#include <chrono>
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
    if (!s.empty() && s[0] == '.' && (p.empty() || p[0] != '.')) return false;
    if (p == "*.*") return true;
    return table_match(p, s);
}

double seconds_for(const std::string &p, const std::string &s, bool *answer)
{
    auto t0 = std::chrono::steady_clock::now();
    *answer = wild_match(p.c_str(), s.c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A linear matcher takes a few nanoseconds a byte even with the sanitizers; the
// allowance is far above that, and far below what a quadratic one takes on the
// long inputs. A slow run is timed twice more, so that a pause of the machine
// alone does not count.
void check_time(const std::string &p, const std::string &s)
{
    double allowed = 5e-3 + 200e-9 * double(p.size() + s.size());
    bool answer;
    double best = seconds_for(p, s, &answer);
    for (int again = 0; again < 2 && best > allowed; ++again)
        best = std::min(best, seconds_for(p, s, &answer));
    require(best <= allowed, "wild_match took %.1f ms on a pattern of %zu and a name of %zu bytes",
            best * 1e3, p.size(), s.size());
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

    check_time(pattern, name);
    if (pattern.size() * name.size() <= (std::size_t(1) << 22)) {
        bool got = wild_match(pattern.c_str(), name.c_str());
        require(got == reference_match(pattern, name), "wild_match(\"%.60s\", \"%.60s\") is %d",
                pattern.c_str(), name.c_str(), int(got));
    }
    return 0;
}
