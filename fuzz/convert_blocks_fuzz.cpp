// The converter's pipeline (read a block, decode it, encode what it gave, write)
// from any encoding to any other, on any bytes: the output, the first character
// refused and its line and column, and what -c leaves out, are the same whatever
// the block edges (cut anywhere, empty blocks among them) as with one block.
//
// Input: three bytes, for the source and target encodings (mod 14) and the
// block edges, then the text.

#include "encodings/codec.h"
#include "support/check.h"
#include "support/codec_feed.h"
#include "support/guarded_bytes.h"

#include <cstdint>
#include <string>

namespace {

// What the converter writes and reports, as its loop does it: with `omit` (-c)
// a character the target cannot hold is left out, else the first one ends the
// conversion, reported at its line and column.
struct conversion {
    std::string out;
    long refused_line = 0, refused_column = 0;  // 0 when none was
    char32_t refused = 0;
    long omitted = 0;
    bool operator==(const conversion &) const = default;
};

class pipeline {
public:
    pipeline(const encoding_info &from, const encoding_info &to, bool omit) : dec_(from), enc_(to), omit_(omit) {}

    // One block of bytes; false once a refused character has ended it.
    bool feed(const uchar *p, std::size_t n, bool last)
    {
        chars_.clear();
        dec_.decode(p, n, last, &chars_);
        for (std::size_t i = 0; i < chars_.size();) {
            const std::size_t k = enc_.encode(chars_.data() + i, chars_.size() - i, &c_.out);
            advance(chars_.data() + i, k);
            i += k;
            if (i == chars_.size()) break;
            if (!omit_) {
                c_.refused = chars_[i], c_.refused_line = line_, c_.refused_column = column_;
                return false;
            }
            ++c_.omitted;
            advance(chars_.data() + i++, 1);
        }
        return true;
    }

    conversion finish()
    {
        enc_.finish(&c_.out);
        return c_;
    }

private:
    void advance(const char32_t *p, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) p[i] == '\n' ? (++line_, column_ = 1) : ++column_;
    }

    decoder dec_;
    encoder enc_;
    bool omit_;
    std::u32string chars_;
    conversion c_;
    long line_ = 1, column_ = 1;
};

conversion in_one_block(const encoding_info &from, const encoding_info &to, bool omit, const uchar *p, std::size_t n)
{
    guarded_bytes copy(p, n);
    pipeline run(from, to, omit);
    if (run.feed(copy.data(), n, false)) run.feed(copy.end(), 0, true);
    return run.finish();
}

conversion in_blocks(const encoding_info &from, const encoding_info &to, bool omit, const uchar *p, std::size_t n,
                     std::uint32_t seed)
{
    static guarded_arena arena;
    pipeline run(from, to, omit);
    block_cuts cuts(seed);
    for (std::size_t at = 0;;) {
        const std::size_t len = cuts.next(n - at);
        const bool last = at == n;
        if (!run.feed(arena.place(p + at, len), len, last) || last) break;
        at += len;
    }
    return run.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3) return 0;
    const encoding_info &from = all_encodings()[data[0] % num_encodings];
    const encoding_info &to = all_encodings()[data[1] % num_encodings];
    const uchar *text = data + 3;
    const std::size_t n = size - 3;
    for (bool omit : {false, true}) {
        const conversion whole = in_one_block(from, to, omit, text, n);
        require(in_blocks(from, to, omit, text, n, data[2]) == whole,
                "%.*s to %.*s%s: the conversion in blocks differs from the one in one block",
                int(from.name.size()), from.name.data(), int(to.name.size()), to.name.data(), omit ? " with -c" : "");
    }
    return 0;
}
