#include "engine/core/ObjectArena.h"

#include <cstdlib>
#include <new>

// In the sanitizer build a released block is marked unusable until it is handed out again, so a
// use after free is still reported, as it is for heap memory.
#if defined(__SANITIZE_ADDRESS__)
#define CROSSTOWN_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CROSSTOWN_ARENA_POISON 1
#endif
#endif
#ifdef CROSSTOWN_ARENA_POISON
#include <sanitizer/asan_interface.h>
#define ARENA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ARENA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ARENA_POISON(p, n) ((void)(p), (void)(n))
#define ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
// Chunks are aligned to their size, so a block finds its chunk's header by masking its address.
constexpr std::size_t kChunkBytes = 64 * 1024;
}  // namespace

// The first line of every chunk.
struct ObjectArena::Chunk {
  ObjectArena* owner;
  std::size_t lines;  // the size of its blocks
};

ObjectArena::~ObjectArena() {
  // A block still in use would point into freed memory: keep the chunks then (a leak the
  // sanitizer build reports) rather than free them under it.
  if (live_ != 0) return;
  for (void* chunk : chunks_) {
    ARENA_UNPOISON(chunk, kChunkBytes);
    std::free(chunk);
  }
}

void* ObjectArena::allocate(std::size_t size) {
  const std::size_t lines = size == 0 ? 1 : (size + kLine - 1) / kLine;
  if (lines > kSizes) throw std::bad_alloc();
  Size& s = sizes_[lines];
  void* block;
  if (!s.free.empty()) {
    block = s.free.back();
    s.free.pop_back();
  } else if (static_cast<std::size_t>(s.end - s.next) >= lines * kLine) {
    block = s.next;
    s.next += lines * kLine;
  } else {
    block = refill(s, lines);
  }
  ARENA_UNPOISON(block, lines * kLine);
  ++live_;
  return block;
}

void* ObjectArena::refill(Size& s, std::size_t lines) {
  void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
  if (!memory) throw std::bad_alloc();
  chunks_.push_back(memory);
  auto* chunk = static_cast<Chunk*>(memory);
  chunk->owner = this;
  chunk->lines = lines;
  char* first = static_cast<char*>(memory) + kLine;  // after the header's line
  s.next = first + lines * kLine;
  s.end = first + (kChunkBytes - kLine) / (lines * kLine) * (lines * kLine);
  ARENA_POISON(s.next, static_cast<std::size_t>(s.end - s.next));
  return first;
}

void ObjectArena::release(void* block) {
  if (!block) return;
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  auto* chunk = reinterpret_cast<Chunk*>(address & ~(static_cast<std::uintptr_t>(kChunkBytes) - 1));
  ObjectArena& arena = *chunk->owner;
  arena.sizes_[chunk->lines].free.push_back(block);
  ARENA_POISON(block, chunk->lines * kLine);
  --arena.live_;
}

}  // namespace engine
