// Everyday syllables beside the language model's commonest ones, for telling
// apart two readings of a line that both make valid syllables: correct
// "xóa URLs" from TCVN3's "xúa", TCVN3's "Mò" from the Mũ it stands for.
// Written from the language (the words of menus, messages and everyday
// things), in small letters, one syllable each; not counted from any text.
#pragma once

#include "encodings/letter_parts.h"
#include "encodings/mojibake_signs.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace mojibake_words {

// clang-format off
inline constexpr std::u32string_view everyday[] = {
    // files, programs and their messages
    U"tệp", U"lệnh", U"khóa", U"khoá", U"xóa", U"xoá", U"hóa", U"hoá",
    U"mã", U"nút", U"phím", U"bấm", U"nhấn", U"gõ", U"chép", U"dán", U"cắt", U"lưu", U"ghi", U"nạp",
    U"tải", U"cài", U"gỡ", U"chạy", U"dừng", U"thoát", U"tắt", U"bật", U"khởi", U"động", U"nhóm",
    U"quyền", U"máy", U"chủ", U"khách", U"mạng", U"cổng", U"địa", U"thư", U"đĩa", U"ổ",
    U"trình", U"chương", U"phiên", U"cấu", U"hình", U"thiết", U"lập", U"tùy", U"tuỳ",
    U"giá", U"trị", U"biến", U"hàm", U"tham", U"đối", U"tượng", U"nối", U"cảnh",
    U"báo", U"hiển", U"thị", U"cửa", U"sổ", U"khung", U"bảng", U"danh", U"sách",
    U"rỗng", U"dữ", U"liệu", U"nội", U"dung", U"định", U"dạng", U"ký", U"kí", U"tự", U"chuỗi",
    U"dấu", U"trái", U"dọc", U"ngang", U"rộng", U"hẹp", U"độ", U"màu", U"sắc", U"ảnh", U"phông",
    U"cỡ", U"kích", U"thước", U"trộn", U"gộp", U"tách", U"nhánh", U"gốc", U"nguồn", U"đích", U"hủy",
    U"huỷ", U"thử", U"kiểm", U"tra", U"xác", U"đăng", U"nhập", U"xuất", U"khẩu", U"mật", U"vụ",
    U"dịch", U"cụ", U"công", U"xử", U"lý", U"lí", U"thực", U"hoàn", U"thất", U"bại", U"tiến",
    U"luồng", U"khối", U"cột", U"ô", U"mềm", U"cứng", U"giao", U"diện", U"thức", U"tiện",
    U"ích", U"trợ", U"hướng", U"dẫn", U"sửa", U"chữa", U"viện", U"gói", U"cập", U"nhật", U"vá", U"nén",
    U"giải", U"ngôn", U"ngữ", U"múi", U"lịch", U"khớp", U"mẫu", U"kiếm", U"lọc",
    U"xếp", U"tăng", U"giảm", U"dần", U"đa", U"thiểu", U"hạn", U"chế", U"vượt", U"giới", U"mặc",
    U"nhiên", U"biên", U"soạn", U"thảo", U"bảo", U"an", U"phép", U"cấm", U"chối", U"cầu",
    U"tệ", U"hỏng", U"thiếu", U"sẵn", U"dõi", U"vị", U"cục", U"trí", U"ẩn",
    U"phía", U"kéo", U"thả", U"đè", U"chèn", U"ngắt", U"trỏ", U"chuột", U"bàn", U"màn", U"loa",
    U"nhắn", U"nhắc", U"lựa", U"chuyển", U"khả", U"năng", U"vô", U"hiệu",
    U"hoạt", U"điệp", U"phản", U"hồi", U"ứng", U"đơn", U"khoảng", U"mốc",
    U"thẻ", U"nhãn", U"ghép", U"nhúng", U"phụ", U"tổng", U"cộng", U"trừ", U"nhân", U"chia",
    U"bù", U"lô", U"gíc", U"thi", U"hành", U"gán", U"băm",
    // everyday things
    U"mũ", U"áo", U"quần", U"giày", U"dép", U"bì", U"phong", U"cơm", U"phở", U"bánh", U"mì", U"trà",
    U"cà", U"phê", U"sữa", U"muối", U"thịt", U"cá", U"gà", U"rau", U"chuối", U"cam", U"táo",
    U"ghế", U"giường", U"tủ", U"bếp", U"phòng", U"vở", U"bút", U"giấy", U"mực", U"sinh",
    U"giáo", U"viên", U"lớp", U"bệnh", U"sĩ", U"thuốc", U"khỏe", U"khoẻ", U"ốm", U"đau", U"mệt",
    U"vui", U"buồn", U"giận", U"sợ", U"thích", U"ghét", U"nhảy", U"bơi", U"hát", U"múa",
    U"kể", U"tức", U"nóng", U"lạnh", U"ấm", U"mát", U"khô", U"ướt", U"xanh",
    U"đỏ", U"vàng", U"trắng", U"đen", U"tím", U"hồng", U"nâu", U"xám", U"thôi", U"câm", U"lùi",
    U"âu", U"rõ", U"tốc", U"gồm", U"tiêu", U"chuẩn", U"mặt", U"bề", U"cạnh", U"góc",
};
// clang-format on

