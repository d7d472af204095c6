// Legacy bytes inside Unicode: the code pages against iconv, each reading undone
// on real phrases, the repairer's span decisions on a mixed file, correct text
// of many languages left alone, and block edges that change nothing.

#include "encodings/code_pages.h"
#include "encodings/mojibake.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What iconv reads byte b as in `page`, or 0 where it refuses the byte.
char32_t iconv_char(const char *page, int b)
{
    const std::string command = "printf '\\" + std::to_string(b / 64) + std::to_string(b / 8 % 8) +
                                std::to_string(b % 8) + "' | iconv -f " + page + " -t UTF-32BE 2>/dev/null";
    FILE *p = popen(command.c_str(), "r");
    unsigned char got[8];
    const std::size_t n = p ? std::fread(got, 1, sizeof got, p) : 0;
    if (p)
        pclose(p);
    return n == 4 ? char32_t(got[0]) << 24 | char32_t(got[1]) << 16 | char32_t(got[2]) << 8 | got[3] : 0;
}

TEST(CodePages, EveryUpperByteAsIconvReadsIt)
{
    if (std::system("iconv --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "iconv is not installed";
    const std::pair<code_page, const char *> pages[] = {
        {code_page::cp1252, "CP1252"}, {code_page::latin1, "ISO-8859-1"}, {code_page::cp1250, "CP1250"},
        {code_page::cp437, "CP437"},   {code_page::cp850, "CP850"},
    };
    for (auto [page, name] : pages) {
        SCOPED_TRACE(name);
        for (int b = 0x80; b < 0x100; ++b) {
            const char32_t want = iconv_char(name, b);
            EXPECT_EQ((*page_info(page).chars)[b - 0x80], want) << "byte " << b;
            if (want != 0)
                EXPECT_EQ(page_byte(page, want), b);
            else
                EXPECT_EQ(page_byte(page, char32_t(b)), page_info(page).undefined_as_c1 ? b : -1);
        }
    }
}

// Phrases as people find them, and what they were.
struct phrase_case {
    const char *reading;
    const char *seen;
    const char *meant;
};

const phrase_case phrases[] = {
    {"vni-windows as cp1252", "Vieät Nam", "Việt Nam"},
    {"tcvn3 as cp1252", "ViÖt Nam", "Việt Nam"},
    {"utf-8 as cp1252", "Viá»‡t Nam", "Việt Nam"},
    {"utf-8 as cp1252", "Ä\xC2\x90á»\xC2\x8F", "Đỏ"},               // C1 controls where 1252 has no character
    {"utf-8 as cp1252", "Äi há»c", "Đi học"},                      // the same bytes lost
    {"utf-8 as cp1252", "chá»©a â€œ%sâ€ chÆ°a", "chứa “%s” chưa"},  // the closing quote's last byte lost
    {"utf-8 as cp1252 twice", "ViÃ¡Â»â€¡t", "Việt"},
    {"utf-8 as cp437", "Viß╗çt Nam", "Việt Nam"},
    {"utf-8 as cp850", "Viß╗çt Nam", "Việt Nam"},
    {"utf-8 as iso-8859-1", "Vi\xC3\xA1\xC2\xBB\xC2\x87t", "Việt"},
    {"cp1258 as cp1252", "triÌnh Tiêìng", "trình Tiếng"},         // combining marks after their letters
    {"cp1258 as cp1252", "Šo", ""},                               // 1258 has no character at 8A
};

TEST(Mojibake, UndoesPhrasesAsPeopleFindThem)
{
    for (const phrase_case &c : phrases) {
        SCOPED_TRACE(std::string(c.reading) + ": " + c.seen);
        const int k = find_mojibake_reading(c.reading);
        ASSERT_GE(k, 0);
        std::u32string out;
        const bool undone = undo_reading(mojibake_readings()[std::size_t(k)], utf8_chars(c.seen), &out);
        EXPECT_EQ(undone, *c.meant != 0);
        EXPECT_EQ(utf8_of(out), c.meant);
    }
}

// Lines alone that the repairer must undo: the text as it stands makes a few
// syllables by chance among words that are none, keeps the letters the pages
// share, is mostly English around a few UTF-8 sequences, or lost the last byte
// of a quotation mark.
const phrase_case lines_alone[] = {
    {"vni-windows as cp1252", "Gaëp loãi khi ñaët soá toái ña cho UID %lu", "Gặp lỗi khi đặt số tối đa cho UID %lu"},
    {"vni-windows as cp1252", "CTL_DFLOC (ñònh nghóa vò trí)", "CTL_DFLOC (định nghĩa vị trí)"},
    {"utf-8 as cp1252", "kho chá»©a â€œ%sâ€ chÆ°a tá»“n táº¡i", "kho chứa “%s” chưa tồn tại"},
    {"utf-8 as cp1252", "STA_LW (stack longword, tá»« dÃ\u00A0i) 0x%08x", "STA_LW (stack longword, từ dài) 0x%08x"},
    {"utf-8 as cp1252", "git stash store [-m|--message <ghi chÃº>] [-q|--quiet]", "git stash store [-m|--message <ghi chú>] [-q|--quiet]"},
    {"cp1258 as cp1252", "Nhóm %s là môòt nhóm kiêÒu NIS", "Nhóm %s là một nhóm kiểu NIS"},
    {"utf-8 as cp1252", "Cháº¡y lá»‡nh â€œgit help configâ€ Ä‘á»ƒ cÃ³ thÃªm", "Chạy lệnh “git help config” để có thêm"},    // English around a word or two whose marks stand glued after their vowels
    {"vni-windows as cp1252", "alloc (daøi): %u (0x%08x)", "alloc (dài): %u (0x%08x)"},
    {"vni-windows as cp1252", "  muïc EGSD %2u (kieåu: %u)", "  mục EGSD %2u (kiểu: %u)"},
    {"vni-windows as cp1252", "%s: xoùa %s %s", "%s: xóa %s %s"},
    {"vni-windows as cp1252", "  caùc côø: 0x%08x", "  các cờ: 0x%08x"},  // a mark ending the word
    {"cp1258 as cp1252", "%s: lôÞi ðoòc", "%s: lỗi đọc"},       // 1258's tilde seen as a capital
    {"tcvn3 as cp1252", "  EGSD (kiÓu: %u)", "  EGSD (kiểu: %u)"},  // TCVN3's ể
    {"cp1258 as cp1252", "I/O có thêÒ", "I/O có thể"},         // a word the reading leaves as it is
    {"vni-windows as cp1252", "0x%08x, kích thöôùc: 0x%08x", "0x%08x, kích thước: 0x%08x"},
};

// UTF-8 seen through 1252 or 1250 with the undefined bytes lost: the letter
// each lost byte completed, where the syllable rules allow several.
struct lost_case {
    const char *reading;
    const char *meant;
};

const lost_case lost_bytes[] = {
    {"utf-8 as cp1252", "Đang bỏ qua cờ gỡ lỗi không nhận diện được"},    // cờ, not cọ
    {"utf-8 as cp1252", "Loại bỏ khúc này khỏi mục lục và cây làm việc"},  // khỏi, not khọi
    {"utf-8 as cp1252", "Hai liên kết mềm khác nhau trên nền web"},         // mềm, nền
    {"utf-8 as cp1252", "Bỏ qua mô-đun-con và lấy về mọi thứ"},             // Bỏ, về, mọi
    {"utf-8 as cp1252", "Truy cập vào tài khoản đó BỊ TỪ CHỐI."},           // a capital in a word of capitals
    {"utf-8 as cp1250", "không hiển thị lần chuyển giao để kiểm tra"},      // ể, not ề
    {"utf-8 as cp1250", "Không thể chuyển đổi giá trị của biểu tượng"},
    // A syllable the rules and the common words leave open, told by the one beside it.
    {"utf-8 as cp1252", "Không đổi được hệ vỏ (sh) của bạn"},        // vỏ, not về
    {"utf-8 as cp1252", "Hãy dọn dẹp thư mục cho gọn gàng"},         // dọn, gọn, not dờn, gờn
    {"utf-8 as cp1252", "Kết quả khác với điều được kỳ vọng"},       // vọng, not vỏng
    {"utf-8 as cp1252", "BIẾN KÝ_TỰ CÓ MỤC ĐÍCH RIÊNG"},             // Ý and Í, not Í and Á
    {"utf-8 as cp1250", "Vấn đề này có thể được sửa lại"},          // đề, not để
    {"utf-8 as cp1252", "Tùy chọn này bị lờ đi, dùng lề trái"},      // lờ before đi, lề alone
    {"utf-8 as cp1252", "Ống dẫn của trình đồ họa bị hỏng"},         // Ống, not ỏng; họa, not hỏa
    {"utf-8 as cp1250", "Không đủ quyền truyền tệp sang miền này"},  // ề, not ể, where both make syllables
    {"utf-8 as cp1252", "Đã nhận được tiếng vọng từ máy chủ"},      // vọng, not vỏng
    {"utf-8 as cp1250", "LỖI ĐỘT NGỘT"},                             // Đ and Ộ both lost, beside a capital T
    // A menu's mark inside a word, the pair read across it.
    {"utf-8 as cp1252", "Mà_u đỏ"},                         // đỏ, not đề
    {"utf-8 as cp1252", "Á_p dụng"},                        // Á, not Ý
    {"utf-8 as cp1250", "Chèn ký tự đ_iều khiển Unicode"},  // ề, not ể
    {"utf-8 as cp1250", "Đầ_u"},                             // Đ, not ă: Đầu read without the mark
    // A letter of the other case than both beside it.
    {"utf-8 as cp1252", "TÊN ĐỐI"},  // Ố, not ờ
    {"utf-8 as cp1250", "GỐC"},      // Ố, not Ộ
    {"utf-8 as cp1252", "TÊN-THUỘC-TÍNH"},
    {"utf-8 as cp1250", "Biểu tượng có bề cao, phụ đề và tựa đề"},
    {"utf-8 as cp1252", "Lượng sắc đỏ trong màu"},
    // A word cut by the text's start or end, told by the pair it is the end or start of.
    {"utf-8 as cp1252", "hời gian đã hết"},  // thời gian: ờ, not ỏ
    {"utf-8 as cp1252", "ỏ qua tệp này"},    // bỏ qua: ỏ, not ờ
    {"utf-8 as cp1252", "Kết quả kỳ vọn"},   // kỳ vọng: ọ, not ờ
};

TEST(Mojibake, FindsTheLetterALostByteCompleted)
{
    for (const lost_case &c : lost_bytes) {
        SCOPED_TRACE(std::string(c.reading) + ": " + c.meant);
        const mojibake_reading &r = mojibake_readings()[std::size_t(find_mojibake_reading(c.reading))];
        std::u32string seen, back;
        ASSERT_TRUE(make_mojibake(r, utf8_chars(c.meant), &seen, true));
        ASSERT_TRUE(undo_reading(r, seen, &back));
        EXPECT_EQ(utf8_of(back), c.meant);
    }
}

// The edges of a piece of text: a word cut short by its end ("Hiể" of hiểu)
// or its start is repaired as far as it goes; UTF-8's à seen through 1252 leaves Ã and a
// no-break space, which no correct text glues to a word.
const phrase_case edges[] = {
    {"utf-8 as cp1252", "Truy cáº­p thÆ° má»¥c: Hiá»ƒ", "Truy cập thư mục: Hiể"},
    {"vni-windows as cp1252", "Khoâng môû ñöôïc teäp naøy vì khoâng ñuû quyeàn ñoïc. Maät khaå", "Không mở được tệp này vì không đủ quyền đọc. Mật khẩ"},
    {"utf-8 as cp1252", "alloc (dÃ\u00A0i): %u", "alloc (dài): %u"},
    // A word cut to its last letter, which TCVN3 writes as a sign standing alone.
    {"tcvn3 as cp1252", "µ kÕt thóc gãi sau khi liÖt kª tham chiÕu", "à kết thúc gói sau khi liệt kê tham chiếu"},
    // A word cut at the start ("ơng" of chương), no syllable as it stands.
    {"tcvn3 as cp1252", "¬ng tr×nh ®\u00ADîc chia sÎ", "ơng trình được chia sẻ"},
};

TEST(Mojibake, RepairsWhatTheEdgesOfATextLeave)
{
    for (const phrase_case &c : edges) {
        SCOPED_TRACE(c.seen);
        const std::u32string seen = utf8_chars(c.seen);
        mojibake_repairer fix;
        std::u32string out;
        fix.repair(seen.data(), seen.size(), true, &out);
        EXPECT_EQ(utf8_of(out), c.meant);
        EXPECT_EQ(fix.main_reading(), find_mojibake_reading(c.reading));
    }
}

TEST(Mojibake, RepairsLinesAlone)
{
    for (const phrase_case &c : lines_alone) {
        SCOPED_TRACE(c.seen);
        const std::u32string seen = utf8_chars(std::string(c.seen) + "\n");
        mojibake_repairer fix;
        std::u32string out;
        fix.repair(seen.data(), seen.size(), true, &out);
        EXPECT_EQ(utf8_of(out), std::string(c.meant) + "\n");
        EXPECT_EQ(fix.main_reading(), find_mojibake_reading(c.reading));
    }
}

TEST(Mojibake, EveryReadingUndoesWhatItMakes)
{
    const std::u32string text = U"Tiếng Việt có sáu thanh: ngang, huyền, sắc, hỏi, ngã, nặng. Đường xa.\n";
    for (const mojibake_reading &r : mojibake_readings()) {
        SCOPED_TRACE(reading_name(r));
        std::u32string broken, back;
        if (!make_mojibake(r, text, &broken))
            continue;  // an encoding without some of these letters
        ASSERT_TRUE(undo_reading(r, broken, &back));
        EXPECT_EQ(utf8_of(back), utf8_of(text));
        mojibake_repairer fix;
        std::u32string fixed;
        fix.repair(broken.data(), broken.size(), true, &fixed);
        EXPECT_EQ(utf8_of(fixed), utf8_of(text));
    }
}

std::u32string repaired(std::u32string_view s, mojibake_repairer &fix, std::size_t block = 0)
{
    std::u32string out;
    if (block == 0)
        block = s.size() + 1;
    for (std::size_t at = 0; at < s.size(); at += block)
        fix.repair(s.data() + at, std::min(block, s.size() - at), false, &out);
    fix.repair(nullptr, 0, true, &out);
    return out;
}

// Correct text of many languages, and Vietnamese that the syllable rules do
// not all accept, which no reading may touch.
const char *const correct_lines[] = {
    "Le fichier « %s » n’a pas été trouvé ; voulez-vous réessayer à la création ?",
    "Die Datei »%s« konnte nicht geöffnet werden: Zugriff verweigert. Grüße, Jürgen",
    "Nie można otworzyć pliku „%s”: brak uprawnień do zapisu",
    "Soubor „%s“ nelze otevřít: přístup odepřen, zkuste to znovu později",
    "“%s” dosyası açılamadı: erişim reddedildi; lütfen daha sonra yeniden deneyin",
    "Fișierul „%s” nu poate fi deschis în acest moment: acces refuzat",
    "Не удалось открыть файл «%s»: доступ запрещён",
    "Δεν ήταν δυνατό το άνοιγμα του αρχείου «%s»",
    "ファイル「%s」を開けませんでした: アクセスが拒否されました",
    "OPR_EOR (phép lô-gíc exclusive or)",
    "Sửa chữa bản ghi hoạt động: (sốlớn: %u, sốnhỏ: %u)",  // words run together, correct as they are
    "%X%P : %s : cela ne semble pas être une DLL",       // "être" through a wrong page makes ít and re
    "%sNgày tháng:        %s",                           // a conversion glued to a word
    "Tôi là ai? Mà cô đơn thế.",
    "À, có à?",
    "Café crème brûlée à la carte, naïve façade, señor, smörgåsbord",
    "Loïc a lu le roman, coïncidence ; aún reúne el baúl; nimeä",  // a sign after a vowel, as VNI puts marks
    "choïn %s: maïs, où, baú, työ",
    "%s” [%s] în „%s” [%s]",                       // quotation marks a one-byte reading makes letters of
    "Erreur\u00A0: %s\u00A0",                      // French no-break spaces
    "Bydlím v\u00A0Praze a\u00A0pracuji v\u00A0Brně",  // Czech ones after one-letter words
};

// Lines alone whose repair keeps words run together from two syllables, as
// column heads and register fields are written ("sốlớn"), or a printf
// conversion glued to a word ("%sNgười"): the rules refuse such words, but
// they are no sign of a wrong reading.
const lost_case run_together[] = {
    {"vni-windows as cp1252", "Thông tin của bảng ghi hoạt động: (sốlớn: %u, sốnhỏ: %u)"},
    {"tcvn3 as cp1252", "Sửa chữa bản ghi hoạt động: (sốlớn: %u, sốnhỏ: %u)"},
    {"cp1258 as cp1252", "Ký hiệu của bảng ghi đã đọc: (sốlớn: %u, sốnhỏ: %u)"},
    // printf's conversions glued to the word after them
    {"tcvn3 as cp1252", "%sNgười viết:   %.*s <%.*s>"},
    {"tcvn3 as cp1252", "%sThuật toán mã hoá: %s"},
};

TEST(Mojibake, RepairsLinesWithWordsRunTogether)
{
    for (const lost_case &c : run_together) {
        SCOPED_TRACE(std::string(c.reading) + ": " + c.meant);
        const int k = find_mojibake_reading(c.reading);
        std::u32string seen;
        ASSERT_TRUE(make_mojibake(mojibake_readings()[std::size_t(k)], utf8_chars(std::string(c.meant) + "\n"), &seen));
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(seen, fix)), std::string(c.meant) + "\n");
        EXPECT_EQ(fix.main_reading(), k);
    }
}

