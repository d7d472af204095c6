// Text console and keyboard: an 80 x 25 screen of cells (code + colour) with a
// current window, cursor and colours, and a PC keyboard that yields 16-bit key
// words. Everything above the platform draws and reads keys only through these.
#pragma once

#include "platform/types.h"

// Coordinates are 1-based, columns first. Positions are relative to the window.
void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
int wherex();
int wherey();
void clrscr();
void clreol();
void insline();
void delline();

// Writes at the cursor in the current colours and advances it, wrapping at the
// window's right edge and scrolling it at the bottom. Only BEL, BS, LF and CR act;
// every other code is written as a glyph.
void cputs(const char *s);
int cprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void putch(int c);

void textcolor(int c);       // foreground 0-15
void textbackground(int c);  // background 0-7

extern int directvideo;  // kept for the callers; every write goes to the screen directly

// bioskey(1): non-zero when a key is waiting. bioskey(0): waits for the next key
// and returns its word, scan code in the high byte, character in the low byte.
int bioskey(int cmd);
