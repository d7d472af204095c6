// Lines that read right as they stand by chance: TCVN3's "Mò" for Mũ, "nót"
// for nút, VNI's "Soá" for Số. Nothing in such a line shows it wrong, so it
// follows the nearest line that proved something: a line some reading proved
// (mojibake_repair.cpp's chosen readings) or a line proven correct, one that
// reads right with marked syllables that no reading turns into clean
// Vietnamese ("Mật khẩu", whose ậ no code page beside Vietnamese's holds).
// Correct text proves no reading, so nothing here touches it.
#pragma once

#include "encodings/mojibake.h"
#include "encodings/mojibake_judge.h"

#include <cstddef>
#include <vector>

namespace mojibake_follow {

// Marked syllables a paragraph that proved nothing may have and still follow
// the reading of the text before it.
inline constexpr std::int64_t few_marked = 2;

// What the last line that proved anything proved.
enum class proof { none, reading, correct };

// Whether reading r turns a line that reads right as it stands (as_is) into
// clean Vietnamese: no bad letters, no more words, its marked syllables at
// least as many (and one at least).
inline bool undoes_clean(const reading_score &r, const reading_score &as_is)
{
    return r.bad == 0 && r.undecoded == 0 && r.words <= as_is.words && r.marked_words >= 1 &&
           r.marked_words >= as_is.marked_words;
}

// Whether a line no reading proved is proven correct: it reads right with
// marked syllables and no reading undoes it into clean Vietnamese.
template <class Clean>
bool proven_correct(const reading_score &as_is, std::size_t readings, Clean clean)
{
    if (!mojibake_judge::reads_right(as_is) || as_is.marked_words == 0)
        return false;
    for (std::size_t k = 0; k < readings; ++k)
        if (clean(k))
            return false;
    return true;
}

// For each line that reads right (`candidate(i)`) and that no reading proved,
// the reading of the nearest line that proved one, looking back through the
// paragraph, then on, then at `before` (what the text before it last proved,
// `text_reading` where a reading): taken where it undoes the line into clean
// Vietnamese (`clean(i, k)`), left where the nearest proof is a correct line
// (`correct(i)`). Returns what the paragraph's last proof was; sets *unproven
// for a line that nothing before it proved and some reading of the
// `readings` would undo, which a proof later in the text may decide.
template <class Candidate, class Clean, class Correct>
proof follow_nearest(std::vector<int> &chosen, proof before, int text_reading, Candidate candidate, Clean clean,
                     Correct correct, std::size_t readings, bool *unproven)
{
    const std::size_t n = chosen.size();
    std::vector<signed char> known;  // what each line proved, found when first asked
    const auto proved = [&](std::size_t i) -> signed char {  // 1 a reading, -1 correct, 0 nothing
        if (chosen[i] >= 0)
            return 1;
        if (known.empty())
            known.assign(n, 2);
        if (known[i] == 2)
            known[i] = correct(i) ? -1 : 0;
        return known[i];
    };
    std::vector<int> follow;  // chosen with the lines that follow, once one does
    for (std::size_t i = 0; i < n; ++i) {
        if (chosen[i] >= 0 || !candidate(i))
            continue;
        std::size_t at = n;
        for (std::size_t j = i; j-- > 0 && at == n;)
            at = proved(j) ? j : n;
        for (std::size_t j = i + 1; j < n && at == n; ++j)
            at = proved(j) ? j : n;
        const int r = at < n ? (proved(at) > 0 ? chosen[at] : -1) : before == proof::reading ? text_reading : -1;
        if (r >= 0 && clean(i, std::size_t(r))) {
            if (follow.empty())
                follow = chosen;
            follow[i] = r;
        }
        for (std::size_t k = 0; k < readings && at == n && before == proof::none && !*unproven; ++k)
            *unproven = clean(i, k);
    }
    proof last = proof::none;
    for (std::size_t i = n; i-- > 0 && last == proof::none;)
        last = proved(i) > 0 ? proof::reading : proved(i) < 0 ? proof::correct : proof::none;
    if (!follow.empty())
        chosen.swap(follow);
    return last;
}

// The paragraph's lines (the repairer's, with their scores) that read right by
// chance follow the nearest proof; what the paragraph last proved, as the
// repairer's verdict has it; *unproven is set where some of them wait for a
// proof later in the text.
template <class Line, class Scores>
signed char follow_proofs(std::u32string_view text, const std::vector<Line> &lines, const std::vector<Scores> &scores,
                          const std::vector<bool> &settled, int context, bool correct_last, std::vector<int> *chosen,
                          bool *unproven, mojibake_scratch &scratch)
{
    const std::size_t count = mojibake_readings().size();
    const auto open = [&](std::size_t i) { return !lines[i].plain && !settled[i] && !scores[i].undone.empty(); };
    // Clean, with as many letters of common and everyday syllables as the line
    // as it stands (the scores count both, credit_everyday_words), and changed.
    const auto clean = [&](std::size_t i, std::size_t k) {
        const Scores &s = scores[i];
        if (!s.undone[k] || !undoes_clean(s.by_reading[k], s.as_is) || s.by_reading[k].common < s.as_is.common)
            return false;
        const std::u32string_view line = text.substr(lines[i].from, lines[i].to - lines[i].from);
        scratch.fixed.clear();
        return undo_reading(mojibake_readings()[k], line, &scratch.fixed, scratch) && scratch.fixed != line;
    };
    const auto candidate = [&](std::size_t i) { return open(i) && mojibake_judge::reads_right(scores[i].as_is); };
    const auto correct = [&](std::size_t i) {
        return open(i) && proven_correct(scores[i].as_is, count, [&](std::size_t k) { return clean(i, k); });
    };
    // Correct text after mojibake may have short lines the text's reading
    // undoes into clean Vietnamese ("Phong bì" into "Phong bỡ" as TCVN3): a
    // paragraph that proved nothing takes the reading before it only where
    // its lines have few marked syllables.
    std::int64_t marked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        marked += candidate(i) ? scores[i].as_is.marked_words : 0;
    const proof before = correct_last || marked > few_marked ? proof::correct
                         : context >= 0                       ? proof::reading
                                                              : proof::none;
    const proof last = follow_nearest(*chosen, before, context, candidate, clean, correct, count, unproven);
    return last == proof::reading ? 1 : last == proof::correct ? -1 : 0;
}

}  // namespace mojibake_follow
