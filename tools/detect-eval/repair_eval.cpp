// tamrix-repair-eval: measures the mojibake repairer on text it was not built from.
//     tamrix-repair-eval [-x] [-k] [-n WINDOWS] [-s SEED] [-w WAY] VI.txt [CORRECT.txt...]
// VI.txt is Vietnamese in UTF-8. Windows of it, cut at random characters and
// again at whole words, are turned into mojibake in each way the repairer knows
// (written in an encoding and seen through a code page, once or twice, the
// bytes a page lacks kept as C1 controls or lost) and repaired; a window is
// right when the repair gives back exactly what the encoding holds of it, and
// so is each of its lines. -k tells the wrong lines at 64 characters apart by
// kind (repair_windows.h). Every CORRECT.txt (VI.txt among
// them) is correct UTF-8 and must come through unchanged, whole and in 256-
// character windows. A file of paragraphs in turn correct, VNI and TCVN3 seen
// through 1252 must come out right paragraph by paragraph. Prints the tables
// of docs/detection.md.

#include "repair_windows.h"

#include "encodings/codec.h"
#include "encodings/letter_parts.h"
#include "encodings/mojibake.h"
#include "encodings/utf16.h"
#include "platform/utf8.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t window_lengths[] = {64, 256, 1024};
constexpr std::size_t correct_window = 256;

int windows = 1000;
std::mt19937_64 random_gen;
std::mt19937_64 word_gen;  // the windows cut at words, apart so the others stay as they were
double repair_seconds = 0;
std::size_t repaired_chars = 0;

