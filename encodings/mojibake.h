// Legacy bytes inside Unicode: text whose characters, written back as the bytes
// of a code page, are text in another encoding (VNI-Windows bytes read as code
// page 1252 and saved as UTF-8: "Vieät Nam"; UTF-8 read as 1252: "Viá»‡t").
// A reading names both steps; undoing it gives the text back. The repairer
// decides span by span, with the language model, which reading (if any) each
// paragraph or line is in, and never changes text that reads right as it is.
//     mojibake_repairer fix;
//     fix.repair(chars, n, true, &out);   // block by block, the last with true
#pragma once

#include "encodings/code_pages.h"
#include "encodings/codec.h"
#include "encodings/language.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct mojibake_reading {
    const encoding_info *inner;  // the encoding the bytes are really in
    code_page page;          // the code page they were seen through
    bool twice;              // UTF-8 seen through the page, saved, and seen through it again
};

// Every reading the repairer tries, in the order that settles a tie.
std::span<const mojibake_reading> mojibake_readings();
// The reading's name: "vni-windows as cp1252", "utf-8 as cp1252 twice".
std::string reading_name(const mojibake_reading &r);
// The index of the reading of that name, or -1.
int find_mojibake_reading(std::string_view name);

// Appends s as reading r gives it back to *out, composed, and true; false (with
// *out as it was) where a character of s has no byte in the page or the bytes
// are no text in the inner encoding. Where the page leaves a byte undefined and
// UTF-8 lost it, the letter it completed is found again (Đ, ọ, ỏ, ờ).
//
// `scratch` is room the work is done in, kept from one call to the next.
bool undo_reading(const mojibake_reading &r, std::u32string_view s, std::u32string *out, struct mojibake_scratch &scratch);
// The same with room of its own, for a single text (tests, measurements).
bool undo_reading(const mojibake_reading &r, std::u32string_view s, std::u32string *out);
// The mojibake that reading r makes of text (for tests and measurements):
// written in the inner encoding and seen through the page. With lose_undefined,
// bytes the page lacks are dropped rather than kept as C1 controls. False where
// the inner encoding cannot hold the text.
bool make_mojibake(const mojibake_reading &r, std::u32string_view text, std::u32string *out,
                   bool lose_undefined = false);

// The room that undoing and scoring readings works in: the language model's
// answers and the texts between the steps. It only saves time; a value of the
// caller's, one to a thread.
struct mojibake_scratch {
    word_cache words;
    std::string bytes;                        // a line as the page's bytes
    std::u32string middle;                    // a text seen twice, undone once
    std::u32string fixed;                     // a line undone by one reading
    std::u32string unglued;                   // a line with conversions glued to words made spaces
    std::u32string cut;                       // a line with its first word, cut short, made whole
    std::vector<std::u32string> fixed_lines;  // a paragraph's lines undone by the text's reading
    std::vector<reading_score> by_line;       // and their scores
    std::vector<bool> credited;               // whether those count their everyday words yet
    std::u32string decided;                   // a paragraph decided while others wait before it
    std::vector<std::pair<std::int64_t, int>> undone;  // the lines it undid, and their readings
};

// Lines first_line..last_line (from 1) were read as reading `reading`.
struct repair_span {
    std::int64_t first_line;
    std::int64_t last_line;
    int reading;  // index into mojibake_readings()
};

// The repairer: a value the caller owns, one per text. It holds back the
// paragraph being read (up to a blank line, or a bounded length) until it is
// whole, so the result never depends on where the block edges fall.
class mojibake_repairer {
public:
    // Appends in[0..n) to *out with each mojibake span undone. With last set
    // (n may be 0) nothing is held back.
    void repair(const char32_t *in, std::size_t n, bool last, std::u32string *out);
    // The spans undone so far, in order; neighbours of one reading are merged.
    const std::vector<repair_span> &spans() const { return spans_; }
    // Lines undone so far.
    std::int64_t lines_repaired() const { return repaired_; }
    // The reading most lines were undone by, or -1 where none was.
    int main_reading() const;
    // Lines undone by each reading (empty while none was).
    const std::vector<std::int64_t> &lines_by_reading() const { return lines_by_reading_; }

    // What deciding one paragraph found.
    struct verdict {
        int last_reading = -1;  // the reading of its last line that proved one, or -1
        bool unsure = false;    // it has lines that some reading might undo but none proved
        signed char last_proof = 0;  // what its last line that proved anything proved: 1 a reading, -1 correct text
    };

private:
    struct waiting_piece {
        std::u32string text;      // a paragraph or a blank line
        std::int64_t first_line;  // the number of its first line
        bool blank;
    };

    void take_paragraph(std::size_t end, std::u32string *out);
    void pass_blank(std::size_t end, std::u32string *out);
    void flush_waiting(int context, bool alone, std::u32string *out);
    verdict decide(std::u32string_view text, std::int64_t first_line, int context, bool alone, std::u32string *out,
                   std::vector<std::pair<std::int64_t, int>> *undone);
    void note_span(std::int64_t line, int reading);
    void start_afresh(std::u32string *out);

    std::u32string held_;      // text not yet decided, from a line's start
    std::u32string_view text_; // while repair runs: held_, or the caller's block where nothing was held
    std::size_t head_ = 0;     // where in text_ the paragraph being read starts
    std::size_t scanned_ = 0;  // how much of text_ has been looked at for its end
    std::int64_t line_ = 0;    // lines passed on so far
    int context_ = -1;         // the reading the text was last found in, for short lines
    bool correct_last_ = false;  // the last line that proved anything was proven correct (mojibake_follow.h)
    std::int64_t start_line_ = 1;  // the first line of the text, or of the part that started afresh
    // Paragraphs that only the text after them can decide (the first ones of a
    // text, before any reading is known), with the blank lines between them.
    std::vector<waiting_piece> waiting_;
    std::size_t waiting_size_ = 0;
    std::size_t part_ = 0;  // characters since the text's start or since it last started afresh
    std::int64_t ascii_through_ = 0;  // the last of the ASCII lines straight after the last span
    std::int64_t repaired_ = 0;
    std::vector<repair_span> spans_;
    std::vector<std::int64_t> lines_by_reading_;
    mojibake_scratch scratch_;
};

// Where a whole text starts afresh, as the repairer does at a blank line 1 Mi
// characters or more after the last such place: the ends of its parts, the
// last one the text's end.
std::vector<std::size_t> mojibake_parts(std::u32string_view text);
// A whole text repaired part by part on up to `threads` threads: the same
// characters and spans as one repairer given it all; with lines_by_reading,
// the lines each reading undid.
void repair_text(std::u32string_view text, unsigned threads, std::u32string *out, std::vector<repair_span> *spans,
                 std::vector<std::int64_t> *lines_by_reading = nullptr);
