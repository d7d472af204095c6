// Memory blocks: one block of any size for a file, small ones for names.
#pragma once

#include <cstdint>

// Null when the block cannot be had; a request for 0 bytes always fails.
void *block_alloc(std::uint64_t size);
void block_free(void *block);
// Gives back what lies past the first `size` bytes of a block (a file that turned
// out shorter than it said). Returns the block, which may have moved; a size of 0
// keeps it whole.
void *block_shrink(void *block, std::uint64_t size);