std::string read_file(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tamrix-repair-eval: %s: cannot read\n", name);
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::u32string repaired(std::u32string_view s, mojibake_repairer *fix = nullptr)
{
    mojibake_repairer own;
    mojibake_repairer &r = fix ? *fix : own;
    std::u32string out;
    auto start = std::chrono::steady_clock::now();
    r.repair(s.data(), s.size(), true, &out);
    repair_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    repaired_chars += s.size();
    return out;
}

// What the encoding gives back of the text, or false where it cannot write it
// as it is (ThinArt Mac's [, a capital VISCII lacks); TCVN3 and the others
// that write some capitals as small letters give those back small.
bool held_of(const encoding_info &e, std::u32string_view text, std::u32string *back)
{
    std::string bytes;
    encoder writer(e);
    if (writer.encode(text.data(), text.size(), &bytes) != text.size())
        return false;
    writer.finish(&bytes);
    back->clear();
    decoder(e).decode(reinterpret_cast<const uchar *>(bytes.data()), bytes.size(), true, back);
    return e.lacks_capitals || *back == text;
}

struct way {
    int reading;
    bool lose;  // the bytes the page lacks are lost rather than kept as C1 controls
};

std::string way_name(const way &w)
{
    std::string name = reading_name(mojibake_readings()[std::size_t(w.reading)]);
    return w.lose ? name + ", undefined bytes lost" : name;
}

// Every reading, and for UTF-8 seen once through a page with undefined bytes
// the same with those bytes lost.
std::vector<way> all_ways()
{
    std::vector<way> ways;
    const auto readings = mojibake_readings();
    for (std::size_t k = 0; k < readings.size(); ++k) {
        ways.push_back({int(k), false});
        const mojibake_reading &r = readings[k];
        if (r.inner == &known::utf8 && !r.twice && page_info(r.page).undefined_as_c1)
            ways.push_back({int(k), true});
    }
    return ways;
}

struct way_result {
    int right[std::size(window_lengths)] = {};
    int tried[std::size(window_lengths)] = {};
    line_tally lines[std::size(window_lengths)];  // the wrong ones told apart at the first length
};

bool explain = false;
bool classify = false;  // -k
const char *only_way = nullptr;  // -w: the ways whose names hold this, and the repair table alone

// The lines of a wrong repair that differ from the truth, each pair on its own.
void show_wrong(const std::string &name, std::u32string_view truth, std::u32string_view got)
{
    std::fprintf(stderr, "%s:\n", name.c_str());
    std::size_t a = 0, b = 0;
    while (a < truth.size() || b < got.size()) {
        std::size_t ea = std::min(truth.find(U'\n', a), truth.size()), eb = std::min(got.find(U'\n', b), got.size());
        if (truth.substr(a, ea - a) != got.substr(b, eb - b))
            std::fprintf(stderr, "  want %s\n  got  %s\n", utf8_of(truth.substr(a, ea - a)).c_str(),
                         utf8_of(got.substr(b, eb - b)).c_str());
        a = ea + 1, b = eb + 1;
    }
}

// Windows of each length, cut anywhere or at words, made into mojibake in the
// way w names and repaired.
way_result evaluate_way(const way &w, const std::u32string &text, bool at_words)
{
    const mojibake_reading &r = mojibake_readings()[std::size_t(w.reading)];
    const encoding_info &inner = *r.inner;
    way_result result;
    for (std::size_t k = 0; k < std::size(window_lengths); ++k) {
        std::uniform_int_distribution<std::size_t> start(0, text.size() - window_lengths[k]);
        for (int n = 0, misses = 0; n < windows && misses < 100 * windows;) {
            const std::u32string_view window =
                at_words ? word_window(text, start(word_gen), window_lengths[k])
                         : std::u32string_view(text).substr(start(random_gen), window_lengths[k]);
            std::u32string truth, broken;
            if (window.empty() || !held_of(inner, window, &truth) || !make_mojibake(r, window, &broken, w.lose)) {
                ++misses;
                continue;
            }
            ++n;
            const std::u32string got = repaired(broken);
            result.right[k] += got == truth;
            ++result.tried[k];
            if (got != truth && explain)
                std::fprintf(stderr, "%s%s:\n", way_name(w).c_str(), at_words ? ", cut at words" : "");
            const repaired_window done = {&r, w.lose, truth, broken, got, starts_in_word(text, window),
                                          ends_in_word(text, window)};
            tally_lines(done, classify && k == 0, &result.lines[k], got != truth && explain ? stderr : nullptr);
        }
    }
    return result;
}

using way_rows = std::vector<std::pair<std::string, way_result>>;

// The share of the windows' non-empty lines repaired exactly, cut anywhere and
// at words; with -k the wrong ones at 64 characters by kind, both ways.
void print_line_tables(const way_rows &anywhere, const way_rows &at_words)
{
    std::printf("\n| lines right | 64 | 256 | 1024 | 64, cut at words | 256 | 1024 |\n"
                "|---|---:|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < anywhere.size(); ++i) {
        std::printf("| %s |", anywhere[i].first.c_str());
        for (const way_rows *rows : {&anywhere, &at_words})
            for (const line_tally &t : (*rows)[i].second.lines)
                std::printf(" %.2f%% |", 100.0 * t.right / std::max(1L, t.lines));
        std::printf("\n");
    }
    if (!classify)
        return;
    for (const way_rows *rows : {&anywhere, &at_words}) {
        std::printf("\n| wrong lines at 64, %s | lines | wrong | (a) reads right | (b) cut word | (c) same mojibake | "
                    "(d) left as it stood | (e) changed wrongly |\n|---|---:|---:|---:|---:|---:|---:|---:|\n",
                    rows == &anywhere ? "cut anywhere" : "cut at words");
        for (const auto &[name, result] : *rows) {
            const line_tally &t = result.lines[0];
            std::printf("| %s | %ld | %ld |", name.c_str(), t.lines, t.lines - t.right);
            for (long n : t.kinds)
                std::printf(" %ld |", n);
            std::printf("\n");
        }
    }
}

// The windows right, cut anywhere and at words, each way a row; then their lines.
void print_repair_table(const std::u32string &text)
{
    way_rows rows[2];
    for (bool at_words : {false, true}) {
        std::printf("%s| mojibake%s | 64 | 256 | 1024 |\n|---|---:|---:|---:|\n", at_words ? "\n" : "",
                    at_words ? ", cut at words" : "");
        for (const way &w : all_ways()) {
            if (only_way && way_name(w).find(only_way) == std::string::npos)
                continue;
            const way_result r = evaluate_way(w, text, at_words);
            std::printf("| %s |", way_name(w).c_str());
            for (std::size_t k = 0; k < std::size(window_lengths); ++k)
                std::printf(" %.2f%% |", 100.0 * r.right[k] / std::max(1, r.tried[k]));
            std::printf("\n");
            rows[at_words].emplace_back(way_name(w), r);
        }
    }
    print_line_tables(rows[0], rows[1]);
}

// Lines of a text that a repair changed.
long changed_lines(std::u32string_view before, std::u32string_view after, const char *name)
{
    long changed = 0;
    std::size_t a = 0, b = 0;
    while (a < before.size() || b < after.size()) {
        std::size_t ea = before.find(U'\n', a), eb = after.find(U'\n', b);
        ea = ea == std::u32string_view::npos ? before.size() : ea + 1;
        eb = eb == std::u32string_view::npos ? after.size() : eb + 1;
        if (before.substr(a, ea - a) != after.substr(b, eb - b)) {
            ++changed;
            if (explain)
                std::fprintf(stderr, "%s changed:\n  %s  %s", name, utf8_of(before.substr(a, ea - a)).c_str(),
                             utf8_of(after.substr(b, eb - b)).c_str());
        }
        a = ea, b = eb;
    }
    return changed;
}

void print_correct_row(const char *file, std::size_t *total_bytes)
{
    const std::string bytes = read_file(file);
    *total_bytes += bytes.size();
    const std::u32string text = utf8_chars(bytes);
    const long whole = changed_lines(text, repaired(text), file);
    long window_changed = 0, count = 0;
    for (std::size_t at = 0; at + correct_window <= text.size(); at += correct_window, ++count) {
        const std::u32string_view w = std::u32string_view(text).substr(at, correct_window);
        const std::u32string got = repaired(w);
        window_changed += got != w;
        if (got != w)
            changed_lines(w, got, file);
    }
    const char *base = std::strrchr(file, '/');
    std::printf("| %s | %.2f MB | %ld | %ld of %ld |\n", base ? base + 1 : file, bytes.size() / 1e6, whole,
                window_changed, count);
}

// The lines of got in the place of want[from..from+length), counted in lines
// (a repair keeps the lines where they are), or nothing where got has fewer.
std::u32string_view lines_in_place(std::u32string_view want, std::u32string_view got, std::size_t from, std::size_t length)
{
    const auto line_at = [](std::u32string_view s, std::int64_t line) {
        std::size_t at = 0;
        for (std::int64_t i = 0; i < line && at != std::u32string_view::npos; ++i)
            at = s.find(U'\n', at) == std::u32string_view::npos ? std::u32string_view::npos : s.find(U'\n', at) + 1;
        return at;
    };
    const auto first = std::count(want.begin(), want.begin() + std::ptrdiff_t(from), U'\n');
    const auto count = std::count(want.begin() + std::ptrdiff_t(from), want.begin() + std::ptrdiff_t(from + length), U'\n');
    const std::size_t g = line_at(got, first), g_end = line_at(got, first + count);
    if (g == std::u32string_view::npos || g_end == std::u32string_view::npos)
        return {};
    return got.substr(g, g_end - g);
}

// Paragraphs of the text in turn as they are, VNI-Windows through 1252 and
// TCVN3 through 1252, each of four lines, with blank lines between or (second
// pass) without; the share of paragraphs that come out right.
void print_mixed(const std::u32string &text)
{
    const int vni = find_mojibake_reading("vni-windows as cp1252"), tcvn3 = find_mojibake_reading("tcvn3 as cp1252");
    const encoding_info *inner[3] = {&known::utf8, &known::vni_windows, &registry_row("tcvn3")};
    for (bool blank : {true, false}) {
        std::u32string file, want;
        std::vector<std::pair<std::size_t, std::size_t>> where;  // each paragraph's place in want
        int made = 0;
        for (std::size_t at = 0; made < 3 * windows && at < text.size();) {
            std::size_t end = at;
            for (int lines = 0; lines < 4 && end < text.size(); ++lines)
                end = std::min(text.find(U'\n', end) + 1, text.size());
            const std::u32string_view para = std::u32string_view(text).substr(at, end - at);
            at = end;
            const int kind = made % 3;
            std::u32string truth, broken;
            if (!held_of(*inner[kind], para, &truth))
                continue;
            if (kind == 0)
                broken = truth;
            else if (!make_mojibake(mojibake_readings()[std::size_t(kind == 1 ? vni : tcvn3)], para, &broken))
                continue;
            where.emplace_back(want.size(), truth.size());
            file += broken, want += truth;
            if (blank)
                file += U'\n', want += U'\n';
            ++made;
        }
        const std::u32string got = repaired(file);
        int right = 0;
        for (std::size_t i = 0; i < where.size(); ++i) {
            const auto [from, length] = where[i];
            const std::u32string_view in_place = lines_in_place(want, got, from, length);
            right += in_place == std::u32string_view(want).substr(from, length);
            if (explain && in_place != std::u32string_view(want).substr(from, length))
                show_wrong(i % 3 == 0 ? "mixed, correct" : i % 3 == 1 ? "mixed, vni" : "mixed, tcvn3",
                           std::u32string_view(want).substr(from, length), in_place);
        }
        std::printf("| %s | %d | %d |\n", blank ? "blank lines between" : "no blank lines", made, right);
    }
}

// UTF-16 windows of the Vietnamese text in both byte orders, with and without a
// byte-order mark: right when the order is found and the text reads back.
void print_utf16(const std::u32string &text)
{
    std::printf("| UTF-16 | 64 | 256 | 1024 |\n|---|---:|---:|---:|\n");
    for (utf16_order order : {utf16_order::little, utf16_order::big})
        for (bool mark : {true, false}) {
            std::printf("| %s, %s |", order == utf16_order::little ? "little-endian" : "big-endian",
                        mark ? "with a byte-order mark" : "without");
            for (std::size_t length : window_lengths) {
                std::uniform_int_distribution<std::size_t> start(0, text.size() - length);
                int right = 0;
                for (int n = 0; n < windows; ++n) {
                    const std::u32string_view window = std::u32string_view(text).substr(start(random_gen), length);
                    std::string bytes;
                    if (mark)
                        append_utf16(&bytes, 0xFEFF, order);
                    for (char32_t c : window)
                        append_utf16(&bytes, c, order);
                    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
                    const utf16_order found = mark ? utf16_mark(p, bytes.size()) : utf16_guess(p, bytes.size());
                    std::u32string back;
                    utf16_decoder(order).decode(p, bytes.size(), true, &back);
                    right += found == order && back == window;
                }
                std::printf(" %.2f%% |", 100.0 * right / windows);
            }
            std::printf("\n");
        }
}

// 1 KiB windows of files that are not UTF-16: the share taken for it.
void print_not_utf16(int count, char **files)
{
    std::printf("\n| not UTF-16 | 1 KiB windows taken for UTF-16 |\n|---|---:|\n");
    for (int i = 0; i < count; ++i) {
        const std::string bytes = read_file(files[i]);
        if (bytes.size() < 1024)
            continue;
        std::uniform_int_distribution<std::size_t> start(0, bytes.size() - 1024);
        int taken = 0;
        for (int n = 0; n < windows; ++n)
            taken += utf16_guess(reinterpret_cast<const uchar *>(bytes.data()) + start(random_gen), 1024) !=
                     utf16_order::none;
        const char *base = std::strrchr(files[i], '/');
        std::printf("| %s | %d of %d |\n", base ? base + 1 : files[i], taken, windows);
    }
}

// The Vietnamese text as recode writes it in VIQR, read back line by line as
// written and by the strict rules: the share of lines that come back exact,
// among those VIQR can hold (ASCII and the Vietnamese letters: recode writes
// curly quotes and the like as ASCII).
void print_viqr(const char *file)
{
    const std::string command = std::string("recode -f UTF-8..VIQR < '") + file + "' 2>/dev/null";
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return;
    std::string viqr;
    char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;)
        viqr.append(chunk, n);
    if (pclose(p) != 0 || viqr.empty()) {
        std::printf("(recode is not installed: no VIQR table)\n");
        return;
    }
    const std::string original = read_file(file);
    long lines = 0, as_written = 0, strict = 0;
    for (std::size_t a = 0, b = 0; a < original.size() && b < viqr.size(); ++lines) {
        const std::size_t ea = std::min(original.find('\n', a), original.size());
        const std::size_t eb = std::min(viqr.find('\n', b), viqr.size());
        const std::u32string want = utf8_chars(original.substr(a, ea - a));
        const bool writable = std::all_of(want.begin(), want.end(), [](char32_t c) { return c < 0x80 || letter_index(c) >= 0; });
        if (!writable) {
            a = ea + 1, b = eb + 1, --lines;
            continue;
        }
        const auto *line = reinterpret_cast<const uchar *>(viqr.data() + b);
        for (viqr_rules rules : {viqr_rules::as_written, viqr_rules::strict}) {
            std::u32string got;
            decoder(known::viqr, true, rules).decode(line, eb - b, true, &got);
            (rules == viqr_rules::strict ? strict : as_written) += got == want;
            if (explain && rules == viqr_rules::as_written && got != want)
                show_wrong("viqr", want, got);
        }
        a = ea + 1, b = eb + 1;
    }
    std::printf("| VIQR read | lines exact |\n|---|---:|\n");
    std::printf("| as written | %.2f%% of %ld |\n| by the strict rules | %.2f%% of %ld |\n", 100.0 * as_written / lines,
                lines, 100.0 * strict / lines, lines);
}

}  // namespace

