// The program's screen font: the display set drawn in 16-line (VGA) and 14-line
// (EGA) cells, and the routines that load it into the adapter and restore the
// adapter's own.
#pragma once

#include "platform/types.h"

extern const BYTE (&vgafont)[256 * 16];
extern const BYTE (&egafont)[256 * 14];

int Is_VGA();
int Is_EGA();
int Load_Screen_Font();
void Normal_Font();
void Cursor_Size();
