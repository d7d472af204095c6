// The real host: the virtual screen shown in the terminal through terminfo (no
// curses screen, so no alternate screen and the last page stays at exit), keys
// decoded from the terminal's bytes, and signals and resizes handled while waiting.

#include "platform/host.h"

#include "platform/keycodes.h"
#include "platform/keydecode.h"
#include "platform/screen.h"
#include "platform/video.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Last: term.h defines many short capability names as macros.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace {

// ---- The terminal description ------------------------------------------------

struct capabilities {
    const char *cup, *csr, *ind, *ri, *il1, *dl1, *cr, *clear, *sgr0, *setaf, *setab,
        *setf, *setb, *bold, *rev, *civis, *cnorm, *smkx, *rmkx, *bel, *smam, *rmam;
    int colors;
    bool am, xenl, bce;
};

enum class probe { not_yet, usable, unusable };

probe term_probe = probe::not_yet;  // whether the terminal can show the screen
capabilities caps{};                // strings of the terminal description

const char *string_cap(const char *name)
{
    char *s = tigetstr(name);
    return s == reinterpret_cast<char *>(-1) || (s && !*s) ? nullptr : s;
}

void load_capabilities()
{
    caps.cup = string_cap("cup");
    caps.csr = string_cap("csr");
    caps.ind = string_cap("ind");
    caps.ri = string_cap("ri");
    caps.il1 = string_cap("il1");
    caps.dl1 = string_cap("dl1");
    caps.cr = string_cap("cr");
    caps.clear = string_cap("clear");
    caps.sgr0 = string_cap("sgr0");
    caps.setaf = string_cap("setaf");
    caps.setab = string_cap("setab");
    caps.setf = string_cap("setf");
    caps.setb = string_cap("setb");
    caps.bold = string_cap("bold");
    caps.rev = string_cap("rev");
    caps.civis = string_cap("civis");
    caps.cnorm = string_cap("cnorm");
    caps.smkx = string_cap("smkx");
    caps.rmkx = string_cap("rmkx");
    caps.bel = string_cap("bel");
    caps.smam = string_cap("smam");
    caps.rmam = string_cap("rmam");
    caps.colors = tigetnum("colors");
    caps.am = tigetflag("am") > 0;
    caps.xenl = tigetflag("xenl") > 0;
    caps.bce = tigetflag("bce") > 0;
}

bool probe_terminal()
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    const char *type = std::getenv("TERM");
    if (!type || !*type || std::strcmp(type, "dumb") == 0) return false;
    use_extended_names(TRUE);
    int err = 0;
    if (setupterm(type, STDOUT_FILENO, &err) != OK) return false;
    load_capabilities();
    return caps.cup != nullptr;
}

struct key_cap { const char *name; std::uint16_t word; };

constexpr key_cap key_caps[] = {
    {"kf1", key::f1}, {"kf2", key::f2}, {"kf3", key::f3}, {"kf4", key::f4},
    {"kf5", key::f5}, {"kf6", key::f6}, {"kf7", key::f7}, {"kf8", key::f8},
    {"kf9", key::f9}, {"kf10", key::f10}, {"kcuu1", key::up}, {"kcud1", key::down},
    {"kcub1", key::left}, {"kcuf1", key::right}, {"khome", key::home}, {"kend", key::end},
    {"kpp", key::pgup}, {"knp", key::pgdn}, {"kich1", key::ins}, {"kdch1", key::del},
    {"kPRV5", key::ctrl_pgup}, {"kNXT5", key::ctrl_pgdn},
    {"kPRV3", key::ctrl_pgup}, {"kNXT3", key::ctrl_pgdn},  // Alt: the terminal may keep Ctrl
};

void learn_keys()
{
    keydecode_reset();
    for (const key_cap &k : key_caps) keydecode_learn(string_cap(k.name), k.word);
}

// ---- State while the terminal is ours ----------------------------------------

// What one terminal cell shows. A blank's foreground does not show, so it is 0.
struct shown_cell {
    char32_t ch;  // 0: not known, to be written
    uchar fg, bg;
    bool operator==(const shown_cell &) const = default;
};

