#pragma once
// SceneWalker: one pass over the running scene, in scene pre-order, that gathers what a frame
// draws. World matrices are built on the way down (an Animator's motion applies to its object and
// everything below it); hidden subtrees are skipped whole.

#include "app/window/FrameContents.h"

namespace engine {
class World;
class GameObject;
}

namespace app {

class SceneWalker {
 public:
  /// Fills `out` from the world's running scene; `time` (scaled seconds) drives the animators.
  void walk(const engine::World& world, double time, FrameContents& out);

 private:
  void visit(const engine::GameObject& object, const glm::mat4& parent, FrameContents& out);
  double time_ = 0.0;
  std::vector<MeshInstance> nonCasters_[kPrimitiveCount];
  std::vector<MeshInstance> seeThrough_[kPrimitiveCount];
};

}  // namespace app
