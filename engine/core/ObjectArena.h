#pragma once
// ObjectArena: the memory of one scene's objects and components. A scene of tens of thousands of
// objects would otherwise make as many cache-line aligned heap allocations, each a slow path of
// the system allocator; here a block is a pointer bump in a chunk kept for its size, a freed block
// goes on its size's free list for the next object of that size, and when the scene is replaced
// its arena hands every chunk back at once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Blocks of whole 64-byte lines, 64-byte aligned. Each chunk holds blocks of one size and knows
/// its arena, so a block goes back to it by address alone (`release`). Not copyable; an arena
/// must outlive its blocks (the World keeps the running scene's, a SceneBuilder the one it builds
/// into until the World takes it over).
class ObjectArena {
 public:
  static constexpr std::size_t kLine = 64;
  /// Blocks up to this size come from chunks; larger ones are left to the heap by the callers.
  static constexpr std::size_t kLargest = 32 * kLine;

  ObjectArena() = default;
  /// Gives every chunk back (all blocks must have been released).
  ~ObjectArena();
  ObjectArena(const ObjectArena&) = delete;
  ObjectArena& operator=(const ObjectArena&) = delete;

  /// A block of at least `size` bytes (<= kLargest), 64-byte aligned. Throws std::bad_alloc.
  void* allocate(std::size_t size);
  /// Returns a block to the arena it came from.
  static void release(void* block);
  /// Blocks handed out and not yet released.
  std::size_t liveBlocks() const { return live_; }

 private:
  struct Chunk;
  struct Size {
    std::vector<void*> free;  // released blocks, taken again last in first out
    char* next = nullptr;     // bump pointer in the newest chunk of this size
    char* end = nullptr;
  };
  static constexpr std::size_t kSizes = kLargest / kLine;
  void* refill(Size& size, std::size_t lines);

  Size sizes_[kSizes + 1];
  std::vector<void*> chunks_;
  std::size_t live_ = 0;
};

}  // namespace engine
