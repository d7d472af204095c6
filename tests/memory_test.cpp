// Memory blocks: a request for nothing fails, every byte of a block of any size
// holds what is written to it, blocks live side by side, and the bytes written
// while a large block is still being faulted in stay, and a shrunk block keeps
// its first bytes.

#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint64_t mib = 1u << 20;

unsigned char byte_at(std::uint64_t i, unsigned seed) { return static_cast<unsigned char>(i * 131 + i / 4096 + seed); }

// Writes the bytes at both ends and one in every 4 KiB, then reads them back.
void fill(unsigned char *b, std::uint64_t size, unsigned seed)
{
    for (std::uint64_t i = 0; i < size; i += 4096) b[i] = byte_at(i, seed);
    b[size - 1] = byte_at(size - 1, seed);
}

bool holds(const unsigned char *b, std::uint64_t size, unsigned seed)
{
    for (std::uint64_t i = 0; i < size; i += 4096)
        if (b[i] != byte_at(i, seed)) return false;
    return b[size - 1] == byte_at(size - 1, seed);
}

TEST(Memory, NothingAskedIsNothingGiven) { EXPECT_EQ(block_alloc(0), nullptr); }

TEST(Memory, ReleasingNoBlockIsHarmless) { block_free(nullptr); }

// Sizes around the point where blocks stop coming from the C library, and one
// large enough to be faulted in ahead of the reads.
TEST(Memory, EveryByteOfABlockHoldsWhatIsWritten)
{
    const std::uint64_t sizes[] = {1, 15, 17, 4096, 2 * mib - 1, 2 * mib, 2 * mib + 1, 5 * mib + 7, 96 * mib + 3};
    for (std::uint64_t size : sizes) {
        SCOPED_TRACE(size);
        auto *b = static_cast<unsigned char *>(block_alloc(size));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
        std::memset(b, 0x5A, size);
        fill(b, size, 1);
        EXPECT_TRUE(holds(b, size, 1));
        if (size > 2) {
            EXPECT_EQ(b[1], 0x5A);
        }
        block_free(b);
    }
}

// Each block keeps what it needs to be given back, whatever order they go in.
TEST(Memory, BlocksSideBySideGoBackInAnyOrder)
{
    const std::uint64_t sizes[] = {24, 3 * mib, 100, 70 * mib, 2 * mib, 1};
    std::vector<unsigned char *> blocks;
    for (std::uint64_t size : sizes) {
        blocks.push_back(static_cast<unsigned char *>(block_alloc(size)));
        ASSERT_NE(blocks.back(), nullptr);
        fill(blocks.back(), size, unsigned(blocks.size()));
    }
    for (size_t k : {3u, 0u, 5u, 1u, 4u, 2u}) {
        EXPECT_TRUE(holds(blocks[k], sizes[k], unsigned(k + 1)));
        block_free(blocks[k]);
    }
}

// Written at once, before the pages behind it can all have been faulted in.
TEST(Memory, BytesWrittenWhileALargeBlockFillsStay)
{
    const std::uint64_t size = 256 * mib;
    auto *b = static_cast<unsigned char *>(block_alloc(size));
    ASSERT_NE(b, nullptr);
    for (std::uint64_t i = size; i >= 4096; i -= 4096) b[i - 4096] = byte_at(i - 4096, 7);
    b[size - 1] = byte_at(size - 1, 7);
    EXPECT_TRUE(holds(b, size, 7));
    block_free(b);
}

// A file that held less than it said: the block keeps what was read, wherever it
// now is, and still goes back whole.
TEST(Memory, AShrunkBlockKeepsItsFirstBytes)
{
    struct { std::uint64_t size, kept; } cases[] = {
        {100, 10}, {3 * mib, 100}, {3 * mib, 2 * mib + 1}, {96 * mib + 3, 5 * mib}, {70 * mib, 70 * mib}, {50, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        SCOPED_TRACE(c.kept);
        auto *b = static_cast<unsigned char *>(block_alloc(c.size));
        ASSERT_NE(b, nullptr);
        fill(b, c.size, 3);
        if (c.kept > 0) fill(b, c.kept, 3);
        auto *s = static_cast<unsigned char *>(block_shrink(b, c.kept));
        ASSERT_NE(s, nullptr);
        if (c.kept > 0) {
            EXPECT_TRUE(holds(s, c.kept, 3));
        } else {
            EXPECT_EQ(s, b);
        }
        block_free(s);
    }
}

TEST(Memory, ALargeBlockGoesBackAtOnce)
{
    for (int i = 0; i < 3; ++i) {
        void *b = block_alloc(512 * mib);
        ASSERT_NE(b, nullptr);
        block_free(b);
    }
}

}  // namespace
