#pragma once
// GameView: one drawn picture of the running game, the same on every front end — the scene
// gathered from the world, the camera's 3D view (at a chosen fraction of the screen's resolution,
// stretched to fit) or an even backdrop where there is no camera, then the game's UI on its
// layout at full resolution. The front end draws its own overlays on top through ui().

#include <functional>
#include <memory>
#include <string>

#include "app/render/DrawTarget.h"
#include "app/render/FontAtlas.h"
#include "app/render/FrameContents.h"
#include "app/render/OutlineRenderer.h"
#include "app/render/SceneRenderer.h"
#include "app/render/SceneWalker.h"
#include "app/render/UiLayout.h"
#include "app/render/UiRenderer.h"
#include "app/render/UiView.h"

namespace engine {
class World;
}

namespace app {

class SceneBuffer;

class GameView {
 public:
  /// Needs a current GL context for its whole life. `warn` receives one line per problem worth
  /// telling once. Throws std::runtime_error when the fonts or shaders cannot be set up.
  explicit GameView(std::function<void(const std::string&)> warn);
  ~GameView();
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  /// Gathers `world`'s frame and draws it into `target`, a rectangle of a framebuffer of
  /// `width` x `height` pixels whose layout is `layout`. The 3D view is drawn at `sceneScale`
  /// (0.5..1) of the target's resolution across and down; `now` is real time (s), for the
  /// buttons' looks. With a `replay` that holds poses, the 3D view shows the crash's record at
  /// that moment (recorded poses, hit boxes and the contact marked) under the same UI.
  void draw(engine::World& world, const DrawTarget& target, const UiLayout& layout, int width, int height,
            const PointerState& pointer, double now, float sceneScale = 1.0f, const ReplayOverlay* replay = nullptr);

  /// While the game scene's opaque start-up cover is up (`coverUp`), the 3D view is not drawn
  /// (nothing of it would show) and a bar over the cover shows `progress` (0..1) of the start-up.
  void setStartUp(bool coverUp, float progress) {
    coverUp_ = coverUp;
    startUpProgress_ = progress;
  }

  UiRenderer& ui() { return ui_; }
  const UiRenderer& ui() const { return ui_; }
  SceneRenderer& scene() { return scene_; }
  const SceneRenderer& scene() const { return scene_; }
  /// What the last draw() showed (valid until the world steps again).
  const FrameContents& frame() const { return frame_; }

 private:
  SceneRenderer scene_;
  FontAtlas fonts_;
  UiRenderer ui_;
  UiView uiView_;
  SceneWalker walker_;
  FrameContents frame_;
  std::unique_ptr<SceneBuffer> sceneBuffer_;
  std::unique_ptr<OutlineRenderer> outlines_;  // made the first time a replay is drawn  // made the first time the scene is drawn below full scale
  bool coverUp_ = false;
  float startUpProgress_ = 1.0f;
};

}  // namespace app
