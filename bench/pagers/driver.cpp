// Times Tamrix beside less and vim -R, whole process, in a pseudo-terminal, over
// files it makes in a temporary folder, and beside the bare operations of the
// machine; adds the Google Benchmark figures and writes the tables and targets.
//
//   pager_driver --tamrix PATH --out FOLDER [--pager-bench PATH]
//                [--encodings-bench PATH] [--sizes 1,100,1024] [--temp FOLDER]
//
// Sizes are in MiB. FOLDER receives figures.md and the chart's data.

#include "baselines.h"
#include "report.h"
#include "scenario.h"
#include "texts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <sched.h>
#include <unistd.h>

namespace {

struct options {
    std::string tamrix, out, pager_bench, encodings_bench, temp;
    std::vector<std::uint64_t> sizes{1u << 20, 100u << 20, 1u << 30};
};

constexpr int start_runs = 15;      // starts on the small file, per pager
constexpr int big_start_runs = 5;   // starts on the largest file
constexpr int baseline_runs = 5;
constexpr int keys_in_a_row_count = 5000;
constexpr std::uint64_t viqr_size = 128u << 20;
constexpr std::uint64_t small_size = 16u << 10;  // the small file of the start-up figure

bench_clock::time_point driver_start = bench_clock::now();

void progress(const std::string &what)
{
    double s = std::chrono::duration<double>(bench_clock::now() - driver_start).count();
    std::fprintf(stderr, "[%6.1f s] %s\n", s, what.c_str());
}

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: pager_driver --tamrix PATH --out FOLDER [--pager-bench PATH] "
                         "[--encodings-bench PATH] [--sizes MiB,MiB,...] [--temp FOLDER]\n");
    std::exit(2);
}

options parse(int argc, char **argv)
{
    options o;
    const char *t = std::getenv("TMPDIR");
    o.temp = t && *t ? t : "/tmp";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) usage();
        std::string v = argv[++i];
        if (a == "--tamrix") o.tamrix = v;
        else if (a == "--out") o.out = v;
        else if (a == "--pager-bench") o.pager_bench = v;
        else if (a == "--encodings-bench") o.encodings_bench = v;
        else if (a == "--temp") o.temp = v;
        else if (a == "--sizes") {
            o.sizes.clear();
            std::istringstream in(v);
            for (std::string n; std::getline(in, n, ',');) o.sizes.push_back(std::stoull(n) << 20);
        } else usage();
    }
    if (o.tamrix.empty() || o.out.empty() || o.sizes.empty()) usage();
    std::sort(o.sizes.begin(), o.sizes.end());
    return o;
}

