// Options before the names. Without any, the command line is names alone, as it
// always was; a name that starts with '-' follows "--".

#include "viewer/options.h"

#include "platform/process.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *usage_text =
    "Usage: tamrix [OPTION]... FILE...\n"
    "Shows Vietnamese text files written in the legacy encodings, full screen.\n"
    "FILE may be a wildcard pattern (* and ?); at most 200 files are taken.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end the options: every argument after it is a file name\n"
    "\n"
    "Keys: F1 help, F2 encoding, F3 colour, F10 leave (Esc then 1, 2, 3 or 0\n"
    "does the same); Up, Down, PgUp, PgDn, Home, End move; Ctrl-PgUp and\n"
    "Ctrl-PgDn (or Alt-PgUp and Alt-PgDn) go to the previous or next file.\n";

[[noreturn]] void answer(const char *text)
{
    std::fputs(text, stdout);
    dos_exit(std::fflush(stdout) == 0 ? 0 : 1);
}

}  // namespace

int read_options(int argc, char **argv)
{
    int a = 1;
    for (; a < argc && argv[a][0] == '-' && argv[a][1] != '\0'; ++a) {
        if (std::strcmp(argv[a], "--") == 0) return a + 1;
        if (std::strcmp(argv[a], "--help") == 0) answer(usage_text);
        if (std::strcmp(argv[a], "--version") == 0) answer("tamrix " TAMRIX_VERSION "\n");
        std::printf("ERROR: Unknown option %s (tamrix --help lists them)\n", argv[a]);
        dos_exit(1);
    }
    return a;
}
