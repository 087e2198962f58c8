// Loading the game scene: the whole load (read and parse the file, build the objects, register
// them, run their creation hooks), its first part alone (read and parse), and a restart, which
// copies the road's waypoint group again.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/GameRun.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneList.h"
#include "engine/store/MemoryStore.h"
#include "game/register.h"
#include "game/run/GamePlayHandler.h"

namespace {

std::filesystem::path gameSceneFile() { return bench::contentDir() / engine::SceneList::load(bench::contentDir()).at(1); }

void BM_ParseGameScene(benchmark::State& state) {
  const auto file = gameSceneFile();
  for (auto _ : state) benchmark::DoNotOptimize(engine::SceneDocument::parseFile(file));
}
BENCHMARK(BM_ParseGameScene)->Unit(benchmark::kMillisecond);

void BM_LoadGameScene(benchmark::State& state) {
  engine::Registry registry;
  game::registerGameTypes(registry);
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  for (auto _ : state) {
    state.PauseTiming();
    registry.restoreStatics();
    auto world = std::make_unique<engine::World>(registry, store, outside,
                                                 engine::WorldConfig{bench::contentDir(), {}, 1});
    state.ResumeTiming();
    world->loadScene(1);
    state.PauseTiming();
    world.reset();  // freeing the scene is not part of the load
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A restart (the fail dialog's Restart): among the run's resets, the old waypoint group is
// destroyed and a fresh copy of the template "Targets" placed, every waypoint of the road; then
// the frame that carries the destruction out.
void BM_RestartRun(benchmark::State& state) {
  bench::GameRun run;
  game::GamePlayHandler* handler = run.world().findObjectsOfType<game::GamePlayHandler>().front().get();
  for (auto _ : state) {
    handler->RestartBtnClicked();
    run.step();
  }
}
BENCHMARK(BM_RestartRun)->Unit(benchmark::kMillisecond);

}  // namespace
