// The terminal host's output: the virtual screen sent to the terminal through
// terminfo, only what changed, rows moved by the terminal's own scrolling, every
// cell as the UTF-8 of the character it shows.

#include "platform/terminal_draw.h"

#include "platform/host.h"
#include "platform/screen.h"
#include "platform/video.h"
#include "platform/utf8.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <string>
#include <type_traits>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Last: term.h defines many short capability names as macros.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace terminal {

capabilities caps{};
bool gone = false;
bool repaint_due = true;
int term_cols = 80, term_rows = 25;

namespace {

// What one terminal cell shows. A blank's foreground does not show, so it is 0.
// No padding, so that rows compare as bytes.
struct shown_cell {
    char32_t ch;  // 0: not known, to be written
    uchar fg, bg;
    std::uint16_t unused;  // always 0
    bool operator==(const shown_cell &o) const
    {
        return std::bit_cast<std::uint64_t>(*this) == std::bit_cast<std::uint64_t>(o);
    }
};
static_assert(std::has_unique_object_representations_v<shown_cell>);

// What the terminal shows at the top left, row y in shown_rows[shown_at[y]]: the
// terminal's scrolling moves the numbers, not the cells.
shown_cell shown_rows[screen_rows][screen_cols];
int shown_at[screen_rows];
std::string out;              // what one present sends, written at once
int cur_x = -1, cur_y = -1;   // terminal cursor, 0-based; -1: not known
int pen_fg = -1, pen_bg = -1; // colours in force; -1: not known
bool pen_bold = false;
int region_top = -1, region_bottom = -1;  // scroll region set by us; -1: the whole screen

// Worked out once per repaint from the terminal description.
const char *clear_eol = nullptr;  // el, or null where it cannot stand for written blanks
bool plain_cup = false;           // cup is ECMA-48's CSI row ; column H
std::string fg_seq[16], bg_seq[16];  // the colour strings, by BIOS colour

shown_cell *shown(int y) { return shown_rows[shown_at[y]]; }
}  // namespace

// ---- Output ------------------------------------------------------------------

int put_byte(int c)
{
    out += char(c);
    return c;
}

// A string without padding ($<..>) is sent as it stands; tputs only for the rest.
void emit(const char *s)
{
    if (!s) return;
    if (std::strstr(s, "$<"))
        tputs(s, 1, put_byte);
    else
        out += s;
}

void emit(const char *s, int a)
{
    if (s) emit(tiparm(s, a));
}

void emit(const char *s, int a, int b)
{
    if (s) emit(tiparm(s, a, b));
}

namespace {

// A number in decimal, as a parameter of an escape sequence.
void put_number(int n)
{
    char digits[12];
    int len = 0;
    do {
        digits[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += digits[--len];
}
}  // namespace

// Sends `out` whole. A terminal that no longer takes output has gone away, and so
// has one that takes nothing for 100 ms once an ending signal has come.
void flush_out()
{
    size_t done = 0;
    while (done < out.size() && !gone) {
        ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&p, 1, 100) == 0 && ending_signal_pending()) gone = true;
        } else if (!(n < 0 && errno == EINTR)) {
            gone = true;
        }
    }
    out.clear();
}

// ---- Colours and cursor ------------------------------------------------------

