// console-probe: the test's helper inside the virtual machine, linked statically.
//   console-probe dump TTY FILE             the console's font and Unicode map into FILE
//   console-probe wait TTY same|other FILE S   until the console's font and map are
//                                           (or are no longer) FILE's; status 1 after S seconds
//   console-probe height TTY N              the console's glyphs cut to N lines (a
//                                           14-line font makes the VGA's cells 14 high)
//   console-probe run TTY PROGRAM ARG...    PROGRAM in a new session with TTY as its
//                                           controlling terminal and standard streams
//   console-probe run-as UID TTY PROGRAM ARG...  the same as user UID, TTY not made
//                                           the controlling terminal
// dump prints one line: the size of the font, of the map, and a digest of both.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

namespace {

// The font as the kernel gives it (32 lines a glyph), then the map in its order.
bool read_console(const char *tty, std::string *out, std::string *summary)
{
    int fd = open(tty, O_RDONLY | O_NOCTTY);
    if (fd < 0) return false;
    static unsigned char font[512 * 32 * 4];
    console_font_op op{};
    op.op = KD_FONT_OP_GET, op.width = 32, op.height = 32, op.charcount = 512, op.data = font;
    static unipair pairs[65535];
    unimapdesc map{65535, pairs};
    bool ok = ioctl(fd, KDFONTOP, &op) == 0 && ioctl(fd, GIO_UNIMAP, &map) == 0;
    close(fd);
    if (!ok) return false;
    unsigned header[3] = {op.width, op.height, op.charcount};
    out->assign(reinterpret_cast<char *>(header), sizeof header);
    out->append(reinterpret_cast<char *>(font), (op.width + 7) / 8 * 32 * op.charcount);
    out->append(reinterpret_cast<char *>(pairs), map.entry_ct * sizeof(unipair));
    std::uint64_t h = 0xcbf29ce484222325u;  // FNV-1a
    for (unsigned char c : *out) h = (h ^ c) * 0x100000001b3u;
    char line[160];
    std::snprintf(line, sizeof line, "font %ux%u, %u glyphs, %u map entries, digest %016llx", op.width, op.height,
                  op.charcount, unsigned(map.entry_ct), (unsigned long long)h);
    *summary = line;
    return true;
}

std::string read_file(const char *path)
{
    std::string s;
    if (FILE *f = std::fopen(path, "rb")) {
        char b[65536];
        for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
        std::fclose(f);
    }
    return s;
}

int dump(const char *tty, const char *path)
{
    std::string data, summary;
    if (!read_console(tty, &data, &summary)) {
        std::fprintf(stderr, "console-probe: %s: cannot read the font\n", tty);
        return 1;
    }
    FILE *f = std::fopen(path, "wb");
    if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "console-probe: %s: cannot write\n", path);
        return 1;
    }
    std::printf("%s\n", summary.c_str());
    return 0;
}

int wait_for(const char *tty, bool same, const char *path, double seconds)
{
    std::string want = read_file(path), now, summary;
    for (double waited = 0; waited < seconds; waited += 0.02) {
        if (read_console(tty, &now, &summary) && (now == want) == same) return 0;
        timespec t{0, 20 * 1000 * 1000};
        nanosleep(&t, nullptr);
    }
    return 1;
}

int cut_height(const char *tty, unsigned height)
{
    int fd = open(tty, O_RDWR | O_NOCTTY);
    static unsigned char font[512 * 32 * 4];
    console_font_op op{};
    op.op = KD_FONT_OP_GET, op.width = 32, op.height = 32, op.charcount = 512, op.data = font;
    bool ok = fd >= 0 && ioctl(fd, KDFONTOP, &op) == 0;
    op.op = KD_FONT_OP_SET, op.height = height;
    ok = ok && ioctl(fd, KDFONTOP, &op) == 0;
    if (fd >= 0) close(fd);
    if (!ok) std::fprintf(stderr, "console-probe: %s: cannot set the font's height\n", tty);
    return ok ? 0 : 1;
}

[[noreturn]] void run(const char *tty, bool own, char **argv)
{
    setsid();
    int fd = open(tty, O_RDWR | (own ? 0 : O_NOCTTY));
    if (fd < 0 || (own && ioctl(fd, TIOCSCTTY, 1) != 0)) {
        std::perror(tty);
        std::exit(127);
    }
    for (int s = 0; s < 3; ++s) dup2(fd, s);
    if (fd > 2) close(fd);
    execv(argv[0], argv);
    std::perror(argv[0]);
    std::exit(127);
}

}  // namespace

int main(int argc, char **argv)
{
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "dump" && argc == 4) return dump(argv[2], argv[3]);
    if (cmd == "wait" && argc == 6) return wait_for(argv[2], std::strcmp(argv[3], "same") == 0, argv[4], std::atof(argv[5]));
    if (cmd == "height" && argc == 4) return cut_height(argv[2], unsigned(std::atoi(argv[3])));
    if (cmd == "run" && argc > 3) run(argv[2], true, argv + 3);
    if (cmd == "run-as" && argc > 4) {
        uid_t uid = uid_t(std::atoi(argv[2]));
        if (setgid(uid) != 0 || setuid(uid) != 0) return 127;
        run(argv[3], false, argv + 4);
    }
    std::fprintf(stderr, "usage: console-probe dump|wait|run|run-as ...\n");
    return 2;
}
