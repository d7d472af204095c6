// The help screen and the colour menu.
#pragma once

extern int txtcolor;                     // foreground of the viewing window, 1-7
extern const char *const help_table[];   // the help lines, null-terminated

void help();
void colour_reset();  // the text back in cyan
void select_color();
