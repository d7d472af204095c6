// tamrix-font DIR: writes the program's screen font into DIR as two PSF2 console
// fonts, ormis-16.psf and ormis-14.psf (for setfont), a chart, ormis-chart.png, and
// two sheets for judging the letters: ormis-pairs.png and ormis-paragraph.png.

#include "chart.h"
#include "psf.h"
#include "typography.h"

#include "ormis/charset.h"
#include "ormis/font.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Each code draws its character of the display set. The three blank cells also
// stand for the other spaces, so that text using them is not shown as unknown:
// 0x20 is the plain space, 0xA0 the no-break spaces, 0x00 the typographic ones.
std::vector<std::vector<char32_t>> unicode_entries()
{
    std::vector<std::vector<char32_t>> entries(256);
    for (int c = 1; c < 256; ++c) entries[size_t(c)] = {ormis_chars[c]};
    for (char32_t u = 0x2000; u <= 0x200A; ++u)
        if (u != 0x2007) entries[0x00].push_back(u);  // en quad to hair space
    entries[0x00].push_back(0x205F);  // medium mathematical space
    entries[0xA0].push_back(0x2007);  // figure space
    entries[0xA0].push_back(0x202F);  // narrow no-break space
    return entries;
}

bool write_all(const std::filesystem::path &dir)
{
    std::vector<std::vector<char32_t>> entries = unicode_entries();
    struct output {
        std::string name;
        bool ok;
    } outputs[] = {
        {"ormis-16.psf", write_psf2((dir / "ormis-16.psf").string(), vgafont, 256, 16, entries)},
        {"ormis-14.psf", write_psf2((dir / "ormis-14.psf").string(), egafont, 256, 14, entries)},
        {"ormis-chart.png", write_chart((dir / "ormis-chart.png").string())},
        {"ormis-pairs.png", write_pairs((dir / "ormis-pairs.png").string())},
        {"ormis-paragraph.png", write_paragraph((dir / "ormis-paragraph.png").string())},
    };
    bool ok = true;
    for (const output &o : outputs)
        if (!o.ok) {
            std::fprintf(stderr, "tamrix-font: cannot write %s\n", (dir / o.name).c_str());
            ok = false;
        }
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tamrix-font DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code err;
    std::filesystem::create_directories(dir, err);
    if (err) {
        std::fprintf(stderr, "tamrix-font: cannot make %s: %s\n", dir.c_str(), err.message().c_str());
        return 1;
    }
    return write_all(dir) ? 0 : 1;
}
