// The evaluation's writers: the codec's encoders, with a window refused when it
// does not read back as written (a character the encoding lacks, or one whose
// code the encoding gives to a letter, as [ in ThinArt Mac).

#include "eval_encoders.h"

#include "encodings/codec.h"

bool encode_text(std::string_view encoding, std::u32string_view s, std::string &out)
{
    out.clear();
    const encoding_info *e = find_encoding(encoding);
    if (!e)
        return false;
    encoder writer(*e);
    if (writer.encode(s.data(), s.size(), &out) != s.size())
        return false;
    writer.finish(&out);
    if (e->lacks_capitals)
        return true;
    std::u32string back;
    decoder(*e).decode(reinterpret_cast<const uchar *>(out.data()), out.size(), true, &back);
    return back == s;
}
