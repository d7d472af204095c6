// The encoding the text is read in, until the user chooses another.

#include "encodings/format.h"

int cur_format = 2;

void format_reset() { cur_format = 2; }