TEST(Mojibake, LeavesCorrectTextOfAnyLanguageAlone)
{
    // A Romanian paragraph where "în" is the only word a reading can make a
    // syllable of, and a line alone whose quotes some reading makes letters.
    const std::u32string romanian = utf8_chars("Nu am putut copia fișierul „%s” în arhiva „%s”.\n"
                                               "Se scrie în %s, apoi în %s.\n\n%s” în „%s”\n");
    mojibake_repairer ro;
    EXPECT_EQ(utf8_of(repaired(romanian, ro)), utf8_of(romanian));
    std::u32string all;
    for (const char *line : correct_lines) {
        SCOPED_TRACE(line);
        const std::u32string text = utf8_chars(std::string(line) + "\n");
        all += text;
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(text));
        EXPECT_EQ(fix.lines_repaired(), 0);
    }
    mojibake_repairer fix;
    EXPECT_EQ(utf8_of(repaired(all, fix)), utf8_of(all));
}

// A file of correct, VNI-Windows and TCVN3 paragraphs seen through 1252.
struct mixed_file {
    std::u32string text, want;
};

mixed_file make_mixed(bool blank_lines)
{
    const std::u32string paragraphs[] = {
        U"Hà Nội mùa thu trời trong xanh, gió nhẹ và hoa sữa nở khắp các con phố cũ.\n",
        U"Ông bà tôi sống ở quê, mỗi sáng đều ra đồng làm việc từ rất sớm.\nHọ trồng lúa và rau.\n",
        U"Cuốn sách này kể về cuộc đời của một người thợ mộc nghèo ở miền Trung.\n",
        U"Chúng tôi đã gửi thư cho anh ấy nhưng chưa nhận được trả lời nào cả.\n",
    };
    const char *ways[] = {"", "vni-windows as cp1252", "tcvn3 as cp1252", ""};
    mixed_file m;
    for (int i = 0; i < 4; ++i) {
        const int k = find_mojibake_reading(ways[i]);
        std::u32string seen = paragraphs[i];
        if (k >= 0) {
            seen.clear();
            make_mojibake(mojibake_readings()[std::size_t(k)], paragraphs[i], &seen);
        }
        m.text += seen;
        m.want += paragraphs[i];
        if (blank_lines)
            m.text += U"\n", m.want += U"\n";
    }
    return m;
}

