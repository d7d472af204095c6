// A line's scores for the repairer's decisions (mojibake_score.h).

#include "encodings/mojibake_score.h"

#include "encodings/mojibake_cut.h"
#include "encodings/mojibake_lone.h"

using namespace mojibake_lines;
using namespace mojibake_signs;

namespace mojibake_score {

namespace {

bool may_undo(const mojibake_reading &r, const line_info &l) { return !l.plain && (l.pages & page_bit(r.page)); }

// For each Latin-1 reading, its code page 1252 twin (the same but for the page),
// else -1: where 1252 holds a line, both give the same bytes.
const std::vector<int> &latin1_twins()
{
    static const std::vector<int> twins = [] {
        const auto readings = mojibake_readings();
        std::vector<int> t(readings.size(), -1);
        for (std::size_t k = 0; k < readings.size(); ++k)
            for (std::size_t j = 0; j < readings.size() && readings[k].page == code_page::latin1; ++j)
                if (readings[j].page == code_page::cp1252 && readings[j].inner == readings[k].inner &&
                    readings[j].twice == readings[k].twice)
                    t[k] = int(j);
        return t;
    }();
    return twins;
}

}  // namespace

line_scores score_as_is(std::u32string_view text, const line_info &l, mojibake_scratch &scratch)
{
    word_cache &words = scratch.words;
    line_scores s;
    const std::u32string_view line = text.substr(l.from, l.to - l.from);
    const std::u32string_view scored = mojibake_cut::scored_text(line, l.percent, l.starts, scratch);
    s.as_is = scored.back() == U'\n' ? score_reading(scored.data(), scored.size(), words)
                                      : score_line(scored, words, scratch.middle);
    s.glued = l.signs ? glued_signs(line) : 0;
    s.line_ = line, s.signs_ = l.signs;
    s.as_is.bad += s.glued;
    s.lone = l.alone ? mojibake_lone::lone_signs(line) : 0;
    s.as_is.words += s.lone;
    credit_everyday_words(scored, s.as_is);
    return s;
}

bool undo_and_score(std::u32string_view text, const line_info &l, std::size_t k, reading_score *score,
                    std::u32string *fixed, mojibake_scratch &scratch, bool everyday)
{
    const int twin = latin1_twins()[k];
    if ((l.pages & page_bit(code_page::cp1252)) && twin >= 0)
        k = std::size_t(twin);
    fixed->clear();
    const mojibake_reading &r = mojibake_readings()[k];
    if (!may_undo(r, l) || !undo_reading(r, text.substr(l.from, l.to - l.from), fixed, scratch))
        return false;
    // The page's bytes keep ASCII as it is, so the line's per cent signs are the reading's.
    const std::u32string_view scored = mojibake_cut::scored_text(*fixed, l.percent, l.starts, scratch);
    *score = scored.empty() || scored.back() == U'\n' ? score_reading(scored.data(), scored.size(), scratch.words)
                                                       : score_line(scored, scratch.words, scratch.middle);
    if (has_sign(*fixed))
        score->bad += glued_signs(*fixed);  // a sign the reading leaves glued inside a word is no better
    if (score->bad > 0 && score->bad <= score->marked + 12)  // a few words run together, even alone on a line
        credit_joined_words(*fixed, *score, scratch.words);
    if (everyday)
        credit_everyday_words(scored, *score);
    return true;
}

void credit_everyday(const line_info &l, std::u32string_view fixed, reading_score *score, mojibake_scratch &scratch)
{
    credit_everyday_words(mojibake_cut::scored_text(fixed, l.percent, l.starts, scratch), *score);
}

// Scores every reading of the line.
void score_all(std::u32string_view text, const line_info &l, line_scores *s, mojibake_scratch &scratch,
               keeps_test keeps)
{
    const std::size_t count = mojibake_readings().size();
    s->by_reading.assign(count, reading_score{});
    s->undone.assign(count, false);
    s->keeps.assign(count, false);
    const bool in_1252 = l.pages & page_bit(code_page::cp1252);
    const std::u32string_view line = text.substr(l.from, l.to - l.from);
    for (std::size_t k = 0; k < count; ++k) {
        const int twin = latin1_twins()[k];
        if (in_1252 && twin >= 0 && std::size_t(twin) < k) {  // the twin's answer, scored already
            s->undone[k] = s->undone[std::size_t(twin)];
            s->by_reading[k] = s->by_reading[std::size_t(twin)];
            s->keeps[k] = s->keeps[std::size_t(twin)];
            continue;
        }
        s->undone[k] = undo_and_score(text, l, k, &s->by_reading[k], &scratch.fixed, scratch);
        s->keeps[k] = s->undone[k] && keeps(*s, k, line, scratch.fixed);
    }
}

}  // namespace mojibake_score
