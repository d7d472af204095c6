// The repairer's decisions. A paragraph (lines up to a blank one) is scored as
// it stands and in every reading that can undo it; a reading that makes the
// whole paragraph clearly Vietnamese, where it was not, is taken for each line
// it does not make worse, and a line that some other reading alone makes
// clearly Vietnamese takes that one. A short line that proves nothing either
// way follows the reading the text was last found in.

#include "encodings/mojibake.h"

#include "encodings/mojibake_follow.h"
#include "encodings/mojibake_judge.h"
#include "encodings/mojibake_lines.h"
#include "encodings/mojibake_score.h"
#include "encodings/mojibake_signs.h"
#include "encodings/mojibake_marks.h"

#include <algorithm>

using namespace mojibake_follow;
using namespace mojibake_judge;
using namespace mojibake_lines;
using namespace mojibake_score;
using namespace mojibake_signs;

namespace {

constexpr std::size_t paragraph_limit = 16 * 1024;  // characters decided together at most
constexpr std::int64_t line_override = 12;          // what a line's own reading must beat its paragraph's by
constexpr std::size_t wait_limit = 64 * 1024;       // characters that may wait for a later paragraph's reading
constexpr int ascii_line = -2;  // noted for a line of ASCII, in place of a reading

bool may_govern(const reading_score &r, const line_scores &s, std::size_t k);
bool shown_by_counts(const reading_score &r, const line_scores &s, std::size_t k);

// Whether reading k keeps the line's marked syllables where nothing else shows it right (governed).
bool keeps_marked(const line_scores &s, std::size_t k, std::u32string_view line, std::u32string_view fixed)
{
    const reading_score &r = s.by_reading[k];
    return may_govern(r, s, k) && !shown_by_counts(r, s, k) && keeps_syllables(line, fixed);
}

void score_all(std::u32string_view text, const line_info &l, line_scores *s, mojibake_scratch &scratch)
{
    mojibake_score::score_all(text, l, s, scratch, keeps_marked);
}

// The reading that undoes every line that has something to undo and does best
// over them all, if it is clearly better than the paragraph as it stands.
int paragraph_reading(const std::vector<line_info> &lines, const std::vector<line_scores> &scores,
                      const std::vector<bool> &settled)
{
    const std::size_t count = mojibake_readings().size();
    reading_score as_is;
    int glued = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].plain && !settled[i] && !lines[i].stand_ins)
            as_is += scores[i].as_is, glued += scores[i].glued;
    int best = -1;
    reading_score best_score;
    for (std::size_t k = 0; k < count; ++k) {
        reading_score sum;
        bool all = true;
        for (std::size_t i = 0; i < lines.size() && all; ++i)
            if (!lines[i].plain && !settled[i] && !lines[i].stand_ins)
                all = scores[i].undone[k], sum += scores[i].by_reading[k];
        if (all && (best < 0 || sum.value() > best_score.value()))
            best = int(k), best_score = sum;
    }
    return best >= 0 && clearly_better(best_score, as_is, glued) ? best : -1;
}

// Whether UTF-8 seen through a page, reading k, proves itself by its bytes on
// a line too short or too English for the language to: the signs glued inside
// its words pair up into strict UTF-8 ("[<cÃ¡c", "dÃ i"), which correct text
// does only by chance, and give marked syllables with nothing bad left.
bool proven_by_bytes(const line_scores &s, std::size_t k)
{
    const reading_score &r = s.by_reading[k];
    return mojibake_readings()[k].inner == &known::utf8 && s.glued > 0 && !reads_right(s.as_is) && r.bad == 0 &&
           r.marked_words >= 1 && r.words <= s.as_is.words && r.value() > s.as_is.value();
}

// For a line its paragraph's reading leaves with bad letters, another reading
// that leaves none and does clearly better, or -1: a VNI line among TCVN3
// ones with no blank line between ("ủoựng pipe" as TCVN3, đóng as VNI).
int better_than_paragraph(const reading_score &settled, const line_scores &s)
{
    int best = -1;
    for (std::size_t k = 0; k < s.undone.size(); ++k) {
        const reading_score &r = s.by_reading[k];
        if (s.undone[k] && r.bad == 0 && r.undecoded == 0 && r.marked_words >= settled.marked_words &&
            (r.common > settled.common || (r.marked_words > settled.marked_words && settled.bad > settled.marked)) &&
            r.words <= s.as_is.words && r.value() >= settled.value() + line_override &&
            (best < 0 || r.value() > s.by_reading[std::size_t(best)].value()))
            best = int(k);
    }
    return best;
}