int main(int argc, char **argv)
{
    int arg = 1;
    unsigned long seed = 15;
    for (; arg < argc && argv[arg][0] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "-x") == 0)
            explain = true;
        else if (std::strcmp(argv[arg], "-k") == 0)
            classify = true;
        else if (std::strcmp(argv[arg], "-n") == 0 && arg + 1 < argc)
            windows = std::atoi(argv[++arg]);
        else if (std::strcmp(argv[arg], "-s") == 0 && arg + 1 < argc)
            seed = std::strtoul(argv[++arg], nullptr, 10);
        else if (std::strcmp(argv[arg], "-w") == 0 && arg + 1 < argc)
            only_way = argv[++arg];
    }
    if (argc - arg < 1 || windows < 1) {
        std::fprintf(stderr, "usage: tamrix-repair-eval [-x] [-k] [-n WINDOWS] [-s SEED] [-w WAY] VI.txt [CORRECT.txt...]\n");
        return 2;
    }
    random_gen.seed(seed);
    word_gen.seed(seed);
    const std::u32string text = utf8_chars(read_file(argv[arg]));
    std::printf("Vietnamese: %zu characters; %d windows per way and length.\n\n", text.size(), windows);
    print_repair_table(text);
    if (only_way)
        return 0;
    std::printf("\n");
    print_utf16(text);
    std::printf("\n| correct text | size | lines changed (whole file) | 256-character windows changed |\n|---|---:|---:|---:|\n");
    std::size_t total = 0;
    for (int i = arg; i < argc; ++i)
        print_correct_row(argv[i], &total);
    std::printf("\nCorrect text in all: %.2f MB.\n", total / 1e6);
    print_not_utf16(argc - arg, argv + arg);
    std::printf("\n");
    print_viqr(argv[arg]);
    std::printf("\n| mixed file | paragraphs | right |\n|---|---:|---:|\n");
    print_mixed(text);
    std::printf("\n%.1f MB of characters repaired in %.1f s.\n", repaired_chars * 4 / 1e6, repair_seconds);
    return 0;
}
