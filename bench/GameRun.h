#pragma once
// GameRun: the game scene with a run in progress, for the benchmarks — the scene loaded, its
// start-up (wave fill-in, autoplay) over, Play pressed, one leg driven, the bus waiting at its
// waypoint while the traffic streams past. Optionally with the running traffic multiplied.

#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/replay/CrashRecorder.h"

namespace bench {

/// A world on the game scene, brought to a run in progress.
class GameRun {
 public:
  /// `trafficFactor` > 1 adds trafficFactor - 1 copies of every vehicle of the running traffic,
  /// spread evenly along its lane (the copies are harmless: they are not armed).
  /// With `recorder`, the game's crash recorder watches every frame, as in the window.
  explicit GameRun(int trafficFactor = 1, bool recorder = false);
  engine::World& world() { return *world_; }
  /// One frame at the game's fixed 60 steps per second.
  void step() { world_->step(kDt); }
  /// Vehicles whose motion runs this frame (live path followers).
  std::size_t liveVehicles() const;
  /// Colliders that take part in this frame's physics step (enabled and live).
  std::size_t liveColliders() const;
  /// True while the run goes on (no fail, revive or completion dialog shown).
  bool runInProgress() const;

  static constexpr float kDt = engine::Time::kFixedStep;

 private:
  void stepSeconds(float seconds);
  void multiplyTraffic(int factor);

  engine::Registry registry_;
  engine::MemoryStore store_;
  engine::HeadlessOutsideWorld outside_;
  std::unique_ptr<engine::World> world_;
  game::CrashRecorder recorder_;  // declared after the world: it lets go of it first
};

/// The game's content folder: $CROSSTOWN_CONTENT, else the source tree's content/.
std::filesystem::path contentDir();

}  // namespace bench