// The reading a line proves on its own or takes from its paragraph, or -1.
int own_reading(const line_scores &s, int paragraph)
{
    int own = -1;
    for (std::size_t k = 0; k < s.undone.size(); ++k)
        if (s.undone[k] && (own < 0 || s.by_reading[k].value() > s.by_reading[std::size_t(own)].value()))
            own = int(k);
    const bool own_clear = own >= 0 && (clearly_better(s.by_reading[std::size_t(own)], s.as_is, s.glued) ||
                                        proven_by_bytes(s, std::size_t(own)));
    if (paragraph >= 0 && s.undone[std::size_t(paragraph)]) {
        const reading_score &p = s.by_reading[std::size_t(paragraph)];
        const bool overridden = own_clear && s.by_reading[std::size_t(own)].value() >= p.value() + line_override;
        if (!overridden && p.value() >= s.as_is.value() && !reads_right(s.as_is)) {
            const int mended = p.bad > 0 ? better_than_paragraph(p, s) : -1;
            return mended >= 0 ? mended : paragraph;
        }
    }
    return own_clear ? own : -1;
}

// Whether the text's reading, proven elsewhere in it, may take a line too short
// to prove it: the line has something wrong in it as it stands and the reading
// leaves nothing wrong, with no more words and a better score. Correct text
// reads right, so this never touches it.
bool may_govern(const reading_score &r, const line_scores &s, std::size_t k)
{
    const int wrong = punctuation_of_readings(s.punctuation(), k, s.context);  // 1252's or ASCII's signs
    return (!reads_right(s.as_is) || s.touching() > 0 || wrong > 0) && r.bad == 0 && r.undecoded == 0 &&
           r.words <= s.as_is.words + s.glued + s.touching() + stand_ins_of_readings(s.punctuation(), k, s.context) &&
           r.value() > s.as_is.value();
}

// Whether the line's signs or its counts alone show the reading right, so that
// keeps_syllables need not be asked (correct Vietnamese with a refused word,
// "phép lô-gíc", shows neither; a letter no Vietnamese has, "ñáp", shows it).
bool shown_by_counts(const reading_score &r, const line_scores &s, std::size_t k)
{
    return s.glued > 0 || s.touching() > 0 || s.foreign() > 0 ||
           punctuation_of_readings(s.punctuation(), k, s.context) > 0 || r.marked_words > 2 * s.as_is.marked_words ||
           s.as_is.bad > s.as_is.marked;
}

// may_govern, and shown by the counts or by the reading keeping the line's
// marked syllables (`keeps`).
bool governed(const reading_score &r, const line_scores &s, std::size_t k)
{
    return may_govern(r, s, k) && (s.keeps[k] || shown_by_counts(r, s, k));
}

// Whether reading k fits a line that proved none, as fits_context or governed has it.
bool fits(const line_scores &s, std::size_t k)
{
    return s.undone[k] && (fits_context(s.by_reading[k], s.as_is, s.glued) || governed(s.by_reading[k], s, k));
}

// Whether some reading might undo a line that proved none.
bool unsure(const line_scores &s)
{
    for (std::size_t k = 0; k < s.undone.size(); ++k)
        if (fits(s, k))
            return true;
    return false;
}

// The reading that gives the line the cleanest Vietnamese, or -1.
int best_fit(const line_scores &s)
{
    int best = -1;
    for (std::size_t k = 0; k < s.undone.size(); ++k)
        if (s.undone[k] && fits_context(s.by_reading[k], s.as_is, s.glued) &&
            (best < 0 || s.by_reading[k].value() > s.by_reading[std::size_t(best)].value()))
            best = int(k);
    return best;
}

