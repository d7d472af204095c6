// Interrupt 10h for the few functions the font routines use, answered from an
// adapter model; a watcher may be told of every call.

#include "platform/dos.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "platform/video.h"

#include <string_view>
#include <vector>

void (*video_watch)(const video_call *call) = nullptr;

namespace {

// Code page 437, the adapter's own face; code 0 shows as a blank.
constexpr std::u32string_view cp437 =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(cp437.size() == 256);

bool model_set = false;
bool model_by_test = false;  // a test chose the adapter; the host's size is not asked
adapter_model model = no_adapter;

struct face_entry { const BYTE *table; const char32_t *chars; };
face_entry faces[4];
int num_faces = 0;
const char32_t *loaded_chars = cp437.data();

std::vector<const void *> segments;  // segment n names segments[n - 1]

const adapter_model &current_model()
{
    if (!model_set) {
        model = host_is_terminal() ? vga_adapter : no_adapter;
        model_set = true;
    }
    return model;
}

void tell(const video_call &call)
{
    if (video_watch) video_watch(&call);
}

const char32_t *chars_for(const BYTE *table)
{
    for (int i = 0; i < num_faces; ++i)
        if (faces[i].table == table) return faces[i].chars;
    return cp437.data();
}

}  // namespace

int int86(int intno, REGS *in, REGS *out)
{
    REGS r = *in;
    if (intno == 0x10) {
        const adapter_model &m = current_model();
        tell({r.x.ax, r.x.bx, r.x.cx, r.x.dx, nullptr});
        if (r.x.ax == 0x1A00 && m.has_dcc) {
            r.h.al = 0x1A;
            r.h.bl = m.display_code;
        } else if (r.h.ah == 0x12 && r.h.bl == 0x10 && m.has_ega_info) {
            r.h.bh = 0;     // colour
            r.h.bl = 3;     // 256 KiB
        } else if (r.h.ah == 0x11 && (r.h.al == 0x14 || r.h.al == 0x11)) {
            screen_set_face(face::rom);
        }
    }
    *out = r;
    return r.x.ax;
}

void intr(int intno, REGPACK *preg)
{
    if (intno != 0x10) return;
    current_model();
    const BYTE *table = nullptr;
    if (preg->r_ax == 0x1110) {
        table = static_cast<const BYTE *>(far_address(preg->r_es, preg->r_bp));
        loaded_chars = chars_for(table);
        screen_set_face(face::loaded);
    }
    tell({preg->r_ax, preg->r_bx, preg->r_cx, preg->r_dx, table});
}

std::uint16_t far_segment(const void *block)
{
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i] == block) return std::uint16_t(i + 1);
    segments.push_back(block);
    return std::uint16_t(segments.size());
}

const void *far_address(std::uint16_t segment, std::uint16_t offset)
{
    if (segment == 0 || segment > segments.size()) return nullptr;
    return static_cast<const BYTE *>(segments[segment - 1]) + offset;
}

void video_set_model(const adapter_model &m)
{
    model = m;
    model_set = true;
    model_by_test = true;
}

void video_reset()
{
    model_set = model_by_test = false;
    if (video_watch) video_watch(nullptr);
    loaded_chars = cp437.data();
}

void video_set_chars(const BYTE *table, const char32_t *chars)
{
    for (int i = 0; i < num_faces; ++i)
        if (faces[i].table == table) {
            faces[i].chars = chars;
            return;
        }
    if (num_faces < 4) faces[num_faces++] = {table, chars};
}

const char32_t *video_face_chars(face f) { return f == face::rom ? cp437.data() : loaded_chars; }

bool video_mode_fits() { return model_by_test || host_fits(); }
