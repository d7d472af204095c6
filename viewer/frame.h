// The screen frame: the title bar, the key bar that doubles as the message line,
// and the viewing window between them.
#pragma once

constexpr int message_width = 44;  // columns 2-45 of row 25, before the key texts

void init();
void show_fname(int idx);
void show_error(const char *msg);