// For a line alone whose words show mojibake as spelt, the best fitting
// reading where it makes every marked syllable common, or -1.
int spelt_wrong(std::u32string_view text, const line_info &l, const line_scores &s, mojibake_scratch &scratch)
{
    const int k = best_fit(s);
    const std::u32string_view line = text.substr(l.from, l.to - l.from);
    scratch.fixed.clear();
    return k >= 0 && all_common(s.by_reading[std::size_t(k)], s.as_is) &&
                   undo_reading(mojibake_readings()[std::size_t(k)], line, &scratch.fixed, scratch) &&
                   mojibake_marks::spelt_as_mojibake(line, scratch.fixed)
               ? k
               : -1;
}

// In a text known to hold mojibake, the reading that best governs a line the
// text's reading does not fit (a paragraph of another reading, its lines too
// short to prove it), or -1.
int best_governing(const line_scores &s)
{
    int best = -1;
    for (std::size_t k = 0; k < s.undone.size(); ++k)
        if (s.undone[k] && governed(s.by_reading[k], s, k) &&
            (best < 0 || s.by_reading[k].value() > s.by_reading[std::size_t(best)].value()))
            best = int(k);
    return best;
}

// How many of the lines reading k governs (see governed).
int governed_lines(const std::vector<line_info> &lines, const std::vector<line_scores> &scores, std::size_t k)
{
    int n = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        n += !lines[i].plain && scores[i].undone[k] && governed(scores[i].by_reading[k], scores[i], k);
    return n;
}

// The reading that governs more of the paragraph's lines than the text's
// reading does, or the text's: a short paragraph of another reading, none of
// its lines long enough to prove it, follows its own lines, not the text.
int paragraph_vote(const std::vector<line_info> &lines, const std::vector<line_scores> &scores, int context)
{
    int best = context, most = governed_lines(lines, scores, std::size_t(context));
    for (std::size_t k = 0; k < mojibake_readings().size(); ++k)
        if (const int n = governed_lines(lines, scores, k); n > most)
            best = int(k), most = n;
    return best;
}

// The lines that reading k, the text's, settles without trying the others:
// it does better than the line as it stands, with few bad letters (where the
// line reads right, as fits_context has it). The reading holds for them when, over them all, it is
// clearly better; the lines as it gives them are left in *fixed.
std::vector<bool> settled_by(std::u32string_view text, const std::vector<line_info> &lines, std::size_t k,
                             const std::vector<line_scores> *scores, std::vector<std::u32string> *fixed,
                             bool *proven, mojibake_scratch &scratch)
{
    *proven = false;
    reading_score as_is, sum;
    int glued = 0;
    std::vector<bool> settled(lines.size()), undone(lines.size());
    std::vector<bool> &credited = scratch.credited;
    credited.assign(lines.size(), false);
    std::vector<reading_score> &by_line = scratch.by_line;
    by_line.assign(lines.size(), reading_score{});
    fixed->resize(lines.size());
    // The everyday words only add to a score's common letters, and every judgement
    // here does no worse for more of them: a line settled without them is settled
    // with them, and so is the paragraph. So they are counted only for the lines
    // left unsettled, and for all where the paragraph is not proven without.
    const auto credit = [&](std::size_t i) {
        if (!credited[i])
            credit_everyday(lines[i], (*fixed)[i], &by_line[i], scratch), credited[i] = true;
    };
    const auto settles = [&](std::size_t i) {
        const line_scores &s = (*scores)[i];
        const reading_score &r = by_line[i];
        const bool clean = 4 * r.bad <= r.marked && r.value() > s.as_is.value();
        return undone[i] && (reads_right(s.as_is) ? fits_context(r, s.as_is, s.glued) : clean);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].plain)
            continue;
        const line_scores &s = (*scores)[i];
        undone[i] = undo_and_score(text, lines[i], k, &by_line[i], &(*fixed)[i], scratch, false);
        if (!(settled[i] = settles(i)) && undone[i])
            credit(i), settled[i] = settles(i);
        if (settled[i])
            as_is += s.as_is, sum += by_line[i], glued += s.glued;
    }
    if (sum.words > 0 && !clearly_better(sum, as_is, glued)) {
        sum = reading_score{};
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (settled[i])
                credit(i), sum += by_line[i];
    }
    if (sum.words > 0 && clearly_better(sum, as_is, glued)) {
        *proven = true;
        return settled;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (undone[i])
            credit(i);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const line_scores &s = (*scores)[i];
        const reading_score &r = by_line[i];
        const std::u32string_view line = text.substr(lines[i].from, lines[i].to - lines[i].from);
        settled[i] = undone[i] && may_govern(r, s, k) && (shown_by_counts(r, s, k) || keeps_syllables(line, (*fixed)[i]));
    }
    return settled;
}

