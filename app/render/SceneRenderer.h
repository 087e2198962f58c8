#pragma once
// SceneRenderer: draws the 3D part of a frame — the sky, every mesh instance lit by the sun,
// ambient light and lamps, the sun's shadows within the shadow distance, fog, tyre trails and
// particle effects — from the active camera.

#include <array>
#include <memory>
#include <vector>

#include "app/render/DrawTarget.h"
#include "app/render/EffectRenderer.h"
#include "app/render/FrameContents.h"
#include "app/render/Frustum.h"
#include "app/render/MeshLibrary.h"
#include "app/render/ShaderProgram.h"
#include "app/render/ShadowMap.h"
#include "engine/media/RenderSettings.h"

namespace app {

/// The 3D renderer. Needs a current GL context for its whole life.
class SceneRenderer {
 public:
  SceneRenderer();
  /// Draws `frame` into `target`; `time` is the scene's scaled clock (s), for effects.
  void draw(const FrameContents& frame, const engine::RenderSettings& settings, const DrawTarget& target, double time);
  /// Draw calls issued by the last draw (shadow pass included).
  int lastDrawCalls() const { return drawCalls_; }
  /// Mesh instances the last draw sent to the GPU (shadow casters and the view).
  std::size_t lastInstancesDrawn() const;

 private:
  // The instances of one primitive that survived culling: [0, casters) for the sun's map,
  // [casters, opaqueEnd) opaque in view, [opaqueEnd, end) see-through in view.
  struct Visible {
    std::vector<MeshInstance> instances;
    std::size_t casters = 0, opaqueEnd = 0;
  };
  std::array<Visible, kPrimitiveCount> visible_;
  std::vector<PointLight> lamps_;  // the lamps of this frame, at most 8, in the order the shader gets them
  // Fills visible_ from the frame: shadow casters inside `inSun` (none without), then what
  // `inView` sees, near first; and uploads them.
  void cull(const FrameContents& frame, const Frustum& inView, const Frustum* inSun);
  MeshLibrary meshes_;
  ShadowMap shadows_;
  ShaderProgram lit_;
  ShaderProgram depth_;
  EffectRenderer effects_;
  int drawCalls_ = 0;
};

}  // namespace app
