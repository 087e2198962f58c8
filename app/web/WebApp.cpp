#include "app/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <string_view>

#include "app/render/AdOverlayView.h"
#include "app/render/AudioOutput.h"
#include "app/render/DrawTarget.h"
#include "app/render/GameView.h"
#include "game/replay/CrashRecorder.h"
#include "app/render/Gl.h"
#include "app/render/UiLayout.h"
#include "app/render/UiView.h"
#include "app/render/UiRenderer.h"
#include "app/web/BrowserOutsideWorld.h"
#include "app/web/Page.h"
#include "app/web/WebAudioDevice.h"
#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"

namespace app {

namespace {

constexpr float kMouseAxisPerPoint = 0.1f;    // "Mouse X"/"Mouse Y" units per CSS pixel moved
constexpr double kMostCanvasPixels = 1920.0;  // the canvas's longer side at most: sharp, yet cheap to fill
constexpr unsigned kFramesPerErrorCheck = 300;

// The browser's back (a phone's back gesture) becomes the game's back key. The page keeps one
// history entry of its own to catch it with; it is added at the first gesture, since browsers
// skip entries that a page adds before the player has touched it.
EM_JS(void, crosstown_back_install, (), {
  Module.crosstownBackPresses = 0;
  var armed = false;
  var arm = function() {
    if (armed) return;
    armed = true;
    history.pushState({crosstownBack: true}, "");
  };
  ["pointerup", "touchend", "keydown"].forEach(function(type) { document.addEventListener(type, arm, true); });
  window.addEventListener("popstate", function() {
    if (!armed || Module.crosstownEnded) return;
    Module.crosstownBackPresses++;
    history.pushState({crosstownBack: true}, "");
  });
});

EM_JS(int, crosstown_back_take, (), {
  var presses = Module.crosstownBackPresses | 0;
  Module.crosstownBackPresses = 0;
  return presses;
});

EM_JS(void, crosstown_back_release, (), {
  Module.crosstownEnded = true;
});

engine::Key gameKey(const std::string& code) {
  static const std::pair<const char*, engine::Key> keys[] = {
      {"Space", engine::Key::Space},   {"Escape", engine::Key::Escape},    {"KeyF", engine::Key::F},
      {"Enter", engine::Key::Enter},   {"NumpadEnter", engine::Key::Enter}, {"ArrowLeft", engine::Key::Left},
      {"ArrowRight", engine::Key::Right}, {"ArrowUp", engine::Key::Up},  {"ArrowDown", engine::Key::Down},
      {"KeyW", engine::Key::W},        {"KeyA", engine::Key::A},           {"KeyS", engine::Key::S},
      {"KeyD", engine::Key::D},        {"BrowserBack", engine::Key::Escape}};
  for (const auto& [name, key] : keys)
    if (code == name) return key;
  return engine::Key::None;
}

}  // namespace

WebApp::WebApp(engine::World& world, BrowserOutsideWorld& outside, ResolutionControl::Setting renderScale,
               game::CrashRecorder* recorder)
    : world_(world), outside_(outside), loop_(world), resolution_(renderScale, ResolutionControl::kBrowser),
      recorder_(recorder) {}

WebApp::~WebApp() {
  view_.reset();
  audio_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

double WebApp::seconds() const { return emscripten_get_now() / 1000.0; }

bool WebApp::open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;  // an opaque canvas is cheaper for the page to show
  attributes.depth = true;
  attributes.stencil = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = false;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) {
    error = "this browser has no WebGL 2 (it is needed to draw the game)";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  fitCanvas();
  try {
    view_ = std::make_unique<GameView>([this](const std::string& line) { world_.log().error(line); });
  } catch (const std::exception& e) {
    error = std::string("cannot set up drawing: ") + e.what();
    return false;
  }
  audio_ = std::make_unique<AudioOutput>(std::make_unique<WebAudioDevice>());
  installInput();
  crosstown_back_install();
  world_.ads().setInteractive(true);
  loop_.beginFrame(seconds());
  resolution_.frameDrawn(seconds(), 0.0);

  world_.log().info("browser: " + std::to_string(width_) + "x" + std::to_string(height_) + " px, " +
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                    (audio_->isOpen() ? ", sound after the first touch" : ", silent (" + audio_->why() + ")"));
  return true;
}

// The drawing buffer follows the canvas's size on the page (rotation, resizing) at the screen's
// pixel density, capped so a dense phone screen is not filled at three times the layout's need.
void WebApp::fitCanvas() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  cssWidth = std::max(cssWidth, 1.0);
  cssHeight = std::max(cssHeight, 1.0);
  const double density = std::min(emscripten_get_device_pixel_ratio(), kMostCanvasPixels / std::max(cssWidth, cssHeight));
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * density)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * density)));
  if (width != width_ || height != height_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
  }
  pixelsPerCss_ = {static_cast<float>(width_ / cssWidth), static_cast<float>(height_ / cssHeight)};
}

