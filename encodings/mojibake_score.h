// A line's scores for the repairer's decisions: as it stands, with the signs
// that show mojibake counted beside the language's figures, and undone by each
// reading that can undo it. The decisions (mojibake_repair.cpp) only compare
// what is scored here.
#pragma once

#include "encodings/language.h"
#include "encodings/mojibake.h"
#include "encodings/mojibake_lines.h"
#include "encodings/mojibake_signs.h"

#include <string_view>
#include <vector>

namespace mojibake_score {

struct line_scores {
    reading_score as_is;
    int glued = 0;  // signs glued inside words as it stands
    int lone = 0;      // signs standing alone where a word would, counted in as_is.words (lone_signs)
    int context = -1;  // the reading the text is proven in around the line, or -1: which punctuation is wrong
    std::vector<reading_score> by_reading;  // valid where undone is set
    std::vector<bool> undone;
    std::vector<bool> keeps;  // the reading keeps every marked syllable (keeps_syllables)

    // Signs touching letters or one another (touching_signs), counted when
    // first asked: most lines are settled by the text's reading without.
    int touching() const
    {
        if (touching_ < 0)
            touching_ = signs_ ? mojibake_signs::touching_signs(line_) : 0;
        return touching_;
    }

    // Letters neither ASCII's nor Vietnamese (foreign_letters), counted when first asked.
    int foreign() const
    {
        if (foreign_ < 0)
            foreign_ = mojibake_signs::foreign_letters(line_);
        return foreign_;
    }

    // 1252's punctuation touching letters (touching_punctuation), counted when first asked.
    const mojibake_signs::page_punctuation &punctuation() const
    {
        if (!punctuation_done_ && signs_)
            punctuation_ = mojibake_signs::touching_punctuation(line_);
        punctuation_done_ = true;
        return punctuation_;
    }

    std::u32string_view line_;
    bool signs_ = false;
    mutable int touching_ = -1;
    mutable int foreign_ = -1;
    mutable bool punctuation_done_ = false;
    mutable mojibake_signs::page_punctuation punctuation_;
};

// The scores of one line as it stands; its readings are scored on demand.
line_scores score_as_is(std::u32string_view text, const mojibake_lines::line_info &l, mojibake_scratch &scratch);

// Undoes the line by reading k into *fixed and scores it; false where the
// reading cannot undo it. Where code page 1252 holds the line, a Latin-1
// reading gives what its 1252 twin gives. Without `everyday` the everyday
// words are left to credit_everyday.
bool undo_and_score(std::u32string_view text, const mojibake_lines::line_info &l, std::size_t k,
                    reading_score *score, std::u32string *fixed, mojibake_scratch &scratch, bool everyday = true);
// Adds to the score of `fixed`, the line l undone, its everyday words
// (mojibake_signs::credit_everyday_words), as undo_and_score would have.
void credit_everyday(const mojibake_lines::line_info &l, std::u32string_view fixed, reading_score *score,
                     mojibake_scratch &scratch);

// Whether reading k, which undid `line` into `fixed`, keeps its marked
// syllables as the decisions have it (line_scores::keeps).
using keeps_test = bool (*)(const line_scores &s, std::size_t k, std::u32string_view line,
                            std::u32string_view fixed);

// Scores every reading of the line into s's by_reading, undone and keeps.
void score_all(std::u32string_view text, const mojibake_lines::line_info &l, line_scores *s,
               mojibake_scratch &scratch, keeps_test keeps);

}  // namespace mojibake_score
