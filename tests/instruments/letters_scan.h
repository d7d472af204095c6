// The two lookups over the letter table as plain scans of its rows: first match
// wins, in table order. The fast forms in letters.cpp must answer the same for
// every input; the tests hold them to it.
#pragma once

#include "platform/types.h"

int search_vietnet_scan(const char *s);
uchar convert_char_scan(uchar ch, int from, int to);
