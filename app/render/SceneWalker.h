#pragma once
// SceneWalker: one pass over the running scene, in scene pre-order, that gathers what a frame
// draws. World matrices are built on the way down (an Animator's motion applies to its object and
// everything below it); hidden subtrees are skipped whole.

#include "app/render/FrameContents.h"

namespace engine {
class World;
class GameObject;
}

namespace app {

class ReplayOverlay;

class SceneWalker {
 public:
  /// Fills `out` from the world's running scene; `time` (scaled seconds) drives the animators.
  /// With `replay`, the objects it holds poses for are drawn at those poses (with everything
  /// below them) instead of where they stand, and particle effects are left out but at the
  /// moment of contact (the crash's fire would burn before the crash).
  void walk(const engine::World& world, double time, FrameContents& out, const ReplayOverlay* replay = nullptr);

 private:
  /// A UI animator's effect, handed down to children: p -> p * scale + offset (reference pixels).
  struct UiMotion {
    float scale = 1.0f;
    glm::vec2 offset{0.0f};
    glm::vec2 apply(glm::vec2 p) const { return p * scale + offset; }
  };
  void visit(const engine::GameObject& object, const glm::mat4& parent, const UiMotion& uiParent, FrameContents& out);
  double time_ = 0.0;
  const ReplayOverlay* replay_ = nullptr;
  std::vector<MeshInstance> nonCasters_[kPrimitiveCount];
  std::vector<MeshInstance> seeThrough_[kPrimitiveCount];
};

}  // namespace app
