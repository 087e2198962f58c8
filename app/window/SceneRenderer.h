#pragma once
// SceneRenderer: draws the 3D part of a frame — the sky, every mesh instance lit by the sun,
// ambient light and lamps, the sun's shadows within the shadow distance, fog, tyre trails and
// particle effects — from the active camera.

#include <memory>

#include "app/window/DrawTarget.h"
#include "app/window/EffectRenderer.h"
#include "app/window/FrameContents.h"
#include "app/window/MeshLibrary.h"
#include "app/window/ShaderProgram.h"
#include "app/window/ShadowMap.h"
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

 private:
  MeshLibrary meshes_;
  ShadowMap shadows_;
  ShaderProgram lit_;
  ShaderProgram depth_;
  EffectRenderer effects_;
  int drawCalls_ = 0;
};

}  // namespace app
