// Plain scans over the letter table, kept as the reference for the fast lookups.

#include "instruments/letters_scan.h"

#include "encodings/letters.h"

#include <cstring>

int search_vietnet_scan(const char *s)
{
    for (int i = 0; i < num_letters; ++i)
        if (std::strcmp(viet_net[i], s) == 0)
            return i;
    return -1;
}

// The terminator takes part in the scan, so the byte 0 is found there and gives 0.
uchar convert_char_scan(uchar ch, int from, int to)
{
    for (int p = 0; p <= num_letters; ++p)
        if (mapping[from][p] == ch)
            return mapping[to][p];
    return ch;
}