TEST(Mojibake, DecidesAMixedFileParagraphByParagraph)
{
    for (bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blank lines between" : "no blank lines");
        const mixed_file m = make_mixed(blank);
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(m.text, fix)), utf8_of(m.want));
        ASSERT_EQ(fix.spans().size(), 2u);
        EXPECT_EQ(reading_name(mojibake_readings()[std::size_t(fix.spans()[0].reading)]), "vni-windows as cp1252");
        EXPECT_EQ(fix.spans()[0].first_line, blank ? 3 : 2);
        EXPECT_EQ(fix.spans()[0].last_line, blank ? 4 : 3);
        EXPECT_EQ(reading_name(mojibake_readings()[std::size_t(fix.spans()[1].reading)]), "tcvn3 as cp1252");
        EXPECT_EQ(fix.lines_repaired(), 3);
    }
}

// Short lines of another reading straight after a paragraph of one, no blank
// line between: the paragraph's reading leaves them with words that are no
// syllables, their own gives common words.
TEST(Mojibake, ShortLinesOfAnotherReadingWithoutABlankLine)
{
    const struct {
        const char *first, *then;
        const char32_t *paragraph, *lines;
    } cases[] = {
        {"vni-windows as cp1252", "tcvn3 as cp1252",
         U"Cuốn sách này kể về cuộc đời của một người thợ mộc nghèo ở miền Trung.\n", U"Lỗi bus\nKhông.\n"},
        // No common word among them, and the reading proven before the paragraph
        // leaves more bad letters than good ones.
        {"tcvn3 as cp1252", "vni-windows as cp1252",
         U"Chúng tôi đã gửi thư cho anh ấy.\n\nCuốn sách này kể về cuộc đời của một người thợ mộc nghèo ở miền Trung.\n",
         U"cảnh báo\nhoạt hình\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.then);
        std::u32string text, part;
        make_mojibake(mojibake_readings()[std::size_t(find_mojibake_reading(c.first))], c.paragraph, &text);
        make_mojibake(mojibake_readings()[std::size_t(find_mojibake_reading(c.then))], c.lines, &part);
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(text + part, fix)), utf8_of(std::u32string(c.paragraph) + c.lines));
    }
}

