// Converting the input files one after the other into the output.
#pragma once

#include "options.h"

// Converts every input; reports each failure on the way and the counts of
// characters left out or changed at the end. Returns the exit status.
int convert_all(const convert_options &options);