// Makes the lines of ASCII that may be mojibake in reading k (ascii_in_reading)
// lines to decide, scored as they stand and (with all) in every reading.
void mark_stand_ins(std::u32string_view text, std::vector<line_info> &lines, std::size_t k,
                    std::vector<line_scores> *scores, bool all, mojibake_scratch &scratch)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line_info &l = lines[i];
        if (!l.ascii || !ascii_in_reading(text.substr(l.from, l.to - l.from), int(k)))
            continue;
        l.plain = l.ascii = false, l.signs = l.stand_ins = true;
        (*scores)[i] = score_as_is(text, l, scratch);
        (*scores)[i].context = int(k);
        if (all)
            score_all(text, l, &(*scores)[i], scratch);
    }
}

// Appends the lines, each undone by its chosen reading (or as it is), and notes
// the lines undone; a settled line is already undone in fixed.
void put_lines(std::u32string_view text, const std::vector<line_info> &lines, const std::vector<int> &chosen,
               const std::vector<bool> &settled, const std::vector<std::u32string> &fixed, std::int64_t first_line,
               std::u32string *out, std::vector<std::pair<std::int64_t, int>> *undone, mojibake_scratch &scratch)
{
    const auto readings = mojibake_readings();
    std::int64_t number = first_line;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string_view line = text.substr(lines[i].from, lines[i].to - lines[i].from);
        if (settled[i]) {
            out->append(fixed[i]);
            undone->emplace_back(number, chosen[i]);
        } else if (chosen[i] >= 0 && undo_reading(readings[std::size_t(chosen[i])], line, out, scratch))
            undone->emplace_back(number, chosen[i]);
        else
            out->append(line);
        if (lines[i].ascii)
            undone->emplace_back(number, ascii_line);
        number += line.back() == U'\n';
    }
}

}  // namespace

int mojibake_repairer::main_reading() const
{
    auto most = std::max_element(lines_by_reading_.begin(), lines_by_reading_.end());
    return most == lines_by_reading_.end() || *most == 0 ? -1 : int(most - lines_by_reading_.begin());
}

// Notes a line undone by `reading`, or (ascii_line) a line of ASCII, which
// neither ends a span nor starts one: a span goes on over the ASCII lines
// between lines of its reading.
void mojibake_repairer::note_span(std::int64_t line, int reading)
{
    if (reading == ascii_line) {
        if (!spans_.empty() && std::max(spans_.back().last_line, ascii_through_) + 1 == line)
            ascii_through_ = line;
        return;
    }
    ++repaired_;
    lines_by_reading_.resize(mojibake_readings().size());
    ++lines_by_reading_[std::size_t(reading)];
    const std::int64_t reach = spans_.empty() ? 0 : std::max(spans_.back().last_line, ascii_through_);
    if (!spans_.empty() && spans_.back().reading == reading && reach + 1 >= line)
        spans_.back().last_line = line;
    else
        spans_.push_back({line, line, reading});
}