// The encodings that put letters at ASCII's signs make lines of ASCII of short
// ones ("L|i %s", "^ang in"): in the paragraph that proves the reading, before
// the proof and after it, they take it; ASCII of the same signs in UTF-8
// mojibake stays ("KP_Down").
TEST(Mojibake, LinesOfAsciiInAReadingWithLettersAtItsSigns)
{
    const struct {
        const char *reading;
        const char32_t *text;
    } cases[] = {
        {"thinart-mac as cp1252", U"Lỗi %s\nĐang in\nKhông mở được tệp này vì không đủ quyền đọc.\nthư mục\nchu kỳ\n"},
        {"zeledit as iso-8859-1", U"Lỗi %s\nĐang in\nKhông mở được tệp này vì không đủ quyền đọc.\nthư mục\nchu kỳ\n"},
        {"utf-8 as cp1252", U"KP_Down\nKhông mở được tệp này vì không đủ quyền đọc.\n[--quiet] user@host\n"},
        // Latin-1's division sign for ừ, touching a letter
        {"vnu-windows as cp1252", U"Không mở được tệp này vì không đủ quyền đọc.\nLDA_DW (load doubleword, hai từ)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reading);
        std::u32string text;
        ASSERT_TRUE(make_mojibake(mojibake_readings()[std::size_t(find_mojibake_reading(c.reading))], c.text, &text));
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(c.text));
    }
}