bool taken = false;           // the terminal is in our modes
bool gone = false;            // it went away: reads or writes fail
termios saved_modes;          // the modes to hand back
int term_cols = 80, term_rows = 25;
shown_cell shown[screen_rows][screen_cols];  // what the terminal shows at the top left
bool repaint_due = true;      // the terminal's contents are not known
bool bell_due = false;
std::string out;              // what one present sends, written at once
int cur_x = -1, cur_y = -1;   // terminal cursor, 0-based; -1: not known
int pen_fg = -1, pen_bg = -1; // colours in force; -1: not known
bool pen_bold = false;
int region_top = -1, region_bottom = -1;  // scroll region set by us; -1: the whole screen

int wake_pipe[2] = {-1, -1};  // written by the signal handlers to end a poll
volatile sig_atomic_t end_signal = 0, stop_seen = 0, resize_seen = 0, continue_seen = 0;

unsigned char input[256];     // bytes read but not yet decoded
int input_pos = 0, input_len = 0;

long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// ---- Output ------------------------------------------------------------------

int put_byte(int c)
{
    out += char(c);
    return c;
}

void emit(const char *s)
{
    if (s) tputs(s, 1, put_byte);
}

void emit(const char *s, int a)
{
    if (s) tputs(tiparm(s, a), 1, put_byte);
}

void emit(const char *s, int a, int b)
{
    if (s) tputs(tiparm(s, a, b), 1, put_byte);
}

void put_utf8(char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Sends `out` whole. A terminal that no longer takes output has gone away.
void flush_out()
{
    size_t done = 0;
    while (done < out.size() && !gone) {
        ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            gone = true;
        }
    }
    out.clear();
}

// ---- Colours and cursor ------------------------------------------------------

constexpr int ansi_of_bios[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // BIOS colour -> ANSI colour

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
    bool ansi = caps.setaf && caps.setab;
    if (fg != pen_fg) emit(ansi ? caps.setaf : caps.setf, terminal_colour(fg, ansi));
    if (bg != pen_bg) emit(ansi ? caps.setab : caps.setb, terminal_colour(bg, ansi));
    pen_fg = fg, pen_bg = bg;
}

void move_to(int x, int y)
{
    if (x == cur_x && y == cur_y) return;
    if (x == 0 && y == cur_y && caps.cr)
        emit(caps.cr);
    else
        emit(caps.cup, y, x);
    cur_x = x, cur_y = y;
}

void forget_pen_and_cursor()
{
    pen_fg = pen_bg = -1;
    pen_bold = false;
    cur_x = cur_y = -1;
}

// ---- Drawing -----------------------------------------------------------------

shown_cell wanted(int x, int y)
{
    const cell &c = screen_at(x + 1, y + 1);
    char32_t ch = video_face_chars(c.shown_in)[c.code];
    if (ch == 0) ch = U' ';
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) ch = U'?';  // never a control
    uchar fg = uchar(c.attr & 15), bg = uchar(c.attr >> 4 & 7);
    return {ch, ch == U' ' ? uchar(0) : fg, bg};
}

// Writes one cell where the cursor is and records it.
void write_cell(int x, int y, const shown_cell &w)
{
    bool last_cell = x == term_cols - 1 && y == term_rows - 1;
    if (last_cell && caps.am && !caps.xenl) {
        // The terminal would scroll after its very last cell.
        if (!caps.rmam || !caps.smam) {
            shown[y][x] = w;
            return;
        }
        emit(caps.rmam);
    }
    move_to(x, y);
    if (w.ch != U' ' || w.bg != pen_bg || pen_fg < 0)
        set_pen(w.ch == U' ' && pen_fg >= 0 ? pen_fg : w.fg, w.bg);  // a blank takes any foreground
    put_utf8(w.ch);
    if (last_cell && caps.am && !caps.xenl) emit(caps.smam);
    shown[y][x] = w;
    cur_x = x + 1 < term_cols ? x + 1 : -1;  // past the last column: not known
}

