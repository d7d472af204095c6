// The terminal host's drawing, shared by its two files: the terminal's
// capabilities, and the virtual screen sent to the terminal as what changed.
#pragma once

namespace terminal {

struct capabilities {
    const char *cup, *csr, *ind, *ri, *il1, *dl1, *cr, *clear, *sgr0, *setaf, *setab,
        *setf, *setb, *bold, *rev, *civis, *cnorm, *smkx, *rmkx, *bel, *smam, *rmam;
    int colors;
    bool am, xenl, bce;
};

extern capabilities caps;   // strings of the terminal description
extern bool gone;           // the terminal went away: reads or writes fail
extern bool repaint_due;    // the terminal's contents are not known
extern int term_cols, term_rows;

int put_byte(int c);        // appends to what the next flush sends
void emit(const char *s);
void emit(const char *s, int a);
void emit(const char *s, int a, int b);
void flush_out();
void forget_pen_and_cursor();
void reset_region();
void query_size();
// A present: the row moves of the console followed by the terminal's scrolling
// (or everything anew after start_repaint), then each row's changed cells.
// follow_moves is false when the terminal could not follow them all.
void start_repaint();
bool follow_moves();
void draw_row(int y);
// At exit: row y, when it holds only blanks on black, is cleared in the terminal's
// own colours instead, its counterpart of the PC screen's black, so that no black
// bar is left under the prompt. False, with nothing sent, for any other row.
bool clear_blank_row_plainly(int y);

}  // namespace terminal
