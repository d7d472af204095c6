// Screen pictures: each cell's code as the character the display set shows for it,
// in UTF-8, and the colours as runs of equal attributes.

#include "screen_picture.h"

#include "ormis/charset.h"
#include "platform/screen.h"
#include "platform/utf8.h"

#include <cstdio>

namespace {

// The display width of a UTF-8 text, one column a character.
int columns(const std::string &s)
{
    int n = 0;
    for (char ch : s) n += (uchar(ch) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string screen_rows_text(int top, int bottom)
{
    std::string s = "\n";
    for (int y = top; y <= bottom; ++y) {
        for (int x = 1; x <= screen_cols; ++x) append_utf8(s, ormis_chars[screen_at(x, y).code]);
        s += "|\n";
    }
    return s;
}

std::string screen_rows_colours(int top, int bottom)
{
    std::string s = "\n";
    for (int y = top; y <= bottom; ++y) {
        for (int x = 1; x <= screen_cols;) {
            int attr = screen_at(x, y).attr, from = x;
            while (x <= screen_cols && screen_at(x, y).attr == attr) ++x;
            char run[16];
            std::snprintf(run, sizeof run, "%s%02Xx%d", from > 1 ? " " : "", attr, x - from);
            s += run;
        }
        s += "|\n";
    }
    return s;
}

std::string screen_picture(const std::vector<std::string> &rows)
{
    std::string s = "\n";
    for (const std::string &row : rows) {
        s += row;
        s.append(size_t(screen_cols - columns(row) > 0 ? screen_cols - columns(row) : 0), ' ');
        s += "|\n";
    }
    return s;
}