// Sends the changed cells of row y. Changes a few cells apart are sent as one
// run, which is shorter than moving the cursor over the gap.
void draw_row(int y)
{
    constexpr int max_gap = 3;
    int width = std::min(screen_cols, term_cols);
    int x = 0;
    while (x < width) {
        if (shown[y][x] == wanted(x, y)) {
            ++x;
            continue;
        }
        int end = x + 1, same = 0;
        for (int i = x + 1; i < width && same <= max_gap; ++i) {
            if (shown[y][i] == wanted(i, y)) {
                ++same;
            } else {
                same = 0;
                end = i + 1;
            }
        }
        for (int i = x; i < end; ++i) write_cell(i, y, wanted(i, y));
        x = end;
    }
}

void set_region(int top, int bottom)
{
    if (top == region_top && bottom == region_bottom) return;
    emit(caps.csr, top, bottom);
    region_top = top, region_bottom = bottom;
    cur_x = cur_y = -1;  // many terminals home the cursor
}

void reset_region()
{
    if (region_top < 0) return;
    emit(caps.csr, 0, term_rows - 1);
    region_top = region_bottom = -1;
    cur_x = cur_y = -1;
}

// Moves rows top..bottom (0-based) of the terminal up (shift -1) or down (+1) as
// the console moved them, and records it; the row that opens is blank.
void scroll_rows(int top, int bottom, int shift)
{
    int opened = shift < 0 ? bottom : top;
    const char *step = shift < 0 ? caps.ind : caps.ri;
    bool by_region = caps.csr && step;
    if (!by_region && !(caps.il1 && caps.dl1)) return;
    // With back-colour erase the blank row takes the background in force.
    uchar blank_bg = wanted(screen_cols - 1, opened).bg;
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
    shown_cell *row = &shown[0][0];
    constexpr int w = screen_cols;
    if (shift < 0)
        std::copy(row + (top + 1) * w, row + (bottom + 1) * w, row + top * w);
    else
        std::copy_backward(row + top * w, row + bottom * w, row + (bottom + 1) * w);
    shown_cell blank = caps.bce ? shown_cell{U' ', 0, blank_bg} : shown_cell{0, 0, 0};
    std::fill(row + opened * w, row + (opened + 1) * w, blank);
}

// The console's row moves since the last present, done by the terminal's own
// scrolling so that a line down costs about one line of output.
void follow_moves()
{
    constexpr int max_moves = 64;
    row_move moves[max_moves];
    int n = screen_take_moves(moves, max_moves);
    if (n <= 0 || term_cols < screen_cols || term_rows < screen_rows) return;
    for (int i = 0; i < n; ++i) scroll_rows(moves[i].top - 1, moves[i].bottom - 1, moves[i].shift);
}

void start_repaint()
{
    row_move ignored[1];
    screen_take_moves(ignored, 0);
    emit(caps.sgr0);
    forget_pen_and_cursor();
    region_top = 0;  // after a resize the terminal's region is not known: set it whole
    reset_region();
    emit(caps.clear);
    std::fill(&shown[0][0], &shown[0][0] + screen_rows * screen_cols, shown_cell{0, 0, 0});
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

// ---- Taking the terminal and handing it back ---------------------------------

void on_signal(int signo)
{
    int saved_errno = errno;
    switch (signo) {
    case SIGTSTP: stop_seen = 1; break;
    case SIGWINCH: resize_seen = 1; break;
    case SIGCONT: continue_seen = 1; break;
    default:
        if (!end_signal) end_signal = signo;
    }
    if (wake_pipe[1] >= 0) {
        char b = 0;
        ssize_t ignored = write(wake_pipe[1], &b, 1);
        (void)ignored;
    }
    errno = saved_errno;
}

void install_signals()
{
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction sa{};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT}) sigaction(s, &sa, nullptr);
}

// No echo, no line editing, no flow control, CR kept as CR; the interrupt and
// suspend keys still raise their signals.
void enter_modes()
{
    termios t = saved_modes;
    t.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    emit(caps.smkx);
    emit(caps.civis);
    query_size();
    repaint_due = true;
}

