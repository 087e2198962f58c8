// Heap allocations per frame in a steady run: this file replaces the global operator new and
// delete of the benchmark program with counting ones, and reports how many allocations one
// World::step makes on the game scene with a run in progress, the crash recorder watching as in
// the window (the goal is none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/GameRun.h"

namespace {
std::atomic<long long> gAllocations{0};

void* allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

// The array, nothrow and sized forms of the standard library forward to these.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

void BM_AllocationsPerFrame(benchmark::State& state) {
  bench::GameRun run(1, true);
  for (int i = 0; i < 60; ++i) run.step();  // buffers reach their working size
  const long long before = gAllocations.load();
  long long frames = 0;
  for (auto _ : state) {
    run.step();
    ++frames;
  }
  const long long count = gAllocations.load() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(count) / static_cast<double>(frames) : 0.0;
  state.counters["allocs"] = static_cast<double>(count);
}
BENCHMARK(BM_AllocationsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
