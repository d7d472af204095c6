// Software interrupts as the video routines call them: register blocks in, the
// emulated BIOS answers in the same blocks.
#pragma once

#include <cstdint>

union REGS {
    struct { std::uint16_t ax, bx, cx, dx, si, di, cflag, flags; } x;
    struct { std::uint8_t al, ah, bl, bh, cl, ch, dl, dh; } h;
};

struct REGPACK {
    std::uint16_t r_ax, r_bx, r_cx, r_dx, r_bp, r_si, r_di, r_ds, r_es, r_flags;
};

int int86(int intno, REGS *in, REGS *out);
void intr(int intno, REGPACK *preg);

// Real-mode addresses for blocks of this process: a block gets a segment of its
// own, at offset 0, so that ES:BP can name it.
std::uint16_t far_segment(const void *block);
const void *far_address(std::uint16_t segment, std::uint16_t offset);