// Paragraphs before the one that proves the reading, that read right as they
// stand but for Latin-1's signs touching their letters ("ghi ch£ %d", "c¢"):
// they wait for the reading and take it.
TEST(Mojibake, ParagraphsWithSignsWaitForTheReadingAfterThem)
{
    const std::u32string meant = U"ghi chú %d\n\ncó\n\nKhông mở được tệp này vì không đủ quyền đọc.\n";
    for (const char *reading : {"vni as cp1252", "vni as iso-8859-1"}) {
        SCOPED_TRACE(reading);
        std::u32string text;
        ASSERT_TRUE(make_mojibake(mojibake_readings()[std::size_t(find_mojibake_reading(reading))], meant, &text));
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(meant));
    }
}

TEST(Mojibake, ShortLinesFollowTheReadingAroundThem)
{
    std::u32string text, want;
    const int k = find_mojibake_reading("vni-windows as cp1252");
    for (const std::u32string &line : {std::u32string(U"Lỗi\n"), std::u32string(U"\n"),
                                       std::u32string(U"Không mở được tệp này vì không đủ quyền đọc.\n"),
                                       std::u32string(U"\n"), std::u32string(U"Đóng\n")}) {
        make_mojibake(mojibake_readings()[std::size_t(k)], line, &text);
        want += line;
    }
    mojibake_repairer fix;
    EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(want));
}

