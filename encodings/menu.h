// The encoding menu and the current encoding.
#pragma once

extern int cur_format;                     // encoding of the text in the buffer, 0-9
extern const char *const format_list[];    // the menu's lines, null-terminated
extern const char *const format_name[10];  // 12-character title-bar names

void select_encoding();
