#pragma once
// StepWatcher: something that looks at every finished frame of a World without taking part in
// it (a flight recorder). It reads the scene; it must not change it.

namespace engine {

class World;

/// Called by World::step after the frame's last phase. Not owned by the world.
class StepWatcher {
 public:
  virtual ~StepWatcher() = default;
  /// The frame `world` has just finished (its destroys done); read-only by contract.
  virtual void afterStep(World& world) = 0;
};

}  // namespace engine