constexpr int ansi_of_bios[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // BIOS colour -> ANSI colour

namespace {
bool has_colours() { return caps.colors >= 8 && ((caps.setaf && caps.setab) || (caps.setf && caps.setb)); }

// Colour n (0-15, BIOS numbering) as the terminal numbers it; bright ones only
// where the terminal has 16 colours.
int terminal_colour(int n, bool ansi)
{
    int base = ansi ? ansi_of_bios[n & 7] : n & 7;
    return base + (caps.colors >= 16 && (n & 8) ? 8 : 0);
}

void set_pen(int fg, int bg)
{
    if (fg == pen_fg && bg == pen_bg) return;
    if (!has_colours()) {
        bool was_rev = pen_bg > 0;
        if (pen_bg < 0 || was_rev != (bg != 0)) {
            emit(caps.sgr0);
            if (bg != 0) emit(caps.rev);
        }
        pen_fg = fg, pen_bg = bg;
        return;
    }
    bool want_bold = caps.colors < 16 && (fg & 8);
    if (pen_fg < 0 || pen_bg < 0 || (pen_bold && !want_bold)) {
        emit(caps.sgr0);
        pen_fg = pen_bg = -1;
        pen_bold = false;
    }
    if (want_bold && !pen_bold && caps.bold) {
        emit(caps.bold);
        pen_bold = true;
    }
    if (fg != pen_fg) out += fg_seq[fg & 15];
    if (bg != pen_bg) out += bg_seq[bg & 15];
    pen_fg = fg, pen_bg = bg;
}

// The terminal's own colours, which no BIOS colour stands for.
void pen_to_default()
{
    emit(caps.sgr0);
    pen_fg = pen_bg = -1;
    pen_bold = false;
}

// Whether the pen in force draws cell w: a blank takes any foreground.
inline bool pen_fits(const shown_cell &w)
{
    return w.bg == pen_bg && pen_fg >= 0 && (w.fg == pen_fg || w.ch == U' ');
}

// The pen for cell w; for a blank the foreground in force stays.
inline void pen_for(const shown_cell &w)
{
    if (pen_fits(w)) return;
    set_pen(w.ch == U' ' && pen_fg >= 0 ? pen_fg : w.fg, w.bg);
}

void move_to(int x, int y)
{
    if (x == cur_x && y == cur_y) return;
    if (x == 0 && y == cur_y && caps.cr) {
        emit(caps.cr);
    } else if (plain_cup) {  // the column left out where it is the first
        out += "\x1b[";
        put_number(y + 1);
        if (x > 0) {
            out += ';';
            put_number(x + 1);
        }
        out += 'H';
    } else {
        emit(caps.cup, y, x);
    }
    cur_x = x, cur_y = y;
}
}  // namespace
void forget_pen_and_cursor()
{
    pen_fg = pen_bg = -1;
    pen_bold = false;
    cur_x = cur_y = -1;
}

// ---- Drawing -----------------------------------------------------------------

namespace {
shown_cell wanted_cell(const cell &c, const char32_t *rom, const char32_t *loaded)
{
    char32_t ch = (c.shown_in == face::rom ? rom : loaded)[c.code];
    if (ch <= U' ' || (ch >= 0x7F && ch < 0xA0)) ch = ch == 0 || ch == U' ' ? U' ' : U'?';  // never a control
    uchar fg = ch == U' ' ? uchar(0) : uchar(c.attr & 15);
    return {ch, fg, uchar(c.attr >> 4 & 7), 0};
}

shown_cell wanted(int x, int y)
{
    return wanted_cell(screen_at(x + 1, y + 1), video_face_chars(face::rom), video_face_chars(face::loaded));
}

// The wanted cells of row y, read from the console's row in one pass.
void wanted_row(int y, int width, shown_cell *want)
{
    const char32_t *rom = video_face_chars(face::rom), *loaded = video_face_chars(face::loaded);
    const cell *row = screen_row(y + 1);
    for (int x = 0; x < width; ++x) want[x] = wanted_cell(row[x], rom, loaded);
}

// Writes one cell where the cursor is and records it.
void write_cell(int x, int y, const shown_cell &w)
{
    bool last_cell = x == term_cols - 1 && y == term_rows - 1;
    if (last_cell && caps.am && !caps.xenl) {
        // The terminal would scroll after its very last cell.
        if (!caps.rmam || !caps.smam) {
            shown(y)[x] = w;
            return;
        }
        emit(caps.rmam);
    }
    move_to(x, y);
    pen_for(w);
    append_utf8(out, w.ch);
    if (last_cell && caps.am && !caps.xenl) emit(caps.smam);
    shown(y)[x] = w;
    cur_x = x + 1 < term_cols ? x + 1 : -1;  // past the last column: not known
}

// Writes cells x..end - 1 of row y from the cursor on and records them.
void write_run(int x, int end, int y, const shown_cell *want)
{
    if (end == term_cols && y == term_rows - 1 && caps.am && !caps.xenl) {
        write_run(x, end - 1, y, want);  // the very last cell on its own
        write_cell(end - 1, y, want[end - 1]);
        return;
    }
    if (x == end) return;
    move_to(x, y);
    char text[screen_cols];  // ASCII of the run not yet in `out`
    int len = 0;
    for (int i = x; i < end; ++i) {
        const shown_cell &w = want[i];
        if (!pen_fits(w)) {
            out.append(text, size_t(len));
            len = 0;
            pen_for(w);
        }
        if (w.ch < 0x80) {
            text[len++] = char(w.ch);
        } else {
            out.append(text, size_t(len));
            len = 0;
            append_utf8(out, w.ch);
        }
    }
    out.append(text, size_t(len));
    std::copy(want + x, want + end, shown(y) + x);
    cur_x = end < term_cols ? end : -1;  // past the last column: not known
}

// Where the blanks that end the wanted row begin, when they are worth erasing
// with el rather than writing: the terminal must fill them with the background
// the row wants (back-colour erase, or no colours at all and a plain blank),
// and nothing of its own may lie right of the screen. `width` when not.
int erased_tail(int y, int width, const shown_cell *want)
{
    constexpr int el_cost = 3;  // about the bytes of el and the move to it
    const shown_cell &blank = want[width - 1];
    if (!clear_eol || blank.ch != U' ' || term_cols != width) return width;
    if (!(has_colours() ? caps.bce : blank.bg == 0)) return width;
    int from = width - 1;
    while (from > 0 && want[from - 1] == blank) --from;
    int last_change = width - 1;
    while (last_change >= from && shown(y)[last_change] == blank) --last_change;
    return last_change - from + 1 > el_cost ? from : width;
}
}  // namespace

// Sends the changed cells of row y. Changes a few cells apart are sent as one
// run, which is shorter than moving the cursor over the gap; blanks that end the
// row are erased at once where the terminal can.
void draw_row(int y)
{
    constexpr int max_gap = 3;
    int width = std::min(screen_cols, term_cols);
    shown_cell want[screen_cols];
    wanted_row(y, width, want);
    if (std::memcmp(want, shown(y), sizeof(shown_cell) * size_t(width)) == 0) return;
    int tail = erased_tail(y, width, want);
    const shown_cell *has = shown(y);
    int x = 0;
    while (x < tail) {
        if (has[x] == want[x]) {
            ++x;
            continue;
        }
        int end = x + 1, same = 0;
        for (int i = x + 1; i < tail && same <= max_gap; ++i) {
            if (has[i] == want[i]) {
                ++same;
            } else {
                same = 0;
                end = i + 1;
            }
        }
        write_run(x, end, y, want);
        x = end;
    }
    if (tail < width) {
        move_to(tail, y);
        set_pen(pen_fg >= 0 ? pen_fg : 7, want[tail].bg);
        emit(clear_eol);
        std::fill(shown(y) + tail, shown(y) + width, want[tail]);
    }
}

namespace {
void set_region(int top, int bottom)
{
    if (top == region_top && bottom == region_bottom) return;
    emit(caps.csr, top, bottom);
    region_top = top, region_bottom = bottom;
    cur_x = cur_y = -1;  // many terminals home the cursor
}
}  // namespace
void reset_region()
{
    if (region_top < 0) return;
    emit(caps.csr, 0, term_rows - 1);
    region_top = region_bottom = -1;
    cur_x = cur_y = -1;
}

namespace {

// Moves rows top..bottom (0-based) of the terminal up (shift -1) or down (+1) as
// the console moved them, and records it; the row that opens is blank. False when
// the terminal cannot scroll, so that the rows are compared anew.
bool scroll_rows(int top, int bottom, int shift)
{
    int opened = shift < 0 ? bottom : top;
    const char *step = shift < 0 ? caps.ind : caps.ri;
    bool by_region = caps.csr && step;
    if (!by_region && !(caps.il1 && caps.dl1)) return false;
    // With back-colour erase the blank row takes the background in force, across
    // the whole terminal: where it is wider than the screen, that must be the
    // terminal's own, as right of the screen nothing is ours to colour.
    bool wider = term_cols > screen_cols;
    uchar blank_bg = wanted(screen_cols - 1, opened).bg;
    if (wider)
        pen_to_default();
    else
        set_pen(pen_fg >= 0 ? pen_fg : 7, blank_bg);
    if (by_region) {
        set_region(top, bottom);
        move_to(0, opened);
        emit(step);
    } else {
        move_to(0, shift < 0 ? top : bottom);
        emit(caps.dl1);
        move_to(0, opened);
        emit(caps.il1);
    }
    if (shift < 0)
        std::rotate(shown_at + top, shown_at + top + 1, shown_at + bottom + 1);
    else
        std::rotate(shown_at + top, shown_at + bottom, shown_at + bottom + 1);
    shown_cell blank = caps.bce && !wider ? shown_cell{U' ', 0, blank_bg, 0} : shown_cell{0, 0, 0, 0};
    std::fill(shown(opened), shown(opened) + screen_cols, blank);
    return true;
}
}  // namespace

// The console's row moves since the last present, done by the terminal's own
// scrolling so that a line down costs about one line of output. False when some
// move could not be followed: what the terminal shows is then not the console's
// old rows moved, and every row must be compared.
bool follow_moves()
{
    constexpr int max_moves = 64;
    row_move moves[max_moves];
    int n = screen_take_moves(moves, max_moves);
    if (n == 0) return true;
    if (n < 0 || term_cols < screen_cols || term_rows < screen_rows) return false;
    bool followed = true;
    for (int i = 0; i < n; ++i)
        followed = scroll_rows(moves[i].top - 1, moves[i].bottom - 1, moves[i].shift) && followed;
    return followed;
}

bool clear_blank_row_plainly(int y)
{
    int width = std::min(screen_cols, term_cols);
    shown_cell want[screen_cols];
    wanted_row(y, width, want);
    for (int x = 0; x < width; ++x)
        if (want[x].ch != U' ' || want[x].bg != 0) return false;
    pen_to_default();
    move_to(0, y);
    if (clear_eol && term_cols == width) {
        emit(clear_eol);
    } else {
        // The very last cell stays unwritten where writing it would scroll.
        bool last_row = y == term_rows - 1 && width == term_cols && caps.am && !caps.xenl;
        out.append(size_t(width - (last_row ? 1 : 0)), ' ');
    }
    std::fill(shown(y), shown(y) + width, shown_cell{0, 0, 0, 0});  // no longer known
    cur_x = -1;
    return true;
}

namespace {

// The strings drawing sends most, worked out from the terminal description
// once rather than for every cell or row.
void prepare_sequences()
{
    char *el = tigetstr("el");
    clear_eol = el && el != reinterpret_cast<char *>(-1) && *el ? el : nullptr;
    plain_cup = caps.cup && std::strcmp(caps.cup, "\x1b[%i%p1%d;%p2%dH") == 0;
    bool ansi = caps.setaf && caps.setab;
    const char *setf = ansi ? caps.setaf : caps.setf, *setb = ansi ? caps.setab : caps.setb;
    for (int n = 0; n < 16; ++n) {
        fg_seq[n].clear();
        bg_seq[n].clear();
        if (!has_colours()) continue;
        std::swap(out, fg_seq[n]);
        emit(setf, terminal_colour(n, ansi));
        std::swap(out, fg_seq[n]);
        std::swap(out, bg_seq[n]);
        emit(setb, terminal_colour(n, ansi));
        std::swap(out, bg_seq[n]);
    }
}
}  // namespace
void start_repaint()
{
    prepare_sequences();
    row_move ignored[1];
    screen_take_moves(ignored, 0);
    emit(caps.sgr0);
    forget_pen_and_cursor();
    region_top = 0;  // after a resize the terminal's region is not known: set it whole
    reset_region();
    emit(caps.clear);
    std::fill(&shown_rows[0][0], &shown_rows[0][0] + screen_rows * screen_cols, shown_cell{0, 0, 0, 0});
    std::iota(shown_at, shown_at + screen_rows, 0);
    repaint_due = false;
}

void query_size()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        term_cols = ws.ws_col, term_rows = ws.ws_row;
        return;
    }
    int c = tigetnum("cols"), r = tigetnum("lines");
    term_cols = c > 0 ? c : 80, term_rows = r > 0 ? r : 25;
}

}  // namespace terminal
