// Converting a piece of one input. A piece starts at the file's start or just
// after a line break and ends just after one or at the file's end, so it
// converts on its own (no mnemonic, mark or sequence crosses its edges) and the
// pieces of a file can be converted side by side.
#pragma once

#include "options.h"

#include <memory>
#include <optional>
#include <string>

// The output of the fast paths: kept from batch to batch and never filled with
// zeros first, so that only what is written is touched.
struct raw_buffer {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    std::size_t length = 0;

    // Room for n more bytes after length.
    char *room(std::size_t n);
};

struct piece_result {
    std::string out;           // what the general path wrote
    raw_buffer raw;            // what a fast path wrote (after out)
    long lines = 0;            // line breaks read, up to the refused character if any
    long column = 1;           // the column after the last of them
    bool refused = false;      // the piece stopped at a character it must refuse
    char32_t refused_char = 0;
    long omitted = 0;          // left out by -c
    long transliterated = 0;   // written as the nearest by --translit
    long folded = 0;           // capitals written as small letters
    std::optional<encoder> end;  // the encoder after the piece, for what follows the file

    void clear();  // empties it for the next piece, its buffers kept
};

// Converts in[0..n) into *r. at_start: it is the file's start; at_end: the
// file's end (the encoder keeps what it holds back for the next file). start:
// the encoder to go on from.
void convert_piece(const convert_options &o, const uchar *in, std::size_t n, bool at_start, bool at_end,
                   const encoder &start, piece_result *r);

// Where a piece of in[0..n) may end: just after its last line break that no
// VIQR backslash escapes; 0 when there is none.
std::size_t piece_end(const encoding_info &from, const uchar *in, std::size_t n);

// The same conversion on a stream, for lines too long for a piece: the decoder
// and the encoder go on from one call to the next.
struct stream_state {
    decoder dec;
    encoder enc;
    piece_result result;
};
// Converts in[0..n), with last set at the stream's end; false at a refusal.
bool convert_stream(const convert_options &o, const uchar *in, std::size_t n, bool last, stream_state *s);