inline char32_t small_of(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 0x20 : c < 0x80 ? c : small_letter_of(c); }
inline bool is_word_letter(char32_t c) { return (c | 0x20) - U'a' < 26 || letter_index(c) >= 0; }

// Whether `word`, in small letters, is one of everyday.
inline bool is_everyday(std::u32string_view word)
{
    return std::find(std::begin(everyday), std::end(everyday), word) != std::end(everyday);
}

// The letters of the words of s that are everyday syllables; an underscore
// inside a word is a mnemonic mark, not a word's end.
inline int everyday_letters(std::u32string_view s)
{
    int letters = 0;
    std::u32string word;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && is_word_letter(s[i])) {
            word += small_of(s[i]);
            continue;
        }
        if (i + 1 < s.size() && s[i] == U'_' && !word.empty() && is_word_letter(s[i + 1]))
            continue;  // a menu's mnemonic mark inside a word ("T_rái")
        if (!word.empty() && is_everyday(word))
            letters += int(word.size());
        word.clear();
    }
    return letters;
}

// Whether c, standing before or after a sign, sets it apart from a word: ASCII
// that is neither letter nor digit.
inline bool sets_apart(char32_t c) { return c < 0x80 && !((c | 0x20) - U'a' < 26) && !(c - U'0' < 10); }

// Signs that stand alone where a word would, between spaces or punctuation:
// what a one-byte encoding makes of a word of one letter (TCVN3's "§" for Đ,
// "µ" for à), so a reading that makes words of them has no more words than
// the line. Quotation marks, dashes and ellipses stand alone in correct text
// of many languages, and so do the C1 controls that Latin-1 shows in the
// place of 1252's: signs of these alone are not counted ("®·" for đã is).
inline int lone_signs(std::u32string_view s)
{
    const auto punctuation = [](char32_t c) {
        return std::u32string_view(U"«»„“”‘’‚‹›…•·¡¿°\u0082\u0084\u0085\u008B\u009B").find(c) != std::u32string_view::npos ||
               (c >= 0x2010 && c <= 0x2015) || (c >= 0x91 && c <= 0x97);
    };
    const auto sign = [](char32_t c) { return c >= 0x80 && c != U'\u00A0' && mojibake_signs::may_be_sign(c); };
    const auto edge = sets_apart;
    int lone = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (!sign(s[i])) {
            ++i;
            continue;
        }
        if (i > 0 && !edge(s[i - 1])) {  // glued to what stands before it
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && sign(s[end]))
            ++end;
        // Alone, with a sign that is no punctuation among them.
        lone += (end == s.size() || edge(s[end])) &&
                std::any_of(s.begin() + std::ptrdiff_t(i), s.begin() + std::ptrdiff_t(end), [&](char32_t c) { return !punctuation(c); });
        i = end;
    }
    return lone;
}

}  // namespace mojibake_words
