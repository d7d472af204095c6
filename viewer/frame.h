// The screen frame: the title bar, the key bar that doubles as the message line,
// and the viewing window between them.
#pragma once

void init();
void show_fname(int idx);
void show_error(const char *msg);
