// Stepping to the next or previous file of the list.
#pragma once

void next_file(int *cur, int delta);