glm::vec2 WebApp::toPixels(double cssX, double cssY) const {
  return glm::vec2(static_cast<float>(cssX), static_cast<float>(cssY)) * pixelsPerCss_;
}

void WebApp::installInput() {
  // Touches and the mouse on the canvas; keys and focus on the whole window. Handled events are
  // kept from the page (no scrolling, zooming or mouse events made up from touches).
  emscripten_set_touchstart_callback(kCanvas, this, true, &WebApp::onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, true, &WebApp::onTouch);
  emscripten_set_touchend_callback(kCanvas, this, true, &WebApp::onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, true, &WebApp::onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, true, &WebApp::onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebApp::onMouse);
  emscripten_set_mousemove_callback(kCanvas, this, true, &WebApp::onMouse);
  emscripten_set_mouseleave_callback(kCanvas, this, true, &WebApp::onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebApp::onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebApp::onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebApp::onBlur);
  emscripten_set_webglcontextlost_callback(kCanvas, this, true, &WebApp::onContextLost);
}

EM_BOOL WebApp::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& app = *static_cast<WebApp*>(self);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const glm::vec2 at = app.toPixels(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      app.motion_ += (at - app.pointer_.position) / app.pixelsPerCss_;
      app.pointer_.position = at;
      continue;
    }
    // A finger shows no hover: the pointer is there only while it is down.
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    app.pointer_ = {at, down, down};
    if (down) app.press(at);
  }
  return EM_TRUE;
}

EM_BOOL WebApp::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& app = *static_cast<WebApp*>(self);
  const glm::vec2 at = app.toPixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (event->button != 0) return EM_FALSE;
      app.pointer_ = {at, true, true};
      app.press(at);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event->button == 0) app.pointer_.down = false;
      return EM_FALSE;  // a release elsewhere on the page stays the page's
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      app.motion_ += glm::vec2(static_cast<float>(event->movementX), static_cast<float>(event->movementY));
      app.pointer_.position = at;
      app.pointer_.inside = true;
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      app.pointer_.inside = false;
      return EM_FALSE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL WebApp::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // R switches the crash replay behind the dialogs on or off (kept in the store).
  if (std::string_view(event->code) == "KeyR") {
    auto& app = *static_cast<WebApp*>(self);
    if (!down || event->repeat || event->ctrlKey || event->altKey || event->metaKey || !app.recorder_) return EM_FALSE;
    app.recorder_->toggleView();
    app.world_.log().info(std::string("replay view ") + (app.recorder_->viewOn() ? "on" : "off"));
    return EM_TRUE;
  }
  if (gameKey(event->code) == engine::Key::None) return EM_FALSE;
  // Shortcuts with Ctrl, Alt or Cmd stay the browser's (reload, find, tabs); a release always counts.
  if (down && (event->ctrlKey || event->altKey || event->metaKey)) return EM_FALSE;
  static_cast<WebApp*>(self)->key(event->code, down, event->repeat);
  return EM_TRUE;  // Space and the arrows would scroll the page
}

EM_BOOL WebApp::onBlur(int, const EmscriptenFocusEvent*, void* self) {
  auto& app = *static_cast<WebApp*>(self);
  app.held_.clear();  // keys released while another window had the focus never come back
  app.pointer_.down = false;
  return EM_FALSE;
}

EM_BOOL WebApp::onContextLost(int, const void*, void* self) {
  static_cast<WebApp*>(self)->stop("failed", "the browser took the game's graphics away; reload the page to go on (your progress is kept)");
  return EM_TRUE;
}

UiLayout WebApp::canvasLayout() {
  int width = 1, height = 1;
  double cssWidth = 1.0, cssHeight = 1.0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const glm::vec2 perCss(static_cast<float>(width / std::max(cssWidth, 1.0)), static_cast<float>(height / std::max(cssHeight, 1.0)));
  const glm::vec4 safe = Page::safeInsets() * glm::vec4(perCss.y, perCss.x, perCss.y, perCss.x);
  return UiLayout::fit(static_cast<float>(width), static_cast<float>(height), safe, perCss.y);
}

