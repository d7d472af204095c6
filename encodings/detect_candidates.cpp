// The candidate encodings: every one of the codec's fourteen, each read by the
// codec's own decoder, in the order that settles a tie between readings that
// differ (the encodings most files are in first).

#include "encodings/detect.h"

#include "encodings/codec.h"

#include <array>
#include <utility>

namespace {

constexpr const char *candidate_names[] = {
    "utf-8", "tcvn3", "vni-windows", "cp1258", "viscii", "ormis", "vni", "vnlab",
    "vnu-windows", "thinart-pc", "thinart-mac", "viet-toan", "zeledit", "viqr",
};
static_assert(std::size(candidate_names) == num_encodings && num_encodings <= max_candidates);

template <std::size_t K>
void read_as(const uchar *p, std::size_t n, std::u32string &out)
{
    static const encoding_info &encoding = *find_encoding(candidate_names[K]);
    decoder d(encoding);
    d.decode(p, n, true, &out);
}

template <std::size_t... K>
constexpr std::array<detect_candidate, sizeof...(K)> make_candidates(std::index_sequence<K...>)
{
    return {{{candidate_names[K], read_as<K>}...}};
}

}  // namespace

const auto candidate_table = make_candidates(std::make_index_sequence<std::size(candidate_names)>());
const detect_candidate *const detect_candidates = candidate_table.data();
const int num_detect_candidates = int(candidate_table.size());