// Decides the paragraph `text` (whole lines, the first numbered first_line),
// appends it to *out and the lines it undid to *undone. A line that proves no
// reading of its own takes the one of the nearest line before it in the
// paragraph that proved one, else the nearest after, else `context`; when the
// whole text proved none (`alone`), a line with signs glued inside its words
// takes the reading that gives it clean Vietnamese.
mojibake_repairer::verdict mojibake_repairer::decide(std::u32string_view text, std::int64_t first_line, int context,
                                                     bool alone, std::u32string *out,
                                                     std::vector<std::pair<std::int64_t, int>> *undone)
{
    const std::u32string_view held = text;
    std::vector<line_info> lines;
    for (std::size_t at = 0; at < held.size();) {
        std::size_t to = line_end(held, at);
        to = to == std::u32string::npos ? held.size() : to;
        lines.push_back(describe(held, at, to));
        at = to;
    }
    if (!lines.empty() && first_line == start_line_)
        lines[0].starts = true;
    std::vector<line_scores> scores(lines.size());
    bool all_right = true;  // every line reads right and has no marked word or lone sign a context could change
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].plain) {
            scores[i] = score_as_is(held, lines[i], scratch_);
            scores[i].context = context;
            all_right &= reads_right(scores[i].as_is) && scores[i].as_is.marked_words == 0 && scores[i].lone == 0;
        }
    if (context >= 0)
        mark_stand_ins(held, lines, std::size_t(context), &scores, false, scratch_);
    std::vector<int> chosen(lines.size(), -1);
    verdict v;
    std::vector<std::u32string> &fixed = scratch_.fixed_lines;
    std::vector<bool> settled(lines.size());
    int paragraph = -1;
    if (context >= 0) {
        bool proven = false;
        settled = settled_by(held, lines, std::size_t(context), &scores, &fixed, &proven, scratch_);
        paragraph = proven ? context : -1;
        // Where the text's reading governs some lines but not all, another may govern more.
        std::size_t open = 0, governs = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            open += !lines[i].plain, governs += settled[i];
        if (!proven && governs > 0 && governs < open) {
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (!lines[i].plain)
                    score_all(held, lines[i], &scores[i], scratch_);
            if (const int vote = paragraph_vote(lines, scores, context); vote != context)
                settled.assign(lines.size(), false), context = vote;
        }
    }
    // A settled line with bad letters left may be another reading's, no blank line before it.
    for (std::size_t i = 0; i < lines.size() && paragraph >= 0; ++i)
        if (settled[i] && scratch_.by_line[i].bad > 0)
            settled[i] = false;
    if (paragraph < 0 && all_right && context < 0) {
        put_lines(held, lines, chosen, settled, fixed, first_line, out, undone, scratch_);
        // Signs touching letters, wrong in a reading found later: it waits for one.
        for (std::size_t i = 0; i < lines.size() && !v.unsure; ++i)
            v.unsure = scores[i].touching() > 0 &&
                       touching_signs(held.substr(lines[i].from, lines[i].to - lines[i].from), false) > 0;
        return v;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].plain && !settled[i] && scores[i].undone.empty())
            score_all(held, lines[i], &scores[i], scratch_);
    if (paragraph < 0 && (paragraph = paragraph_reading(lines, scores, settled)) >= 0 && context < 0)
        mark_stand_ins(held, lines, std::size_t(paragraph), &scores, true, scratch_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        chosen[i] = settled[i] ? context : lines[i].plain ? -1 : own_reading(scores[i], paragraph);
        if (chosen[i] >= 0)
            v.last_reading = chosen[i];
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].plain || chosen[i] >= 0 || !unsure(scores[i]))
            continue;
        int near = -1;
        for (std::size_t j = i; j-- > 0 && near < 0;)
            near = chosen[j];
        for (std::size_t j = i + 1; j < lines.size() && near < 0; ++j)
            near = chosen[j];
        near = near >= 0 ? near : context >= 0 ? context : alone && scores[i].glued > 0 ? best_fit(scores[i]) : -1;
        if (near < 0 && alone)
            near = spelt_wrong(held, lines[i], scores[i], scratch_);
        scores[i].context = near >= 0 ? near : scores[i].context;  // what is wrong as it stands, under it
        if (near >= 0 && fits(scores[i], std::size_t(near)))
            chosen[i] = near;
        else if (near >= 0 && (near = best_governing(scores[i])) >= 0)
            chosen[i] = near;
        else
            v.unsure = true;
    }
    v.last_proof = follow_proofs(held, lines, scores, settled, context, correct_last_, &chosen, &v.unsure, scratch_);
    put_lines(held, lines, chosen, settled, fixed, first_line, out, undone, scratch_);
    return v;
}