// A text whose reading one long line proves, and short lines of it that prove
// nothing alone (a word with a letter no syllable has, a format string), each
// as its own paragraph, and where either_order is set one of them before the
// proof: they take the text's reading.
struct governed_case {
    const char *reading;
    const char *proof;          // a line long enough to prove the reading
    const char *short_lines[3]; // short lines of the same text
    bool either_order = false;  // the first short line may come before the proof too
};

const governed_case governed_cases[] = {
    {"vni-windows as cp1252", "Không mở được tệp này vì không đủ quyền đọc.",
     {"Thư mục: %s", "alloc (dài): %u", "kiểu tập tin"}},
    {"tcvn3 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"khung phân lớp", "chữ", "thư mục %s đã có"}},
    {"tcvn3 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"đã cho", "[ảnh]", "<lệnh>"}, true},  // signs that separate words
    {"utf-8 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"Truy cập", "“%s”", "chữ"}},
    {"vni-windows as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"Số CRL (%s):", "Lỗi", "Có"}},  // syllables by chance
    {"vni as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"<các tùy chọn>", "đánh giá", "[<nhánh>]"}},  // á as a no-break space
    {"cp1258 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.",
     {"Hai tập tin %s và %s là khác nhau.", "%s: không thể xóa %s", "dùng GID này cho nhóm mới"}},  // the good words kept
    {"viscii as cp1252", "Chúng tôi đã gửi thư cho anh ấy nhưng chưa nhận được.", {"tự %s", "lệnh", "kiểu: %u"}},
    // Lines that read right as they stand (TCVN3's "Mò", "nót", "trén", VNI's "toác", "goàm").
    {"tcvn3 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"\t\tMũ (%d bit):", "nút xoay", "a trộn"}, true},
    {"tcvn3 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"Dừng", "<tự sinh>", "dịch vụ"}, true},
    {"vni-windows as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"tốc", "bao gồm", "Lỗi"}, true},
    // letters that 1252 shows as its quotation marks and dashes, which the
    // text's reading holds as letters ("m“ hnh", "(b—)", "theo d’i")
    {"vni as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"mô hình", "(bù)", "theo dõi"}},
    {"zeledit as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"bé", "kê %s", "lá"}},
    {"thinart-mac as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"tô", "lí do", "có"}},
    {"viet-toan as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"mô hình", "bé", "có"}},
    // valid but rare syllables as they stand ("tâm", "cãm", "vén tét"), everyday words as the reading gives them
    {"vni as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"tạm", "cấm", "vắn tắt"}},
    {"vni as iso-8859-1", "Không mở được tệp này vì không đủ quyền đọc.", {"ảnh", "bảng", "nhãn"}},
    {"vni as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"cờ", "lá cờ", "bỡ ngỡ"}},
    // a letter no Vietnamese word has ("ñáp Ùng" for Đáp ứng), beside a syllable the reading changes
    {"ormis as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"Thông tin HTTP Đáp ứng:", "Tên Đáp ứng", "Đáp ứng nhanh"}},
    // lines of nothing but words run together, of everyday syllables
    {"ormis as iso-8859-1", "Không mở được tệp này vì không đủ quyền đọc.", {"ChưaBiết2", "NgườiDùng", "TênTệp"}},
    {"utf-8 as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"TênTệp: %s", "MậtKhẩu", "NgườiDùng"}},
    // letters at ASCII's signs, lines of ASCII as they stand ("L|i", "th` m]c", "^ang in")
    {"thinart-mac as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"Lỗi", "thư mục", "Âm thanh"}},
    {"zeledit as cp1252", "Không mở được tệp này vì không đủ quyền đọc.", {"Đang in", "chu kỳ", "đi"}},
};

TEST(Mojibake, ShortLinesTakeTheReadingTheTextProved)
{
    for (const governed_case &c : governed_cases)
        for (bool proof_first : {true, false}) {
            if (!proof_first && !c.either_order)
                continue;
            SCOPED_TRACE(std::string(c.reading) + (proof_first ? ", the proof first" : ", the proof last"));
            const mojibake_reading &r = mojibake_readings()[std::size_t(find_mojibake_reading(c.reading))];
            std::u32string text, want;
            const char *first = proof_first ? c.proof : c.short_lines[0], *last = proof_first ? c.short_lines[0] : c.proof;
            for (const char *line : {first, last, c.short_lines[1], c.short_lines[2]}) {
                const std::u32string meant = utf8_chars(std::string(line) + "\n\n");
                ASSERT_TRUE(make_mojibake(r, meant, &text));
                want += meant;
            }
            mojibake_repairer fix;
            EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(want));
        }
}

// After a VNI paragraph, a short TCVN3 one follows its own lines; a correct
// line with a word the syllable rules refuse stays as it is.
TEST(Mojibake, ShortParagraphOfAnotherReadingAndCorrectLinesBeside)
{
    const int vni = find_mojibake_reading("vni-windows as cp1252"), tcvn3 = find_mojibake_reading("tcvn3 as cp1252");
    const std::pair<int, const char *> pieces[] = {
        {vni, "Không mở được tệp này vì không đủ quyền đọc.\n\n"},
        {tcvn3, "thanh sửa\nkhung phân lớp\n\n"},
        {-1, "OPR_IOR (phép lô-gíc inclusive or)\n\n"},
        {vni, "bao gồm cả kích thước đối tượng\n"},
    };
    std::u32string text, want;
    for (auto [k, line] : pieces) {
        const std::u32string meant = utf8_chars(line);
        if (k < 0)
            text += meant;
        else
            ASSERT_TRUE(make_mojibake(mojibake_readings()[std::size_t(k)], meant, &text));
        want += meant;
    }
    mojibake_repairer fix;
    EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(want));
}

// After a paragraph of mojibake, a correct paragraph whose short lines the
// text's reading would also undo into valid syllables ("Phong bì" into TCVN3's
// "Phong bỡ", "xóa" into "xúa") stays: its everyday words, or its several
// marked syllables, show it correct. A line of mojibake that reads right by
// chance after it follows the reading again only with a proof nearer.
TEST(Mojibake, CorrectShortLinesAfterMojibakeStay)
{
    const struct {
        const char *reading;
        const char *correct;  // a paragraph of correct short lines
    } cases[] = {
        {"tcvn3 as cp1252", "Phong bì 10\nPhong bì 11\n"},
        {"tcvn3 as cp1252", "xóa URLs\nmã hóa\n"},
        {"tcvn3 as cp1252", "Chép URL\nT_rái:\n"},
        {"tcvn3 as cp1252", "Câm\n_Thôi\nLù_i\n"},
        {"vni-windows as cp1252", "Phong bì DL\nedp Âu\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.correct);
        const mojibake_reading &r = mojibake_readings()[std::size_t(find_mojibake_reading(c.reading))];
        const std::u32string proof = U"Không mở được tệp này vì không đủ quyền đọc.\n\n", correct = utf8_chars(c.correct);
        std::u32string text;
        ASSERT_TRUE(make_mojibake(r, proof, &text));
        text += correct;
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(text, fix)), utf8_of(proof + correct));
    }
}

TEST(Mojibake, BlockEdgesChangeNothing)
{
    const mixed_file m = make_mixed(true);
    mojibake_repairer whole;
    const std::u32string want = repaired(m.text, whole);
    for (std::size_t block : {1, 2, 3, 7, 64}) {
        SCOPED_TRACE(block);
        mojibake_repairer fix;
        EXPECT_EQ(utf8_of(repaired(m.text, fix, block)), utf8_of(want));
        EXPECT_EQ(fix.spans().size(), whole.spans().size());
    }
}

}  // namespace

namespace {

TEST(Mojibake, PartsRepairedSideBySideAsOneRepairerWould)
{
    std::u32string text;
    while (text.size() < 1200 * 1024) {
        const mixed_file m = make_mixed(true);
        text += m.text;
    }
    ASSERT_GE(mojibake_parts(text).size(), 2u);
    mojibake_repairer fix;
    const std::u32string want = repaired(text, fix, 100000);
    std::u32string out;
    std::vector<repair_span> spans;
    repair_text(text, 4, &out, &spans);
    EXPECT_TRUE(out == want);
    ASSERT_EQ(spans.size(), fix.spans().size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].first_line, fix.spans()[i].first_line);
        EXPECT_EQ(spans[i].last_line, fix.spans()[i].last_line);
        EXPECT_EQ(spans[i].reading, fix.spans()[i].reading);
    }
}

}  // namespace
