#pragma once
// SceneRenderer: draws the 3D part of a frame — the sky, every mesh instance lit by the sun,
// ambient light and lamps, the sun's shadows within the shadow distance, fog, tyre trails and
// particle effects — from the active camera.

#include <array>
#include <memory>
#include <vector>

#include "app/render/DrawTarget.h"
#include "app/render/EffectRenderer.h"
#include "app/render/FragmentCounter.h"
#include "app/render/FrameContents.h"
#include "app/render/Frustum.h"
#include "app/render/MeshLibrary.h"
#include "app/render/ShaderProgram.h"
#include "app/render/ShadowMap.h"
#include "app/render/SunView.h"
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
  /// Fragments the view's pass shaded per pixel of its target, in the latest draw whose count
  /// the GPU has given back; negative when the driver cannot count them (or none came back yet).
  double fragmentsPerPixel() { return fragments_.lastPerPixel(); }
  /// Whether fragments can be counted on this driver.
  bool countsFragments() const { return fragments_.available(); }
  /// With `on`, the view paints each pixel by how often it was shaded (dark red once, orange
  /// twice, yellow four times, white eight times and more) instead of its colour.
  void setOverdraw(bool on) { overdraw_ = on; }
  bool overdraw() const { return overdraw_; }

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
  // The view in the overdraw look (setOverdraw), after the shadow pass and the clear.
  void drawOverdraw(const glm::mat4& viewProjection);
  MeshLibrary meshes_;
  ShadowMap shadows_;
  ShaderProgram lit_;
  ShaderProgram depth_;
  ShaderProgram overdrawProgram_;
  EffectRenderer effects_;
  FragmentCounter fragments_;
  bool overdraw_ = false;
  int drawCalls_ = 0;
};

}  // namespace app