double median(std::vector<double> v)
{
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double median_of(int runs, F f)
{
    std::vector<double> v;
    for (int i = 0; i < runs; ++i) v.push_back(f());
    return median(v);
}

std::string first_line_of(const std::string &command)
{
    std::string line;
    if (std::FILE *p = popen(command.c_str(), "r")) {
        char b[256];
        if (std::fgets(b, sizeof b, p)) line = b;
        pclose(p);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one;
}

const std::string load_at_start = load_average();

std::string machine_text()
{
    std::string model = first_line_of("grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'");
    char date[32];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    std::ostringstream o;
    o << "Measured on " << date << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " cores (" << model << "), "
      << first_line_of("uname -sr") << "; " << first_line_of("less --version") << "; "
      << first_line_of("vim --version") << ". Load average (other work on the machine) " << load_at_start
      << " at the start, " << load_average() << " at the end.";
    return o.str();
}

// The figures of one Google Benchmark program: mean time in seconds by name,
// and "name:bytes_per_second" where the benchmark counts bytes.
void read_benchmarks(const std::string &program, const std::string &json, std::map<std::string, double> &to)
{
    if (program.empty()) return;
    progress("running " + program);
    std::string command = "'" + program + "' --benchmark_out='" + json + "' --benchmark_out_format=json > /dev/null";
    if (std::system(command.c_str()) != 0) {
        progress("  failed: " + program);
        return;
    }
    std::ifstream in(json);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto number_after = [&](size_t from, size_t to_pos, const std::string &key) -> double {
        size_t k = all.find("\"" + key + "\":", from);
        return k < to_pos ? std::strtod(all.c_str() + k + key.size() + 3, nullptr) : -1;
    };
    for (size_t at = all.find("\"benchmarks\""); (at = all.find("\"name\": \"", at)) != std::string::npos;) {
        size_t start = at + 9, stop = all.find('"', start), end = all.find('}', stop);
        std::string name = all.substr(start, stop - start);
        name = name.substr(0, name.find('/'));
        double t = number_after(stop, end, "real_time");
        size_t unit = all.find("\"time_unit\": \"", stop);
        if (t >= 0 && unit < end) {
            std::string u = all.substr(unit + 14, 2);
            double scale = u == "ns" ? 1e-9 : u == "us" ? 1e-6 : u == "ms" ? 1e-3 : 1;
            to[name] = t * scale;
        }
        for (const char *counter : {"bytes_per_second", "over_memrchr"}) {
            double value = number_after(stop, end, counter);
            if (value > 0) to[name + ":" + counter] = value;
        }
        at = end;
    }
}

std::string file_name(const std::string &folder, text_kind kind, std::uint64_t size)
{
    const char *tag = kind == text_kind::ordinary ? "ordinary" : kind == text_kind::lines80 ? "lines80" : "nobreak";
    return folder + "/" + tag + "-" + std::to_string(size >> 20) + "m.txt";
}

bool have(const char *program) { return std::system(("command -v " + std::string(program) + " > /dev/null").c_str()) == 0; }

// The first screen of Tamrix and of less on one file, each started in turn.
void start_ups(const run_setup &setup, const std::string &file, std::map<pager_id, double> &to)
{
    mapped_text text(file);
    std::map<pager_id, std::vector<double>> starts;
    for (int i = 0; i < start_runs; ++i)
        for (pager_id p : {pager_id::tamrix, pager_id::less})
            if (p == pager_id::tamrix || have("less")) starts[p].push_back(first_screen(pager_of(p), setup, file, text).seconds);
    for (auto &[p, v] : starts) to[p] = median(v);
}

// Holds the driver, and every pager it starts meanwhile, on the processor it runs
// on now. Two passes that are to be divided then run on the same core: on a
// virtual machine the cores' speeds differ by a quarter from one to the next.
class same_core {
  public:
    same_core()
    {
        if (sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        int cpu = sched_getcpu();
        if (cpu < 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~same_core()
    {
        if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
    }
    same_core(const same_core &) = delete;
    same_core &operator=(const same_core &) = delete;

  private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

void machine_limits(const options &o, const std::string &folder, const run_setup &setup, side_figures &side)
{
    const std::uint64_t big = o.sizes.back();
    const pager &tamrix = pager_of(pager_id::tamrix);
    std::string ordinary = file_name(folder, text_kind::ordinary, big), no_break = file_name(folder, text_kind::no_break, big);
    progress("first screen of " + ordinary + " and bare reads");
    {
        touched_buffer huge(big, true), small(big, false);
        side.read_touched_huge = median_of(baseline_runs, [&] { return bare_read_seconds(ordinary, huge.data()); });
        side.read_touched_small = median_of(baseline_runs, [&] { return bare_read_seconds(ordinary, small.data()); });
    }
    {
        mapped_text text(ordinary);
        side.first_screen_1g = median_of(big_start_runs, [&] { return first_screen(tamrix, setup, ordinary, text).seconds; });
    }
    progress("End on " + no_break + " beside memrchr over the same bytes");
    {
        same_core pinned;
        touched_buffer huge(big, true);
        bare_read_seconds(no_break, huge.data());
        struct pass {
            const unsigned char *data;
            std::uint64_t size;
        } bytes{huge.data(), big};
        auto one_pass = [](void *c) {
            auto *b = static_cast<pass *>(c);
            return memrchr_seconds(b->data, b->size);
        };
        mapped_text text(no_break);
        std::vector<double> bare, end, cpu, ratio;
        for (const end_round &r : tamrix_end_rounds(setup, no_break, text, baseline_runs, one_pass, &bytes)) {
            bare.push_back(r.beside);
            end.push_back(r.end);
            cpu.push_back(r.end_cpu);
            ratio.push_back(r.end / r.beside);
        }
        side.memrchr_1g = median(bare);
        side.end_no_break_1g = median(end);
        side.end_no_break_cpu_1g = median(cpu);
        side.end_over_memrchr = median(ratio);
    }
    progress("start-up on small files");
    side.small_size = small_size;
    std::string small = folder + "/small.txt";
    write_text(small, text_kind::ordinary, small_size);
    start_ups(setup, small, side.small_start);
    side.smallest_size = o.sizes.front();
    std::string smallest = file_name(folder, text_kind::ordinary, side.smallest_size);
    start_ups(setup, smallest, side.smallest_start);
    progress("page drawn in a translated encoding");
    mapped_text smallest_text(smallest);
    side.translated_page_cpu = median_of(baseline_runs, [&] { return tamrix_encoding_key(setup, smallest, smallest_text, '1').cpu; });
}

// Many keys in a row on the largest files of ordinary and of 80-character lines,
// by each pager that moves by screen rows as Tamrix does.
void keys_in_a_row_figures(const std::string &folder, const run_setup &setup, std::uint64_t big, side_figures &side)
{
    side.row_keys = keys_in_a_row_count;
    for (text_kind kind : {text_kind::ordinary, text_kind::lines80}) {
        const std::string path = file_name(folder, kind, big);
        mapped_text text(path);
        for (pager_id id : {pager_id::tamrix, pager_id::less}) {
            if (id == pager_id::less && !have("less")) continue;
            const pager &p = pager_of(id);
            progress(std::string("keys in a row: ") + p.name + ", " + kind_name(kind));
            struct pair_of_keys {
                const char *name;
                const std::vector<key_press> &forward, &back;
                int run;
            };
            for (const pair_of_keys &k : {pair_of_keys{"Down and Up", p.down, p.up, 10},
                                          pair_of_keys{"PgDn and PgUp", p.page_down, p.page_up, 10},
                                          pair_of_keys{"End and Home", p.end, p.home, 1}})
                side.in_a_row.push_back(
                    {kind, k.name, id, keys_in_a_row(p, setup, path, text, k.forward, k.back, k.run, keys_in_a_row_count)});
        }
    }
}

void viqr_figures(const std::string &folder, const run_setup &setup, side_figures &side)
{
    std::string viqr = folder + "/viqr.txt";
    progress("VIQR text, " + size_name(viqr_size));
    write_viqr(viqr, viqr_size);
    mapped_text text(viqr);
    side.viqr_size = text.size();
    std::vector<double> wall, cpu;
    for (int i = 0; i < 3; ++i) {
        op_figure f = tamrix_encoding_key(setup, viqr, text, '0');
        if (f.state != op_figure::done) continue;
        wall.push_back(f.seconds);
        cpu.push_back(f.cpu);
    }
    side.viqr_tamrix = median(wall);
    side.viqr_tamrix_cpu = median(cpu);
    if (have("recode")) side.viqr_recode = recode_seconds(viqr);
    touched_buffer from(text.size(), true), to(text.size(), true);
    std::memcpy(from.data(), text.data(), text.size());
    side.viqr_memcpy = median_of(baseline_runs, [&] { return memcpy_seconds(to.data(), from.data(), text.size()); });
}

}  // namespace

int main(int argc, char **argv)
{
    options o = parse(argc, argv);
    std::string pattern = o.temp + "/tamrix-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/home");
    std::filesystem::create_directories(o.out);
    run_setup setup{o.tamrix, folder + "/home"};

    std::vector<file_figures> files;
    for (text_kind kind : {text_kind::ordinary, text_kind::lines80, text_kind::no_break})
        for (std::uint64_t size : o.sizes) {
            std::string path = file_name(folder, kind, size);
            progress(std::string("writing ") + path);
            write_text(path, kind, size);
            mapped_text text(path);
            file_figures f{kind, size, {}};
            for (pager_id p : all_pagers()) {
                if (p == pager_id::less && !have("less")) continue;
                if (p == pager_id::vim && !have("vim")) continue;
                progress(std::string("  ") + pager_of(p).name);
                f.by_pager[p] = run_pager(pager_of(p), setup, path, text);
            }
            files.push_back(f);
        }

    side_figures side;
    side.big_size = o.sizes.back();
    for (const file_figures &f : files)
        if (f.kind == text_kind::ordinary && f.size == side.big_size) side.tamrix_peak_1g = f.by_pager.at(pager_id::tamrix).peak_rss;
    machine_limits(o, folder, setup, side);
    keys_in_a_row_figures(folder, setup, side.big_size, side);
    viqr_figures(folder, setup, side);
    std::filesystem::remove_all(folder);

    read_benchmarks(o.pager_bench, o.out + "/pager_bench.json", side.bench);
    read_benchmarks(o.encodings_bench, o.out + "/encodings_bench.json", side.bench);

    std::string report = markdown_report(files, side, machine_text(), setup.limit_ms);
    std::ofstream(o.out + "/figures.md") << report;
    write_chart_data(files, o.out, setup.limit_ms);
    std::cout << report;
    progress("done");
}
