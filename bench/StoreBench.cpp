// Cost of the progress store on the frame: one committed, synced setInt (what a pickup or a
// purchase pays) and one getInt (what a label refresh pays), on a database in the temp folder.
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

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

}  // namespace
