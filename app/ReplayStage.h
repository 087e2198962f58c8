#pragma once
// ReplayStage: a saved crash set up as a small scene of its own, for `crosstown replay FILE` —
// a plain ground, a sun, a camera behind the bus looking at the place of contact, and one box
// per recorded object, moved each drawn frame to its recorded pose as the replay's clock runs
// (slow motion, looping, as behind the game's dialogs).

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecord.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace app {

class ReplayStage {
 public:
  /// Builds the stage in `world` (an empty scene) for `record`; both must outlive the stage.
  ReplayStage(engine::World& world, const engine::ReplayRecord& record);
  /// Moves the replay on by real seconds and the boxes to their poses.
  void advance(double realSeconds);
  const engine::ReplayRecord& record() const { return record_; }
  const engine::ReplayPlayer& player() const { return player_; }
  /// Boxes on the stage (one per recorded object).
  std::size_t actors() const { return actors_.size(); }

 private:
  struct Actor {
    std::uint64_t object;
    engine::Ref<engine::GameObject> box;
  };
  void place();

  engine::World& world_;
  const engine::ReplayRecord& record_;
  engine::ReplayPlayer player_;
  std::vector<Actor> actors_;
};

}  // namespace app