// Decides what waits, in order, with the reading found after it, and passes it on.
void mojibake_repairer::flush_waiting(int context, bool alone, std::u32string *out)
{
    std::vector<std::pair<std::int64_t, int>> undone;
    for (const waiting_piece &w : waiting_) {
        if (w.blank) {
            out->append(w.text);
            undone.emplace_back(w.first_line, ascii_line);
        } else {
            decide(w.text, w.first_line, context, alone, out, &undone);
        }
    }
    for (auto [line, reading] : undone)
        note_span(line, reading);
    waiting_.clear();
    waiting_size_ = 0;
}

// Decides text_[head_..end) (whole lines), appends it to *out and passes over
// it. A paragraph with lines nothing proved, while no reading is known yet,
// waits for the next paragraph that proves one (up to a bound).
void mojibake_repairer::take_paragraph(std::size_t end, std::u32string *out)
{
    if (end == head_)
        return;
    const std::u32string_view text = text_.substr(head_, end - head_);
    // Straight into *out while nothing waits to go before it; taken back if it must wait.
    std::u32string &decided = waiting_.empty() ? *out : scratch_.decided;
    const std::size_t at = waiting_.empty() ? out->size() : 0;
    scratch_.decided.clear();
    std::vector<std::pair<std::int64_t, int>> &undone = scratch_.undone;
    undone.clear();
    const verdict v = decide(text, line_ + 1, context_, false, &decided, &undone);
    if (context_ < 0 && v.last_reading < 0 && (v.unsure || !waiting_.empty()) &&
        waiting_size_ + text.size() <= wait_limit) {
        decided.resize(at);
        waiting_.push_back({std::u32string(text), line_ + 1, false});
        waiting_size_ += text.size();
    } else {
        if (&decided != out) {
            flush_waiting(context_ >= 0 ? context_ : v.last_reading, false, out);
            out->append(decided);
        }
        for (auto [line, reading] : undone)
            note_span(line, reading);
        if (v.last_reading >= 0)
            context_ = v.last_reading;
        if (v.last_proof != 0)
            correct_last_ = v.last_proof < 0;
    }
    line_ += lines_in(text);
    head_ = end;
}

// Ends a part of the text as the text's end would, and forgets its reading.
void mojibake_repairer::start_afresh(std::u32string *out)
{
    flush_waiting(-1, true, out);
    context_ = -1;
    correct_last_ = false;
    start_line_ = line_ + 1;
    part_ = 0;
}

// Passes on the blank line text_[head_..end) (after what waits, if anything does).
void mojibake_repairer::pass_blank(std::size_t end, std::u32string *out)
{
    const std::u32string_view blank = text_.substr(head_, end - head_);
    if (!waiting_.empty()) {
        waiting_.push_back({std::u32string(blank), line_ + 1, true});
    } else {
        out->append(blank);
        note_span(line_ + 1, ascii_line);
    }
    line_ += lines_in(blank);
    head_ = end;
}

void mojibake_repairer::repair(const char32_t *in, std::size_t n, bool last, std::u32string *out)
{
    // While nothing is held back the block is read where it lies, and only
    // its unfinished end is kept.
    const bool in_place = held_.empty();
    if (!in_place)
        held_.append(in, n);
    text_ = in_place ? std::u32string_view(in, n) : std::u32string_view(held_);
    for (;;) {
        const std::size_t end = line_end(text_, scanned_);
        if (end == std::u32string::npos)
            break;
        if (is_blank(text_.substr(scanned_, end - scanned_))) {
            take_paragraph(scanned_, out);
            pass_blank(end, out);
            part_ += end - scanned_;
            scanned_ = end;
            if (part_ >= part_length)
                start_afresh(out);
            continue;
        }
        part_ += end - scanned_;
        scanned_ = end;
        if (scanned_ - head_ >= paragraph_limit)
            take_paragraph(scanned_, out);
    }
    if (last) {
        take_paragraph(text_.size(), out);
        flush_waiting(-1, true, out);
    }
    if (in_place)
        held_.assign(text_.substr(head_));
    else
        held_.erase(0, head_);
    text_ = {};
    scanned_ -= head_;
    head_ = 0;
}
