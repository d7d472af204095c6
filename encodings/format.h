// The encoding the text is read in: chosen by the encoding menu, read by the
// line renderer for every byte it draws.
#pragma once

// 0 VIQR, 1 VISCII, 2 ORMIS/ZELWin (the display set), 3 ZELedit, 4 VNI,
// 5 VNLab/VNU, 6 VNU/Windows, 7 VN-ThinArt (Mac), 8 VN-ThinArt (PC), 9 Viet-Toan.
extern int cur_format;  // encoding of the text in the buffer, 0-9

void format_reset();  // back to the display set
