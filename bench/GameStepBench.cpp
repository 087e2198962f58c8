// The game logic of one frame (World::step) on the game scene with a run in progress: the
// scene's own traffic, and the same traffic multiplied by 10 and by 100 (the cost must grow
// linearly with it), each without and with the crash recorder watching the frames; and a frame
// with a touch in it, which looks for the button under it.

#include <benchmark/benchmark.h>

#include <exception>

#include "bench/GameRun.h"
#include "engine/core/World.h"

namespace {

void BM_GameStep(benchmark::State& state) {
  std::unique_ptr<bench::GameRun> run;
  try {
    run = std::make_unique<bench::GameRun>(static_cast<int>(state.range(0)), state.range(1) != 0);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) run->step();
  state.counters["vehicles"] = static_cast<double>(run->liveVehicles());
  state.counters["colliders"] = static_cast<double>(run->liveColliders());
  if (!run->runInProgress()) state.SkipWithError("the run ended while it was measured");
}
BENCHMARK(BM_GameStep)
    ->ArgNames({"traffic", "recorder"})
    ->ArgsProduct({{1, 10, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A frame in which the player touches the screen where no button is (so the run goes on): the
// input phase looks for the button on top under the touch among thousands of scene objects.
void BM_GameStepWithTouch(benchmark::State& state) {
  std::unique_ptr<bench::GameRun> run;
  try {
    run = std::make_unique<bench::GameRun>(1);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    run->world().input().pointerPress({-50.0f, -50.0f});
    run->step();
  }
  if (!run->runInProgress()) state.SkipWithError("the run ended while it was measured");
}
BENCHMARK(BM_GameStepWithTouch)->Unit(benchmark::kMicrosecond);

}  // namespace
