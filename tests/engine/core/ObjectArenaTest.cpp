// The scene's object memory: aligned blocks that do not overlap, given back to the arena they came
// from by address alone and handed out again for the next object of their size.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "engine/core/ObjectArena.h"

namespace engine::tests {
namespace {

TEST(ObjectArena, BlocksAreAlignedApartAndReusedBySize) {
  ObjectArena arena;
  struct Block {
    char* at;
    std::size_t size;
  };
  std::vector<Block> blocks;
  // Enough of each size to fill several chunks.
  for (std::size_t size : {1u, 64u, 65u, 200u, 1000u, 2048u})
    for (int i = 0; i < 300; ++i) {
      char* at = static_cast<char*>(arena.allocate(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % ObjectArena::kLine, 0u);
      std::memset(at, static_cast<int>(blocks.size() & 0xff), size);
      blocks.push_back({at, size});
    }
  EXPECT_EQ(arena.liveBlocks(), blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i)  // no block wrote over another
    for (std::size_t k = 0; k < blocks[i].size; ++k)
      ASSERT_EQ(static_cast<unsigned char>(blocks[i].at[k]), i & 0xff);

  void* freed = blocks[5].at;  // a one-line block
  ObjectArena::release(freed);
  EXPECT_EQ(arena.allocate(40), freed) << "the next block of that size";
  EXPECT_THROW(arena.allocate(ObjectArena::kLargest + 1), std::bad_alloc);
  for (const Block& b : blocks) ObjectArena::release(b.at);
  EXPECT_EQ(arena.liveBlocks(), 0u);
}

TEST(ObjectArena, ABlockGoesBackToItsOwnArena) {
  ObjectArena first, second;
  void* a = first.allocate(100);
  void* b = second.allocate(100);
  ObjectArena::release(a);
  EXPECT_EQ(first.liveBlocks(), 0u);
  EXPECT_EQ(second.liveBlocks(), 1u);
  EXPECT_EQ(first.allocate(100), a);
  void* c = second.allocate(100);
  EXPECT_NE(c, a);
  for (void* block : {a, b, c}) ObjectArena::release(block);
  EXPECT_EQ(first.liveBlocks() + second.liveBlocks(), 0u);
}

}  // namespace
}  // namespace engine::tests
