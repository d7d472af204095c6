// Everyday two-syllable words whose one syllable a lost byte leaves open
// (vỏ or về, dọn or dờn, đích or đách): written from the language, in small
// letters, a space between the syllables. The repairer of lost bytes takes the
// letter that makes one of them with the syllable before or after it.
#pragma once

#include <string_view>

// clang-format off
inline constexpr std::u32string_view lost_byte_pairs[] = {
    // ọ
    U"kỳ vọng", U"hy vọng", U"kì vọng", U"triển vọng", U"tuyệt vọng", U"vọng lại",
    U"dọn dẹp", U"dọn sạch", U"gọn gàng", U"ngắn gọn", U"gọn nhẹ", U"thu gọn",
    U"lựa chọn", U"tùy chọn", U"tuỳ chọn", U"chọn lựa", U"được chọn", U"chọn một",
    U"mọi người", U"mọi thứ", U"mọi nơi", U"cuộc gọi", U"lời gọi", U"gọi là",
    U"gọi hàm", U"quan trọng", U"trọng số", U"vỏ bọc", U"bao bọc", U"họ tên",
    U"cuộc họp", U"giọng nói", U"tọa độ", U"toạ độ", U"chiều dọc", U"dấu nhọn",
    U"đồ họa", U"đồ hoạ", U"tiếng vọng", U"phác họa", U"phác hoạ",
    U"học sinh", U"học tập", U"khoa học", U"tự học", U"bộ lọc", U"lọc bỏ", U"trọn vẹn",
    U"trọn gói", U"bọn họ", U"họ hàng", U"ngọn lửa", U"giọt nước", U"họp báo", U"ngọt ngào",
    U"bỏ chọn", U"chọn tất",
    // ỏ
    U"hệ vỏ", U"lớp vỏ", U"bỏ qua", U"loại bỏ", U"hủy bỏ", U"huỷ bỏ", U"từ bỏ",
    U"gỡ bỏ", U"bỏ đi", U"nhỏ nhất", U"nhỏ hơn", U"chữ nhỏ", U"rời khỏi",
    U"câu hỏi", U"màu đỏ", U"bị hỏng", U"hư hỏng", U"con trỏ",
    U"thỏa mãn", U"thoả mãn", U"để ngỏ", U"bỏ trống",
    U"đòi hỏi", U"hỏi đáp", U"nhỏ gọn", U"nhỏ bé", U"bỏ sót", U"bỏ lỡ", U"bỏ dở",
    U"thỏa thuận", U"thoả thuận", U"mỏng manh", U"giỏ hàng", U"trỏ chuột", U"khỏe mạnh",
    U"khoẻ mạnh", U"bày tỏ", U"sáng tỏ", U"lỏng lẻo", U"mỏi mệt",
    U"sắc đỏ", U"đỏ tươi", U"đỏ thẫm", U"số nhỏ", U"nhỏ nhắn",
    // ờ
    U"thời gian", U"thời điểm", U"thời hạn", U"tạm thời", U"đồng thời", U"chờ đợi",
    U"đang chờ", U"trả lời", U"lời nhắn", U"lời nhắc", U"lời chào", U"lời giải",
    U"lời mời", U"cuộc đời", U"bây giờ", U"bao giờ", U"giờ đây", U"múi giờ",
    U"rời rạc", U"tách rời", U"bất ngờ", U"nghi ngờ", U"mờ nhạt", U"lá cờ",
    U"cờ hiệu", U"bầu trời", U"bờ biển", U"ối chà", U"lờ đi",
    U"thời tiết", U"thời kỳ", U"thời kì", U"chờ xử", U"lời khuyên", U"lời nói", U"cờ vua",
    U"ngờ vực", U"bờ sông", U"làm mờ", U"giờ làm", U"đời sống", U"giả vờ", U"giờ giấc",
    // ề
    U"trả về", U"quay về", U"về việc", U"về sau", U"về trước", U"về phía",
    U"vấn đề", U"tiêu đề", U"chủ đề", U"đề nghị", U"đề xuất", U"đề ra",
    U"nền tảng", U"ảnh nền", U"hình nền", U"phần mềm", U"mềm dẻo",
    U"lề giấy", U"canh lề", U"căn lề", U"thụt lề", U"lề trái", U"lề phải", U"chưa hề", U"không hề", U"liền kề",
    U"bề mặt", U"bề rộng", U"nghề nghiệp", U"nhiều hơn", U"điều kiện",
    U"điều chỉnh", U"chiều dài", U"chiều rộng", U"truyền thông", U"truyền tải",
    U"quyền hạn", U"tiền tố", U"liền nhau",
    U"đề tài", U"đề mục", U"đề án", U"đề phòng", U"bề ngoài", U"bề dày", U"nền móng",
    U"chiều cao", U"chiều sâu", U"kề bên", U"bền vững", U"độ bền", U"tiền tệ", U"quyền lợi",
    U"truyền hình", U"truyền đạt", U"đường viền", U"tiềm năng", U"tiềm ẩn", U"làm phiền",
    U"lề đường", U"về nhà", U"trở về", U"đi về", U"mềm mại", U"điền vào", U"quyền truy",
    U"cấp quyền", U"phân quyền", U"quyền sở",
    U"đầu đề", U"tựa đề", U"phụ đề", U"bề cao", U"kề nhau", U"đề xi", U"nhiều người", U"nhiều lần",
    // ể
    U"có thể", U"không thể", U"thể hiện", U"cụ thể", U"thể loại", U"kiểm tra",
    U"kiểm soát", U"chuyển đổi", U"di chuyển", U"chuyển sang", U"hiển thị",
    U"điều khiển", U"biểu tượng", U"biểu thức", U"biểu đồ", U"tìm hiểu",
    U"kiểu dữ", U"để lại", U"để trống", U"phát triển", U"từ điển", U"điển hình",
    U"để ý", U"để dành", U"để làm", U"để xem", U"kể cả", U"kể từ", U"kể lại", U"kể chuyện",
    U"hiểu biết", U"hiểu rõ", U"kiểm thử", U"kiểm định", U"chuyển giao", U"chuyển tiếp",
    U"chuyển động", U"chuyển hướng", U"thể thao", U"cơ thể", U"toàn thể", U"thể tích",
    U"biển báo", U"hiển nhiên", U"tiểu sử", U"tối thiểu", U"triển khai", U"bể bơi",
    U"cổ điển", U"tuyển chọn", U"tuyển dụng", U"để chạy", U"để đẩy",
    // á í ý
    U"ký tự", U"chữ ký", U"đăng ký", U"ký hiệu", U"mục đích", U"đích đến", U"chú thích",
    U"áp lực", U"áp dụng", U"ý nghĩa", U"ý kiến", U"chú ý", U"lưu ý", U"đồng ý",
    U"tùy ý", U"tuỳ ý", U"thuộc tính", U"tính năng", U"máy tính", U"tính toán", U"áp suất",
    // Ố
    U"đối số", U"đối tượng", U"gốc mới", U"nguồn gốc", U"đối với",
};
// clang-format on
