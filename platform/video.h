// The emulated video BIOS behind interrupt 10h: which adapter answers, what each
// call asked for, and how a loaded glyph table reaches a terminal.
#pragma once

#include "platform/screen.h"
#include "platform/types.h"


// How the BIOS answers the two detection requests.
struct adapter_model {
    bool has_dcc;        // the read-display-combination function exists
    uchar display_code;  // what it answers in BL (08h: VGA, analog colour)
    bool has_ega_info;   // the EGA information request is answered
};

constexpr adapter_model vga_adapter{true, 0x08, true};
constexpr adapter_model no_adapter{false, 0x00, false};

// Until a model is set, the adapter is the host's terminal: a VGA when the host
// has a usable terminal, no adapter otherwise.
void video_set_model(const adapter_model &model);
void video_reset();  // back to the host's adapter

// One interrupt 10h call as the BIOS saw it.
struct video_call {
    std::uint16_t ax, bx, cx, dx;
    const BYTE *table;  // ES:BP of a font load, else null
};
// Told of every call once it is answered, and given null when the adapter is
// reset; null itself while no one watches.
extern void (*video_watch)(const video_call *call);

// A terminal shows characters, not bitmaps: a glyph table handed to the BIOS is
// shown through the Unicode characters registered for it, one per code. Loading
// it switches later writes to that face; loading a ROM font switches back.
void video_set_chars(const BYTE *table, const char32_t *chars);
// The characters of the face in use for `f`: code page 437 for the ROM face.
const char32_t *video_face_chars(face f);

// The text mode in force has at least 80 x 25 cells. Only a terminal that is
// smaller fails this; an adapter model set by a test always passes.
bool video_mode_fits();
