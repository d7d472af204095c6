// The help screen and the colour menu, both drawn in the viewing window and both
// ending with the page drawn again.

#include "viewer/help.h"

#include "encodings/display_text.h"
#include "pager/page.h"
#include "platform/conio.h"
#include "viewer/keys.h"

int txtcolor = 3;

void colour_reset() { txtcolor = 3; }

namespace {

constexpr auto help_01 = display_string(u8"             ********** MỆNH LỆNH **********\r\n");
constexpr auto help_02 = display_string(u8"         F1  - Xem bảng giúp đỡ này\r\n");
constexpr auto help_03 = display_string(u8"         F2  - Chọn dạng chữ Việt. Các dạng Tamrix đọc được là:\r\n");
constexpr auto help_04 = display_string(u8"               VIQR/Viet-net, VISCII, ORMIS/ZELWin, ZELedit, VNI,\r\n");
constexpr auto help_05 = display_string(u8"               VNLab/VNU, VNU/Win, VN-ThinArt, Viet-Toan\r\n");
constexpr auto help_06 = display_string(u8"         F3  - Chọn màu\r\n");
constexpr auto help_07 = display_string(u8"         F10 - Trở ra\r\n");
constexpr auto help_08 = display_string(u8"         Esc rồi 1, 2, 3, 0 - như F1, F2, F3, F10\r\n");
constexpr auto help_09 = display_string(u8"           ************ DI CHUYỂN ************\r\n");
constexpr auto help_10 = display_string(u8"  Up Arrow - Lên một hàng         Down Arrow - Xuống một hàng\r\n");
constexpr auto help_11 = display_string(u8"      PgUp - Lên một trang              PgDn - Xuống một trang\r\n");
constexpr auto help_12 = display_string(u8"      Home - Tới đầu bài                 End - Xuống cuối bài\r\n");
constexpr auto help_13 = display_string(u8" Ctrl-PgUp - Trở lại bài trước     Ctrl-PgDn - Tới bài kế tiếp\r\n");
constexpr auto help_14 = display_string(u8"  Alt-PgUp - như Ctrl-PgUp          Alt-PgDn - như Ctrl-PgDn\r\n");
constexpr auto help_15 = display_string(u8"\r\n");
constexpr auto help_16 = display_string(u8"                         Tamrix ấn bản 1.0\r\n");
constexpr auto help_17 = display_string(u8"                         --------*--------\r\n");
constexpr auto help_18 = display_string(u8"        Tamrix đọc văn bản tiếng Việt viết theo mười bảng mã cũ.\r\n");
constexpr auto help_19 = display_string(u8"        Chỉ đọc: không ghi gì xuống đĩa, không giữ cài đặt nào.\r\n");
constexpr auto help_20 = display_string(u8"        A read-only viewer for Vietnamese text in legacy encodings.\r\n");
constexpr auto help_21 = display_string(u8"        Viết bằng C++ cho các thiết bị đầu cuối UTF-8, với bộ chữ ORMIS riêng.\r\n");

constexpr auto color_prompt = display_string(u8"Xin chọn một trong những màu sau đây:");

}  // namespace

extern const char *const help_table[] = {
    help_01.c_str(), help_02.c_str(), help_03.c_str(), help_04.c_str(),
    help_05.c_str(), help_06.c_str(), help_07.c_str(), help_08.c_str(),
    help_09.c_str(), help_10.c_str(), help_11.c_str(), help_12.c_str(),
    help_13.c_str(), help_14.c_str(), help_15.c_str(), help_16.c_str(),
    help_17.c_str(), help_18.c_str(), help_19.c_str(), help_20.c_str(),
    help_21.c_str(),
    nullptr};

void help()
{
    clrscr();
    gotoxy(1, 2);
    for (int i = 0; help_table[i]; ++i) cputs(help_table[i]);
    wait_for_key();
    refresh_page();
}

void select_color()
{
    clrscr();
    gotoxy(5, 5);
    cputs(color_prompt.c_str());
    for (int i = 1; i <= 7; ++i) {
        gotoxy(10, i + 6);
        cprintf("[%d] ", i);
        textbackground(i);
        textcolor(0);
        cputs("          ");
        textbackground(0);
        textcolor(txtcolor);
    }
    int c;
    if (get_key(&c) == key_char && c >= '1' && c <= '7') {
        txtcolor = c - '0';
        textcolor(txtcolor);
    }
    refresh_page();
}