void WebApp::press(glm::vec2 pixels) {
  if (stopped_) return;
  const UiLayout layout = canvasLayout();
  if (loop_.covering()) {
    if (AdOverlayView::hitsClose(pixels, layout)) closeAd();
    return;
  }
  // The button drawn under the tap, placed as it is drawn (beside the layout is still the game:
  // the run's tap area and the full-screen panels reach the screen's edges).
  if (engine::Button* button = UiView::buttonAt(world_, layout, pixels)) world_.input().pressButton(*button);
}

// The back key: closes a full-screen ad, as on a phone; otherwise it is the game's.
void WebApp::back() {
  if (loop_.covering())
    closeAd();
  else
    world_.input().pressKey(engine::Key::Escape);
}

void WebApp::key(const char* code, bool down, bool repeat) {
  if (!down) {
    held_.erase(code);
    return;
  }
  if (repeat || stopped_) return;
  held_.insert(code);
  const engine::Key k = gameKey(code);
  if (k == engine::Key::Escape)
    back();
  else if (!loop_.covering())
    world_.input().pressKey(k);
}

void WebApp::closeAd() { loop_.closeAd(seconds()); }

void WebApp::advanceWorld(double realDt) {
  auto held = [&](const char* a, const char* b) { return held_.count(a) || held_.count(b) ? 1.0f : 0.0f; };
  loop_.advance(realDt, seconds(), [&] {
    engine::Input& input = world_.input();
    input.setAxis("Mouse X", motion_.x * kMouseAxisPerPoint);
    input.setAxis("Mouse Y", -motion_.y * kMouseAxisPerPoint);  // up is positive
    motion_ = glm::vec2(0.0f);
    input.setAxis("Horizontal", held("ArrowRight", "KeyD") - held("ArrowLeft", "KeyA"));
    input.setAxis("Vertical", held("ArrowUp", "KeyW") - held("ArrowDown", "KeyS"));
  });
  if (loop_.covering()) motion_ = glm::vec2(0.0f);  // no motion piles up under an ad
}

void WebApp::drawContent(const DrawTarget& target, const UiLayout& layout) {
  PointerState pointer;
  if (pointer_.inside && !loop_.covering()) {
    pointer.present = true;
    pointer.target = pointer_.position;
    pointer.down = pointer_.down;
  }
  view_->setStartUp(loop_.startingUp(), loop_.startUpProgress());
  view_->draw(world_, target, layout, width_, height_, pointer, seconds(), resolution_.scale(), crashView_.overlay());
  if (!loop_.covering()) return;
  if (const auto ad = world_.ads().current()) {
    UiRenderer& ui = view_->ui();
    ui.begin(width_, height_);
    AdOverlayView::draw(ui, *ad, loop_.adShownFor(seconds()), layout, width_, height_);
    ui.end();
  }
}

void WebApp::draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The 3D view and the full-screen panels cover the whole canvas; the layout sits in its safe area.
  drawContent(DrawTarget{0, 0, 0, width_, height_}, canvasLayout());
}

void WebApp::frame() {
  if (stopped_) return;
  const double now = seconds();
  const double dt = loop_.beginFrame(now);
  for (int presses = crosstown_back_take(); presses > 0; --presses) back();
  try {
    advanceWorld(dt);
  } catch (const std::exception& e) {
    stop("failed", std::string("the game stopped: ") + e.what());
    return;
  }
  // A scene that cannot be loaded leaves nothing to play.
  if (!world_.loadError().empty()) {
    stop("failed", world_.loadError());
    return;
  }
  audio_->sync(world_, world_.audioPaused() || loop_.covering() || loop_.startingUp());
  crashView_.follow(recorder_, dt);
  fitCanvas();
  // The page can tell only the time between its animation frames.
  if (resolution_.frameDrawn(now, dt))
    world_.log().info("browser: the 3D scene is drawn at " + std::to_string(std::lround(resolution_.scale() * 100.0f)) +
                      "% of the screen's resolution (" + std::to_string(std::lround(resolution_.lastFps())) +
                      " frames per second)");
  draw();
  // Asking WebGL for errors waits for the whole frame to be drawn, so it is asked now and then.
  if (framesDrawn_++ % kFramesPerErrorCheck == 0)
    if (const std::string errors = gl::takeErrors(); !errors.empty())
      world_.log().error("browser: WebGL reported " + errors);
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    Page::tell("started");
  }
  if (outside_.quitRequested()) stop("ended", "");
}

void WebApp::stop(const std::string& kind, const std::string& message) {
  if (stopped_) return;
  stopped_ = true;
  if (kind == "failed") world_.log().error("browser: " + message);
  audio_.reset();  // nothing plays on behind an ended game
  crosstown_back_release();
  emscripten_cancel_main_loop();
  Page::tell(kind, message);
}

}  // namespace app
