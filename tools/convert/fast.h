// Fast conversions of whole pieces for the common pairs: a one-byte encoding
// or VIQR to UTF-8, UTF-8 to a one-byte encoding. Each gives exactly what the
// decoder and the encoder give, or gives up (false) and leaves the piece to them.
#pragma once

#include "piece.h"

bool convert_fast(const encoding_info &from, const encoding_info &to, const uchar *in, std::size_t n,
                  piece_result *r);
