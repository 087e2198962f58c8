// Cost of the progress store on the frame: one committed, synced setInt (what a pickup or a
// purchase pays) and one getInt (what a label refresh pays), on a database in the temp folder.
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A fresh store in a folder of its own, removed afterwards.
class BenchStore {
public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "crosstown-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    store_.emplace(folder_ / "progress.db");
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  engine::SqliteStore& operator*() { return *store_; }

private:
  fs::path folder_;
  std::optional<engine::SqliteStore> store_;
};

void BM_SqliteSetInt(benchmark::State& state) {
  BenchStore store;
  int value = 0;
  for (auto _ : state) {
    (*store).setInt("UserCash", ++value);
    if (value % 1000 == 0) {  // as the game does at its quiet moments, outside the measured writes
      state.PauseTiming();
      (*store).checkpoint();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SqliteGetInt(benchmark::State& state) {
  BenchStore store;
  (*store).setInt("UserCash", 500);
  for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("UserCash"));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A session's writes as the game makes them (several keys, no scene change in between, so no
// checkpoint asked for): each write is timed on its own, and the slowest ones are reported next
// to the median, because a frame that waits on the store is a dropped frame.
void BM_SqliteWriteLatency(benchmark::State& state) {
  const char* keys[] = {"UserCash", "Diamond", "BestScore", "Levels", "SelectedBus"};
  const auto writes = static_cast<std::size_t>(state.range(0));
  std::vector<double> micros;
  micros.reserve(writes);
  for (auto _ : state) {
    state.PauseTiming();
    micros.clear();
    {
      BenchStore store;
      for (std::size_t i = 0; i < writes; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        (*store).setInt(keys[i % 5], static_cast<int>(i));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      }
    }
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SqliteWriteLatency)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a checkpoint costs after a number of writes (the World asks for one at each scene change).
void BM_SqliteCheckpoint(benchmark::State& state) {
  BenchStore store;
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < state.range(0); ++i) (*store).setInt("UserCash", ++value);
    state.ResumeTiming();
    (*store).checkpoint();
  }
}
BENCHMARK(BM_SqliteCheckpoint)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
