// The console font around a stop of the process: the terminal host gives the
// console its own font back before stopping, and loads the program's again after.
#pragma once

void console_font_stop();
void console_font_continue();
