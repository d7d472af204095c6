// How a line's or a paragraph's scores judge a reading against the text as it
// stands: whether the text reads right, whether a reading makes it clearly
// Vietnamese or fits a reading proven around it. Scores only, no text.
#pragma once

#include "encodings/language.h"

#include <cstdint>

namespace mojibake_judge {

inline constexpr std::int64_t clear_gain = 12;  // the least lead over the text as it stands (3 marked letters)

// Only text with something wrong in it as it stands is changed: a letter no
// syllable has, a control, a stray symbol, a sign glued inside a word. Correct
// text of any language with nothing of that kind (Vietnamese, or English
// between guillemets) stays.
inline bool reads_right(const reading_score &as_is) { return as_is.bad == 0; }

// Vietnamese text is mostly syllables, whatever English words and options it
// holds; a few syllables among words that are none is another language.
inline bool mostly_syllables(const reading_score &r) { return 2 * (r.marked + r.plain) >= r.other; }

// Correct text with a word the rules refuse ("lô-gíc") has whole marked
// syllables all around it, which mojibake makes only by chance (and where it
// glues signs inside words, as UTF-8 seen through 1252 does, by chance often):
// without glued signs a reading must more than double the marked syllables,
// unless the text as it stands has more than half as many bad letters as
// letters of marked syllables ("Gaëp loãi khi ñaët soá": VNI's letters seen as
// Latin-1 ones make a few syllables by chance among words that are none; 1258's
// "là môòt nhóm kiêÒu" keeps the letters 1252 shares), which correct
// Vietnamese with a refused word hardly has.
inline bool more_syllables(const reading_score &r, const reading_score &as_is, int glued)
{
    return glued > 0 || r.marked_words > 2 * as_is.marked_words || 2 * as_is.bad > as_is.marked;
}

// A reading that makes the text clearly Vietnamese, where as it stands it is not:
// among other things, three marked syllables (two can be one foreign word
// twice, Romanian's "în"), a quarter of its words marked syllables at least (most
// Vietnamese words have a mark; a language with a few letters that some
// reading makes marked syllables, Romanian's î, has far fewer); and hardly
// more words than the text as it stands (see fits_context).
inline bool clearly_better(const reading_score &r, const reading_score &as_is, int glued)
{
    if (reads_right(as_is) || !more_syllables(r, as_is, glued))
        return false;
    return r.is_vietnamese() && r.marked_words >= 3 && 4 * r.bad <= r.marked && mostly_syllables(r) &&
           4 * r.marked_words >= r.words &&
           r.words <= as_is.words + as_is.words / 16 && r.value() >= as_is.value() + clear_gain;
}

// For a line too short to prove much: the reading the text is in undoes it into
// clean Vietnamese letters and does better than the line as it stands, which
// has something wrong in it, or else is a syllable no one writes where the
// reading gives a common one (VNI's "Loãi" for Lỗi). Mojibake never has more
// words than the text it came from (its signs stand inside words, "t«i" for
// tôi); a reading that makes letters of quotation marks ("„%s”" into "ạ%sẽ")
// does.
inline bool fits_context(const reading_score &r, const reading_score &as_is, int glued)
{
    const bool gains = reads_right(as_is) ? r.common > as_is.common && r.marked_words >= as_is.marked_words
                                          : more_syllables(r, as_is, glued);
    // Letters count in value(): a line that reads right by chance has more of
    // them than its reading (VNI's "Soá" for Số), so there its common words decide.
    return gains && r.words <= as_is.words && r.bad == 0 && r.marked_words >= 1 && mostly_syllables(r) &&
           (reads_right(as_is) || r.value() > as_is.value());
}

// For a line alone, nothing around it proving a reading, whose words show
// mojibake as they are spelt (mojibake_marks.h): the reading leaves nothing
// wrong and makes every marked syllable a common or everyday one.
inline bool all_common(const reading_score &r, const reading_score &as_is)
{
    return !reads_right(as_is) && r.bad == 0 && r.undecoded == 0 && r.marked_words >= 1 && r.common >= r.marked &&
           r.words <= as_is.words;
}

}  // namespace mojibake_judge
