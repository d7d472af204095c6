#include "platform/memory.h"

#include <cstdlib>

void *block_alloc(std::uint64_t size)
{
    if (size == 0) return nullptr;
    return std::malloc(size);
}

void block_free(void *block) { std::free(block); }
