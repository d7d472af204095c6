// The virtual screen as text, so that a screen can be asserted as a picture and a
// failing test prints what the screen shows.
#pragma once

#include <string>
#include <vector>

// Screen rows top..bottom, each as the 80 characters its cells show, in the display
// set, closed with '|' and a line feed. A leading line feed lets the picture line
// up under the test's own expectation in a failure message.
std::string screen_rows_text(int top, int bottom);

// The colours of rows top..bottom as runs, one row a line closed with '|': each run
// is the cell attribute in two hex digits, 'x', and the cells it covers ("03x80|").
std::string screen_rows_colours(int top, int bottom);

// The picture of a screen: rows as source lines, each given without its '|'; rows
// shorter than 80 characters are filled with blanks. Compare with screen_rows_text.
std::string screen_picture(const std::vector<std::string> &rows);