void leave_modes()
{
    emit(caps.sgr0);
    reset_region();
    emit(caps.cup, std::min(screen_rows, term_rows) - 1, 0);
    emit(caps.rmkx);
    emit(caps.cnorm);
    flush_out();
    forget_pen_and_cursor();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
}

bool take_over()
{
    if (taken) return true;
    if (!host_is_terminal()) return false;
    std::fflush(stdout);
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return false;
    learn_keys();
    install_signals();
    taken = true;
    enter_modes();
    return true;
}

// Ctrl-Z: the terminal handed back, the process stopped; on return the terminal
// taken again and everything drawn anew.
void suspend()
{
    leave_modes();
    raise(SIGSTOP);
    continue_seen = 0;
    enter_modes();
}

// ---- Reading keys ------------------------------------------------------------

// Decodes bytes already read until a word is ready.
void decode_input()
{
    long now = now_ms();
    while (input_pos < input_len && !keydecode_ready()) keydecode_feed(input[input_pos++], now);
    long due = keydecode_deadline();
    if (!keydecode_ready() && due >= 0 && now >= due) keydecode_idle(now);
}

// Reads what the terminal sent; false when it went away.
bool read_input()
{
    ssize_t n = read(STDIN_FILENO, input, sizeof input);
    if (n > 0) {
        input_pos = 0, input_len = int(n);
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    gone = true;
    return false;
}

void drain_wake_pipe()
{
    char b[64];
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], b, sizeof b) > 0) {}
}

// The signals that came, in the wait loop where it is safe to act on them.
void handle_signals()
{
    if (stop_seen) {
        stop_seen = 0;
        suspend();
    }
    if (continue_seen) {  // stopped and continued from outside: our modes may be lost
        continue_seen = 0;
        enter_modes();
    }
    if (resize_seen) {
        resize_seen = 0;
        query_size();
        repaint_due = true;
    }
}

// Waits for input or a signal; decodes the input.
void wait_for_input()
{
    long due = keydecode_deadline();
    int timeout = due < 0 ? -1 : int(std::max(0L, due - now_ms()));
    pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    int r = poll(p, wake_pipe[0] >= 0 ? 2 : 1, timeout);
    if (r < 0) {
        if (errno != EINTR) gone = true;
        return;
    }
    if (r == 0) {
        keydecode_idle(now_ms());
        return;
    }
    if (p[1].revents) drain_wake_pipe();
    if (p[0].revents & POLLIN) {
        if (read_input()) decode_input();
    } else if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        gone = true;
    }
}

}  // namespace

bool host_is_terminal()
{
    if (term_probe == probe::not_yet) term_probe = probe_terminal() ? probe::usable : probe::unusable;
    return term_probe == probe::usable;
}

bool host_fits()
{
    if (!host_is_terminal()) return false;
    query_size();
    return term_cols >= screen_cols && term_rows >= screen_rows;
}

void host_present()
{
    if (!take_over()) return;
    if (repaint_due)
        start_repaint();
    else
        follow_moves();
    for (int y = 0; y < std::min(screen_rows, term_rows); ++y) draw_row(y);
    if (bell_due) {
        if (caps.bel)
            emit(caps.bel);
        else
            put_byte('\a');
    }
    bell_due = false;
    flush_out();
}

int host_wait_key()
{
    if (!take_over()) return -129;
    for (;;) {
        if (keydecode_ready()) return keydecode_take();
        if (end_signal) return -(128 + end_signal);
        if (gone) return -129;
        handle_signals();
        host_present();
        decode_input();
        if (!keydecode_ready()) wait_for_input();
    }
}

bool host_key_waiting()
{
    if (!take_over()) return false;
    decode_input();
    if (!keydecode_ready() && input_pos == input_len) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) {
            if (!(p.revents & POLLIN))
                gone = true;
            else if (read_input())
                decode_input();
        }
    }
    return keydecode_ready() || gone || end_signal;
}

void host_bell() { bell_due = true; }

void host_exit(int status)
{
    if (taken) {
        host_present();
        leave_modes();
    }
    std::exit(status);
}
