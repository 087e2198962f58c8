#include "app/render/GameView.h"

#include <algorithm>
#include <cmath>

#include "app/render/ReplayOverlay.h"
#include <glm/trigonometric.hpp>

#include "app/render/SceneBuffer.h"
#include "engine/core/World.h"

namespace app {

namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

GameView::GameView(std::function<void(const std::string&)> warn)
    : fonts_(kRegularFont, kBoldFont), ui_(fonts_), uiView_(ui_, std::move(warn)) {}

GameView::~GameView() = default;

void GameView::draw(engine::World& world, const DrawTarget& target, const UiLayout& layout, int width,
                    int height, const PointerState& pointer, double now, float sceneScale,
                    const ReplayOverlay* replay) {
  const bool replaying = replay && !replay->empty();
  walker_.walk(world, world.time().time, frame_, replaying ? replay : nullptr);
  // The 3D view fills the whole framebuffer, not just the layout: a screen narrower than the
  // layout widens the view upwards and downwards so that it still shows all the layout's width
  // (more road, nothing stretched); a wider one shows more at the sides.
  const DrawTarget screen{target.framebuffer, 0, 0, std::max(width, 1), std::max(height, 1)};
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  if (frame_.camera.present) {
    constexpr float kLayoutAspect = engine::UIRect::kReferenceWidth / engine::UIRect::kReferenceHeight;
    if (aspect < kLayoutAspect) {
      const float half = std::tan(glm::radians(frame_.camera.fieldOfView) * 0.5f) * kLayoutAspect / aspect;
      frame_.camera.fieldOfView = glm::degrees(2.0f * std::atan(half));
    }
  }
  if (replaying && frame_.camera.present) replay->camera(aspect, frame_.camera.fieldOfView, frame_.camera);
  const bool sceneShown = frame_.camera.present && !coverUp_;
  if (sceneShown && sceneScale < 1.0f) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.width) * sceneScale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen.height) * sceneScale)));
    if (!sceneBuffer_) sceneBuffer_ = std::make_unique<SceneBuffer>();
    scene_.draw(frame_, world.renderSettings(), sceneBuffer_->target(w, h), world.time().time);
    sceneBuffer_->present(screen);
  } else if (sceneShown) {
    scene_.draw(frame_, world.renderSettings(), screen, world.time().time);
  } else {
    // No camera (the loading screen) or one behind the start-up cover: an even backdrop under the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The replay's marks over the 3D view at full resolution, under the UI.
  if (replaying && frame_.camera.present) {
    if (!outlines_) outlines_ = std::make_unique<OutlineRenderer>();
    outlines_->draw(*replay, frame_.camera, screen);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, width, height);
  // The UI over it: the layout where it fits, its full-screen panels to the screen's edges.
  ui_.begin(width, height);
  uiView_.draw(frame_.ui, layout, pointer, now);
  if (coverUp_) {
    // The start-up's progress, low on the cover where nothing else is.
    const glm::vec2 at = layout.toTarget({360.0f, 900.0f});
    const glm::vec2 size = glm::vec2(420.0f, 18.0f) * layout.scale;
    ui_.rect(at, size, {1.0f, 1.0f, 1.0f, 0.18f}, size.y * 0.5f);
    const float filled = std::clamp(startUpProgress_, 0.0f, 1.0f) * size.x;
    if (filled > size.y)
      ui_.rect({at.x - (size.x - filled) * 0.5f, at.y}, {filled, size.y}, {1.0f, 0.784f, 0.239f, 1.0f}, size.y * 0.5f);
  }
  ui_.end();
}

}  // namespace app
