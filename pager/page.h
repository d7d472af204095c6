// The page window: up to 23 display lines in screen rows 2-24, and the movements.
#pragma once

#include "platform/types.h"

constexpr int page_lines = 23;

extern slong index1;   // start of the first line on screen
extern slong index2;   // start of the line after the last one on screen, or flen
extern int num_line;   // lines on screen, 1-23

// The window back at the start of the text, nothing shown.
void page_reset();

void display_page();
void refresh_page();
void line_up();
void line_down();
void page_up();
void page_down();
void home();
void end();
