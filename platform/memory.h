// Memory blocks: one block of any size for a file, small ones for names.
#pragma once

#include <cstdint>

// Null when the block cannot be had; a request for 0 bytes always fails.
void *block_alloc(std::uint64_t size);
void block_free(void *block);
