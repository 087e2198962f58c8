/*
 * Runs the game in an SDL window drawn with OpenGL. After open(), run() repeats one frame: events,
 * script, world steps, sound, replay, drawing, swap. Real and scripted input share SDL's event
 * queue and end in press() or handleKey(), which decide whether the ad, the inspector or the game
 * gets it. drawContent() serves both the window and off-screen captures. The GL objects need the
 * context, so they are made after it and dropped before it. runWindow() shows a given world;
 * runReplayWindow() builds a bare one around a saved record.
 */
#include "app/desktop/WindowApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include <SDL.h>

#include "app/FrameLoop.h"
#include "app/FrameTimes.h"
#include "app/ResolutionControl.h"
#include "app/ReplayStage.h"
#include "app/desktop/ScreenCapture.h"
#include "app/desktop/SdlAudioDevice.h"
#include "app/desktop/WindowScript.h"
#include "app/render/AdOverlayView.h"
#include "app/render/AudioOutput.h"
#include "app/render/FrameContents.h"
#include "app/render/GameView.h"
#include "app/render/Gl.h"
#include "app/render/Inspector.h"
#include "app/render/CrashReplayView.h"
#include "app/render/ReplayOverlay.h"
#include "app/render/UiLayout.h"
#include "app/render/UiView.h"
#include "app/render/UiRenderer.h"
#include "engine/ads/AdServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "engine/input/Key.h"
#include "engine/replay/ReplayFile.h"
#include "game/replay/CrashRecorder.h"

namespace app {

namespace {

constexpr float kMouseAxisPerPoint = 0.1f;  // "Mouse X"/"Mouse Y" units per screen point moved

// Seconds since this process started (from the kernel's record of its start), or -1.
double processAge() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold spaces or a ')', so fields are
  // counted from the last ')'. Two characters further on, field 3 begins.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    // Field 22 is the start time in clock ticks since boot, so it is compared with the boot clock.
    // At 100 ticks a second, 250000 means 2500 s after boot; if the clock now reads 2500.4 s, the
    // process is 0.4 s old.
    if (i == 22) {
      timespec now{};
      clock_gettime(CLOCK_BOOTTIME, &now);
      const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
      return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
    }
  }
  return -1.0;
}

// Several window keys may stand for one game key. F1, F2 and R are missing because handleKey()
// deals with them itself; None tells it that the game has no use for the key.
engine::Key gameKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE: return engine::Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return engine::Key::Escape;  // the phone's back key
    case SDLK_f: return engine::Key::F;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::Key::Enter;
    case SDLK_LEFT: return engine::Key::Left;
    case SDLK_RIGHT: return engine::Key::Right;
    case SDLK_UP: return engine::Key::Up;
    case SDLK_DOWN: return engine::Key::Down;
    case SDLK_w: return engine::Key::W;
    case SDLK_a: return engine::Key::A;
    case SDLK_s: return engine::Key::S;
    case SDLK_d: return engine::Key::D;
    default: return engine::Key::None;
  }
}

// The window key that stands for a game key (what a window script presses).
SDL_Keycode sdlKey(engine::Key key) {
  // Where gameKey() accepts two keys for one, a single one is chosen here: Enter becomes the main
  // Return key, Escape the Escape key.
  switch (key) {
    case engine::Key::Space: return SDLK_SPACE;
    case engine::Key::Escape: return SDLK_ESCAPE;
    case engine::Key::F: return SDLK_f;
    case engine::Key::F1: return SDLK_F1;
    case engine::Key::Enter: return SDLK_RETURN;
    case engine::Key::Left: return SDLK_LEFT;
    case engine::Key::Right: return SDLK_RIGHT;
    case engine::Key::Up: return SDLK_UP;
    case engine::Key::Down: return SDLK_DOWN;
    case engine::Key::W: return SDLK_w;
    case engine::Key::A: return SDLK_a;
    case engine::Key::S: return SDLK_s;
    case engine::Key::D: return SDLK_d;
    // None is listed instead of a default, so a compiler that checks switches over enums can point
    // out a key added later and forgotten here.
    case engine::Key::None: break;
  }
  return SDLK_UNKNOWN;
}

// An empty result is not an error: inspectorKey() then tries the keys that act on the selection.
std::optional<Inspector::Nav> inspectorNav(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return Inspector::Nav::Up;
    case SDLK_DOWN: return Inspector::Nav::Down;
    case SDLK_LEFT: return Inspector::Nav::Left;
    case SDLK_RIGHT: return Inspector::Nav::Right;
    case SDLK_PAGEUP: return Inspector::Nav::PageUp;
    case SDLK_PAGEDOWN: return Inspector::Nav::PageDown;
    case SDLK_HOME: return Inspector::Nav::Home;
    case SDLK_END: return Inspector::Nav::End;
    case SDLK_LEFTBRACKET: return Inspector::Nav::DetailsUp;
    case SDLK_RIGHTBRACKET: return Inspector::Nav::DetailsDown;
    default: return std::nullopt;
  }
}

// The part of the drawable the game's layout fills, in GL pixels.
struct ContentArea {
  // The layout's offset is measured from the top edge, the target's y from the bottom, as GL
  // counts. contentArea() fills both from the same numbers.
  UiLayout layout;
  DrawTarget target;
};

// The window and, for a script, the host it acts through. Most script actions only push SDL events
// or set state that the frame loop picks up later. The world and the outside world are held by
// reference and must outlive this object, since the destructor still calls outside_.
class WindowApp final : public WindowScript::Host {
 public:
  WindowApp(engine::World& world, DesktopOutsideWorld& outside, const WindowOptions& options)
      : world_(world), outside_(outside), options_(options), loop_(world),
        resolution_(options.renderScale, ResolutionControl::kDesktop) {}
  ~WindowApp() override;
  int run();

  // ---- WindowScript::Host ----
  engine::World& world() override { return world_; }
  double realTime() const override { return seconds(); }
  void click(glm::vec2 reference, const engine::GameObject* on) override;
  void touch(glm::vec2 reference, const engine::GameObject* on) override;
  glm::vec2 windowPointOf(glm::vec2 reference, const engine::GameObject* on) const;
  void key(const std::string& name) override;
  void inspect(engine::GameObject& object) override;
  bool capture(const std::filesystem::path& file, int factor) override { return outside_.captureScreen(file, factor); }
  bool captureWindow(const std::filesystem::path& file) override;
  void measure(double seconds) override;
  // True from measure() until measureFrame() has printed its result and set the phase back to 0.
  bool busy() const override { return measurePhase_ != 0; }
  void openUrl(const std::string& url) override { outside_.openUrl(url); }
  void quit() override { outside_.quit(); }

 private:
  bool open(std::string& error);
  // A steady clock, so changes to the system's time cannot make it jump. The frame loop, the ad
  // timing and the drawing are all given times from this one origin.
  double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(); }
  ContentArea contentArea() const;
  /// Drawable pixels per window point, across and down (2 on a high-density screen).
  glm::vec2 pixelsPerPoint() const;
  void pollEvents();
  void handleKey(const SDL_KeyboardEvent& key, bool down);
  /// Handles a key meant for the open inspector; false when the key is not one of its keys.
  bool inspectorKey(SDL_Keycode code);
  void press(glm::vec2 windowPoint);
  void advanceWorld(double realDt);
  void drawContent(const DrawTarget& target, const UiLayout& layout, int width, int height, bool onScreen);
  void drawWindow();
  bool captureFrame(const std::filesystem::path& file, int factor, std::string& error);
  void measureFrame();
  void saveWindow();
  /// F2: the last crash's record as "Crash<N>.replay" in the data folder.
  void saveReplay();
  /// The replay's moment for this drawn frame (`realDt` real seconds after the last one).
  void followReplay(double realDt);

  engine::World& world_;
  DesktopOutsideWorld& outside_;
  WindowOptions options_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GameView> view_;  // the GL objects: made once the context exists, gone before it goes
  std::unique_ptr<AudioOutput> audio_;
  std::optional<WindowScript> script_;
  Inspector inspector_;
  bool vsyncWorks_ = false;

  FrameLoop loop_;
  ResolutionControl resolution_;
  glm::vec2 mouseDelta_{0.0f};  // screen points moved since the last step
  glm::vec2 pointer_{-1.0f};    // window points
  bool pointerInside_ = false, pointerDown_ = false;
  // Keys now down, read for the steering axes. Keys the inspector uses are taken out again, and
  // losing the focus empties the set.
  std::set<SDL_Keycode> held_;
  bool quitting_ = false;
  int exitCode_ = 0;
  bool firstFrameShown_ = false;
  std::filesystem::path windowCapture_;  // the next drawn frame goes here
  CrashReplayView crashView_;            // the replay behind the dialogs
  ReplayOverlay stageOverlay_;           // a saved crash's marks, on its own stage
  const ReplayOverlay* replay_ = nullptr;  // what the view shows of a crash this frame (null: the live scene)

  // 0 means that no measurement is running, and frames are then drawn and paced as usual.
  int measurePhase_ = 0;  // 1 game frames, 2 empty frames
  double measureSeconds_ = 0.0, measureStart_ = 0.0, measureLast_ = 0.0, gameFps_ = 0.0;
  int measureFrames_ = 0;
  FrameTimes measureTimes_;  // the game frames of a measurement
  double scaleSum_ = 0.0, fragmentSum_ = 0.0;
  // Counted apart from the game frames, because a frame without a fragment count adds nothing to
  // fragmentSum_ and must not lower the average.
  int fragmentFrames_ = 0;
};

WindowApp::~WindowApp() {
  // The capturer set in run() holds a pointer to this object, so it has to go first. The checks
  // below let the destructor also clear up after an open() that stopped halfway.
  outside_.setCapturer(nullptr);
  view_.reset();  // GL objects go while the context is still there
  audio_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowApp::open(std::string& error) {
  // Touch arrives as finger events only, and the mouse as mouse events only: one press each.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // These have to be set before the window is created, because SDL picks the window's pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A requested size below 90 x 160 is raised to it, and the minimum set below keeps the player
  // from shrinking the window further.
  window_ = SDL_CreateWindow("Crosstown Bus", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options_.width, 90), std::max(options_.height, 160), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
#if !defined(CROSSTOWN_GLES)
  // The version comes as ten times the major number plus the minor: 3.3 is 33, and a driver at 31
  // is reported as "3.1".
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
#endif
  // No vsync (Xvfb, some drivers) is fine: the loop then paces itself to the step rate.
  vsyncWorks_ = SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) == 0 && options_.vsync;
  // Setting up the view needs the context made above. An exception here becomes an ordinary
  // failure, so run() can print it and return 1.
  try {
    view_ = std::make_unique<GameView>([this](const std::string& line) { world_.log().error(line); });
  } catch (const std::exception& e) {
    error = std::string("cannot set up drawing: ") + e.what();
    return false;
  }
  // Missing sound does not stop the window from opening: the game goes on silently, and the log
  // line below gives the reason.
  audio_ = std::make_unique<AudioOutput>(std::make_unique<SdlAudioDevice>());

  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  world_.log().info("window: " + std::to_string(w) + "x" + std::to_string(h) + " px, " +
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                    (vsyncWorks_ ? ", vsync" : ", no vsync") +
                    (audio_->isOpen() ? ", sound on" : ", silent (" + audio_->why() + ")"));
  return true;
}

ContentArea WindowApp::contentArea() const {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  ContentArea a;
  a.layout = UiLayout::fit(static_cast<float>(w), static_cast<float>(h), glm::vec4(0.0f), pixelsPerPoint().y);
  const int x = static_cast<int>(std::lround(a.layout.offset.x));
  const int top = static_cast<int>(std::lround(a.layout.offset.y));
  // At least one pixel each way, so a tiny window still gives a target with an area; ScreenCapture
  // refuses a size of 0.
  const int cw = std::max(1, static_cast<int>(std::lround(a.layout.size.x)));
  const int ch = std::max(1, static_cast<int>(std::lround(a.layout.size.y)));
  // Turns the distance from the top into one from the bottom: in a window 1000 high, with the
  // layout 150 from the top and 800 high, y is 1000 - 150 - 800 = 50.
  a.target = DrawTarget{0, x, h - top - ch, cw, ch};
  return a;
}

glm::vec2 WindowApp::pixelsPerPoint() const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A window 800 points wide with 1600 pixels gives 2. The lower bound of 1 prevents a division by
  // zero.
  return {static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
          static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
}

void WindowApp::press(glm::vec2 windowPoint) {
  const UiLayout layout = contentArea().layout;
  // Events come in window points, but the layout is measured in drawable pixels, so hit tests need
  // the converted position.
  const glm::vec2 pixels = windowPoint * pixelsPerPoint();
  // While an ad covers the game, a press can do no more than close it; it must not reach a button
  // underneath.
  if (loop_.covering()) {
    if (AdOverlayView::hitsClose(pixels, layout)) loop_.closeAd(seconds());
    return;
  }
  // The button drawn under the click, placed as it is drawn (beside the layout is still the game:
  // the full-screen panels reach the window's edges).
  if (engine::Button* button = UiView::buttonAt(world_, layout, pixels)) world_.input().pressButton(*button);
}

// The order of the checks decides who gets a key: first the window's own F1, F2 and R, which
// therefore work even under an ad, then the open inspector, then the ad, and last the game.
// Releases only update held_.
void WindowApp::handleKey(const SDL_KeyboardEvent& key, bool down) {
  const SDL_Keycode code = key.keysym.sym;
  if (!down) {
    held_.erase(code);
    return;
  }
  // Holding a key down makes the system repeat it; dropping the repeats keeps one press from
  // toggling or firing many times.
  if (key.repeat) return;
  held_.insert(code);
  if (code == SDLK_F1) {
    inspector_.toggle();
    return;
  }
  if (code == SDLK_F2) {
    saveReplay();
    return;
  }
  // Without a recorder R falls through, and since gameKey() does not know it, nothing happens.
  if (code == SDLK_r && options_.recorder) {
    options_.recorder->toggleView();
    world_.log().info(std::string("replay view ") + (options_.recorder->viewOn() ? "on" : "off"));
    return;
  }
  // With the inspector open the arrow keys move in it, while W, A, S and D still steer, because
  // inspectorKey() leaves them alone.
  if (inspector_.visible() && inspectorKey(code)) {
    held_.erase(code);  // the inspector's keys do not steer the game
    return;
  }
  if (loop_.covering()) {
    // Back closes the ad, as on a phone; nothing else reaches the covered game.
    if (gameKey(code) == engine::Key::Escape) loop_.closeAd(seconds());
    return;
  }
  if (const engine::Key k = gameKey(code); k != engine::Key::None) world_.input().pressKey(k);
}

bool WindowApp::inspectorKey(SDL_Keycode code) {
  if (auto nav = inspectorNav(code)) {
    inspector_.navigate(*nav, world_);
    return true;
  }
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (const engine::GameObject* o = inspector_.toggleActive(world_))
        world_.log().info("inspector: " + o->path() + (o->activeSelf() ? " switched on" : " switched off"));
      // The key counts as used even when nothing could be switched, so Enter does not slip through
      // to the game while the inspector is open.
      return true;
    case SDLK_TAB: inspector_.nextComponent(world_); return true;
    case SDLK_o:
      view_->scene().setOverdraw(!view_->scene().overdraw());
      world_.log().info(std::string("inspector: overdraw view ") + (view_->scene().overdraw() ? "on" : "off"));
      return true;
    case SDLK_e:
      if (const engine::Component* c = inspector_.toggleEnabled(world_))
        world_.log().info("inspector: " + c->gameObject().path() + "#" + c->typeName() +
                          (c->isEnabled() ? " enabled" : " disabled"));
      return true;
    default: return false;
  }
}

// Empties the queue once a frame, before the script runs. Events that a script pushes are
// therefore handled in the following frame.
void WindowApp::pollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quitting_ = true; break;
      case SDL_KEYDOWN: handleKey(e.key, true); break;
      case SDL_KEYUP: handleKey(e.key, false); break;
      case SDL_MOUSEMOTION:
        // Skips mouse events that SDL makes out of touches; the finger events below already cover
        // those, and a tap would count twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // Added up rather than replaced, since several motions can arrive before the next step
        // reads them.
        mouseDelta_ += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
        pointer_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        pointerInside_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        pointerDown_ = true;
        press(pointer_);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) pointerDown_ = false;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP: {
        // Finger positions come as fractions of the window.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        // In a window 400 points wide, a finger at 0.25 is at point 100, the same units the mouse
        // uses.
        pointer_ = {e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)};
        // A lifted finger points at nothing, so the pointer counts as inside only while the finger
        // is down.
        pointerInside_ = e.type == SDL_FINGERDOWN;
        pointerDown_ = e.type == SDL_FINGERDOWN;
        if (e.type == SDL_FINGERDOWN) press(pointer_);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;
        // Once the focus is gone the key releases go to another window, and a key still held here
        // would steer on without end.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear();
        break;
      default: break;
    }
  }
}

void WindowApp::advanceWorld(double realDt) {
  // Either key of a pair gives 1, and both together still give 1. Opposite directions cancel out:
  // left and right held together make 1 - 1 = 0.
  auto held = [&](SDL_Keycode a, SDL_Keycode b) { return held_.count(a) || held_.count(b) ? 1.0f : 0.0f; };
  loop_.advance(realDt, seconds(), [&] {
    engine::Input& input = world_.input();
    // A move of 20 points right and 10 down gives 2.0 and -1.0.
    input.setAxis("Mouse X", mouseDelta_.x * kMouseAxisPerPoint);
    input.setAxis("Mouse Y", -mouseDelta_.y * kMouseAxisPerPoint);  // up is positive
    // Cleared where it is read, so the same motion is not counted again if the callback runs once
    // more.
    mouseDelta_ = glm::vec2(0.0f);
    input.setAxis("Horizontal", held(SDLK_RIGHT, SDLK_d) - held(SDLK_LEFT, SDLK_a));
    input.setAxis("Vertical", held(SDLK_UP, SDLK_w) - held(SDLK_DOWN, SDLK_s));
  });
  if (loop_.covering()) mouseDelta_ = glm::vec2(0.0f);  // no motion piles up under an ad
}

// Draws the world for either purpose; width and height are those of the whole surface that target
// belongs to. With onScreen false there is no pointer, no reduced scale, no ad and no inspector,
// so a capture shows the game alone.
void WindowApp::drawContent(const DrawTarget& target, const UiLayout& layout, int width, int height, bool onScreen) {
  PointerState pointer;
  // Under an ad the pointer is withheld, in keeping with press(), which does not let a click
  // through to the game then.
  if (onScreen && pointerInside_ && !loop_.covering()) {
    pointer.present = true;
    pointer.target = pointer_ * pixelsPerPoint();
    pointer.down = pointerDown_;
  }
  // Captures are made at full resolution; the window's frame at the scale the frame time allows.
  view_->setStartUp(loop_.startingUp(), loop_.startUpProgress());
  view_->draw(world_, target, layout, width, height, pointer, seconds(), onScreen ? resolution_.scale() : 1.0f, replay_);
  if (!onScreen) return;
  UiRenderer& ui = view_->ui();
  ui.begin(width, height);
  // Two sources have to agree: the loop says that an ad covers the game, and the world says which
  // one. If the world has none, nothing is drawn.
  if (loop_.covering())
    if (const auto ad = world_.ads().current()) AdOverlayView::draw(ui, *ad, loop_.adShownFor(seconds()), layout, width, height);
  inspector_.draw(ui, world_, width, height, pixelsPerPoint().x);
  ui.end();
}

void WindowApp::drawWindow() {
  // Asked for again in each frame, so a resized window is drawn at its new size without any resize
  // event being handled.
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // the bars beside or above the layout
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The 3D view and the full-screen panels cover the whole window; the layout is fitted inside it.
  drawContent(DrawTarget{0, 0, 0, w, h}, contentArea().layout, w, h, true);
}

bool WindowApp::captureFrame(const std::filesystem::path& file, int factor, std::string& error) {
  // Takes the size of the fitted layout, not of the window, so the bars are left out. A 450 x 800
  // area with factor 2 makes a 900 x 1600 picture, and the pixel density is multiplied by the same
  // factor so that the layout grows in proportion.
  const ContentArea area = contentArea();
  const int w = area.target.width * factor, h = area.target.height * factor;
  const bool ok = ScreenCapture::capture(
      w, h,
      [&](const DrawTarget& target) {
        drawContent(target, UiLayout::fit(static_cast<float>(w), static_cast<float>(h), glm::vec4(0.0f), pixelsPerPoint().y * factor),
                    w, h, false);
      },
      file, error);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

bool WindowApp::captureWindow(const std::filesystem::path& file) {
  // Only notes the path. The file is written by run() after the next frame drawn outside a
  // measurement; an empty path means the request was refused.
  windowCapture_ = outside_.capturePath(file);
  return !windowCapture_.empty();
}

// Saves the frame just drawn in the window's back buffer, as the player is about to see it.
void WindowApp::saveWindow() {
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // In a double-buffered window this reads the back buffer. Its contents are undefined after a
  // swap, so run() calls this method between drawing and swapping.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, writing the file fails
  // and that gets logged.
  std::filesystem::create_directories(windowCapture_.parent_path(), ec);
  std::string error;
  if (ScreenCapture::writePng(windowCapture_, w, h, pixels, error))
    world_.log().info("window captured: " + windowCapture_.string());
  else
    world_.log().error("window capture failed: " + error);
  // Cleared after a failure too, so one request means one attempt rather than one in every frame.
  windowCapture_.clear();
}

void WindowApp::saveReplay() {
  const game::CrashRecorder* recorder = options_.recorder;
  // The key works at any time, so having no recorder or no finished record is a normal case that
  // just gets a log line.
  if (!recorder || recorder->frozen().empty()) {
    world_.log().info("crash replay: no crash recorded yet");
    return;
  }
  // Beside the screen captures: the data folder, made owner-only when it is made here.
  const std::filesystem::path folder = options_.dataDir.empty() ? world_.config().dataDir : options_.dataDir;
  std::error_code ec;
  // True only if a folder was really created, so one that already exists keeps its permissions.
  if (std::filesystem::create_directories(folder, ec))
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
  std::filesystem::path file;
  // Takes the first free number: with Crash1 and Crash2 present the file becomes Crash3, and if
  // Crash1 is deleted the next save uses that name again.
  for (int n = 1; n < 100000; ++n) {
    file = folder / ("Crash" + std::to_string(n) + ".replay");
    if (!std::filesystem::exists(file, ec)) break;
  }
  std::string error;
  if (engine::ReplayFile::write(file, recorder->frozen(), error))
    world_.log().info("crash replay saved: " + file.string());
  else
    world_.log().error("crash replay not saved: " + error);
}

void WindowApp::followReplay(double realDt) {
  // A stage takes precedence over the recorder. It is advanced before its overlay is built, so the
  // marks match the moment being drawn.
  if (ReplayStage* stage = options_.stage) {
    stage->advance(realDt);
    stageOverlay_.build(stage->record(), stage->player().time(), stage->player().holding());
    replay_ = &stageOverlay_;
    return;
  }
  crashView_.follow(options_.recorder, realDt);
  // Set anew in each frame and null when there is nothing to show; it has to be up to date before
  // drawContent() passes it on.
  replay_ = crashView_.overlay();
}

// Finds where a script's point lies in the window. Without an object, the point is converted
// through the layout as a whole; with one, place() turns it into the position belonging to that
// object. Both give pixels, so the result is divided by the density: pixel (600, 400) at density 2
// is point (300, 200).
glm::vec2 WindowApp::windowPointOf(glm::vec2 reference, const engine::GameObject* on) const {
  const UiLayout layout = contentArea().layout;
  glm::vec2 at = layout.toTarget(reference);
  if (on) {
    glm::vec2 size(0.0f);
    at = reference;
    layout.place(*on, at, size);
  }
  return at / pixelsPerPoint();
}

void WindowApp::click(glm::vec2 reference, const engine::GameObject* on) {
  const glm::vec2 p = windowPointOf(reference, on);
  const Sint32 x = static_cast<Sint32>(std::lround(p.x)), y = static_cast<Sint32>(std::lround(p.y));
  // A motion goes first to bring the pointer there. Its relative movement stays zero, so a
  // scripted click does not move the "Mouse X" and "Mouse Y" axes.
  SDL_Event e{};
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window_);
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  // Press and release are queued together and go through the same handlers as a real click.
  for (Uint32 type : {static_cast<Uint32>(SDL_MOUSEBUTTONDOWN), static_cast<Uint32>(SDL_MOUSEBUTTONUP)}) {
    e = SDL_Event{};
    e.button.type = type;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

void WindowApp::touch(glm::vec2 reference, const engine::GameObject* on) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::vec2 p = windowPointOf(reference, on);
  for (Uint32 type : {static_cast<Uint32>(SDL_FINGERDOWN), static_cast<Uint32>(SDL_FINGERUP)}) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    // Stored as a fraction of the window, which pollEvents() multiplies out again: point 100 of
    // 400 travels as 0.25.
    e.tfinger.x = p.x / static_cast<float>(ww);
    e.tfinger.y = p.y / static_cast<float>(wh);
    e.tfinger.pressure = type == SDL_FINGERDOWN ? 1.0f : 0.0f;
    e.tfinger.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
  }
}

void WindowApp::inspect(engine::GameObject& object) {
  // Toggling an inspector that is already open would close it.
  if (!inspector_.visible()) inspector_.toggle();
  inspector_.select(object);
}

void WindowApp::key(const std::string& name) {
  // The game's keys by the engine's names, the inspector's by the window's own.
  const engine::Key game = engine::keyFromName(name);
  // A name that neither side knows becomes SDL's unknown key, for which handleKey() has no action.
  const SDL_Keycode code = game != engine::Key::None ? sdlKey(game) : SDL_GetKeyFromName(name.c_str());
  // Both events are handled in one pass of pollEvents(), so the key is already released when the
  // axes are read: this gives a key press, not steering.
  for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
    SDL_Event e{};
    e.key.type = type;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
  }
}

void WindowApp::measure(double seconds) {
  // Waiting for the screen would cap the rate and hide the true cost of a frame. The setting is
  // restored when the measurement ends.
  SDL_GL_SetSwapInterval(0);
  measureSeconds_ = seconds;
  measurePhase_ = 1;
  // The first frame's time runs from here, so both marks start out equal.
  measureStart_ = measureLast_ = this->seconds();
  measureFrames_ = 0;
  measureTimes_.clear();
  scaleSum_ = fragmentSum_ = 0.0;
  fragmentFrames_ = 0;
}

// One frame of a measurement: the game's frame or an empty one, each finished before the next.
void WindowApp::measureFrame() {
  // Phase 1 draws the real game; phase 2 only clears the screen, which shows how fast the window
  // can go with nothing to draw.
  if (measurePhase_ == 1) {
    drawWindow();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  SDL_GL_SwapWindow(window_);
  // Waits for the graphics work to end, so the time taken below includes it and no work carries
  // over into the next frame.
  glFinish();
  ++measureFrames_;
  const double now = seconds();
  if (measurePhase_ == 1) {
    measureTimes_.add(now - measureLast_);
    // The resolution control goes on adapting during the measurement, which is why the scale is
    // averaged over the frames.
    resolution_.frameDrawn(now, now - measureLast_);
    scaleSum_ += resolution_.scale();
    // A negative value means that there is no count for this frame.
    if (const double f = view_->scene().fragmentsPerPixel(); f >= 0.0) {
      fragmentSum_ += f;
      ++fragmentFrames_;
    }
  }
  measureLast_ = now;
  const double elapsed = now - measureStart_;
  if (elapsed < measureSeconds_) return;
  // 300 frames in 5.0 s make 60 fps. The frame that passes the limit is counted along with its
  // time, so the rate stays right.
  const double fps = measureFrames_ / elapsed;
  if (measurePhase_ == 1) {
    gameFps_ = fps;
    // The empty frames get a time span and a count of their own; the game's rate is kept in
    // gameFps_ until both can be printed.
    measurePhase_ = 2;
    measureStart_ = seconds();
    measureFrames_ = 0;
    return;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // No game frame was drawn during phase 2, so the figures taken from the view still describe the
  // last frame of phase 1.
  std::size_t instances = 0;
  for (const MeshBucket& b : view_->frame().meshes) instances += b.instances.size();
  char fragments[32] = "n/a";
  if (fragmentFrames_ > 0) std::snprintf(fragments, sizeof fragments, "%.2f", fragmentSum_ / fragmentFrames_);
  // At least 1, because the sum of the scales is divided by it.
  const int frames = std::max<int>(static_cast<int>(measureTimes_.count()), 1);
  std::printf(
      "measure: game %.1f fps (%.2f ms), empty frame %.1f fps (%.2f ms), %dx%d px, %zu mesh instances (%zu drawn), %d "
      "draw calls, p50 %.1f ms p95 %.1f ms p99 %.1f ms, scale %.2f, %s fragments/pixel\n",
      gameFps_, 1000.0 / gameFps_, fps, 1000.0 / fps, w, h, instances, view_->scene().lastInstancesDrawn(),
      view_->scene().lastDrawCalls() + view_->ui().drawCalls(), measureTimes_.percentile(0.5) * 1000.0,
      measureTimes_.percentile(0.95) * 1000.0, measureTimes_.percentile(0.99) * 1000.0, scaleSum_ / frames, fragments);
  std::fflush(stdout);
  measurePhase_ = 0;
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
}

// Returns 0 after a normal end, 1 if the script, the window or the running game fails, and 2 if a
// scene cannot be loaded.
int WindowApp::run() {
  std::string error;
  // The script is read before the window opens, so a bad one ends the program without a window
  // flashing up.
  if (!options_.script.empty()) {
    try {
      script_ = WindowScript::load(options_.script);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crosstown: %s\n", e.what());
      return 1;
    }
  }
  if (!open(error)) {
    std::fprintf(stderr, "crosstown: %s\n", error.c_str());
    return 1;
  }
  world_.ads().setInteractive(true);
  if (options_.overdraw) view_->scene().setOverdraw(true);
  outside_.setLog(&world_.log());
  // The same choice of folder as in saveReplay(): the option if given, otherwise the world's own
  // setting.
  outside_.setDataDir(options_.dataDir.empty() ? world_.config().dataDir : options_.dataDir);
  outside_.setCapturer([this](const std::filesystem::path& file, int factor, std::string& why) {
    return captureFrame(file, factor, why);
  });

  // Starts the loop's timing after the slow set-up; the result is dropped because no frame has
  // gone by yet.
  loop_.beginFrame(seconds());
  while (!quitting_) {
    const double frameStart = seconds();
    pollEvents();
    if (script_) {
      // A failed script ends the run at once with exit code 1, without drawing this frame.
      const WindowScript::Status status = script_->advance(*this);
      if (status == WindowScript::Status::Failed) {
        std::fprintf(stderr, "crosstown: %s\n", script_->error().c_str());
        exitCode_ = 1;
        break;
      }
    }
    const double dt = loop_.beginFrame(seconds());
    try {
      // The world stands still while empty frames are measured, so its steps do not weigh on their
      // rate.
      if (measurePhase_ != 2) advanceWorld(dt);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crosstown: the game stopped: %s\n", e.what());
      exitCode_ = 1;
      break;
    }
    // A scene that cannot be loaded leaves nothing to play (the same exit as headless).
    if (!world_.loadError().empty()) {
      std::fprintf(stderr, "crosstown: %s\n", world_.loadError().c_str());
      exitCode_ = 2;
      break;
    }
    // Comes after the steps, so the sound follows the world's newest state. It is held while the
    // game pauses its audio, an ad covers the game or the start-up is still going on.
    audio_->sync(world_, world_.audioPaused() || loop_.covering() || loop_.startingUp());
    followReplay(dt);
    if (measurePhase_ != 0) {
      measureFrame();
    } else {
      drawWindow();
      if (!windowCapture_.empty()) saveWindow();
      if (resolution_.adaptive()) {
        // The frame's own work, drawing finished, without the wait for the screen.
        glFinish();
        const double end = seconds();
        // The time runs from the start of the frame to here, before the swap that may wait for the
        // screen. In the message, a scale of 0.75 reads 75% and 50 fps reads 20 ms; the lower
        // bound of 1 keeps the division sound when no rate is known.
        if (resolution_.frameDrawn(end, end - frameStart))
          world_.log().info("window: the 3D scene is drawn at " + std::to_string(std::lround(resolution_.scale() * 100.0f)) +
                            "% of the screen's resolution (frames take " +
                            std::to_string(std::lround(1000.0 / std::max(resolution_.lastFps(), 1.0))) + " ms)");
      }
      SDL_GL_SwapWindow(window_);
    }
    if (const std::string errors = gl::takeErrors(); !errors.empty())
      world_.log().error("window: OpenGL reported " + errors);
    if (!firstFrameShown_) {
      firstFrameShown_ = true;
      // Waits until the picture is really finished, so the start-up time includes the graphics
      // work. If the process's age is unknown, no time is printed.
      glFinish();
      const double age = processAge();
      if (age >= 0.0) std::printf("window: first frame drawn %.0f ms after the process started\n", age * 1000.0);
      std::fflush(stdout);
    }
    // Asked only at the end of the frame, so a window capture requested just before quitting is
    // still written.
    if (outside_.quitRequested()) break;
    // Without vsync, wait for the next step instead of drawing the same picture again.
    if (!vsyncWorks_ && options_.vsync && measurePhase_ == 0) {
      // With a step of 20 ms and 5.5 ms already spent, 14.5 ms remain and the delay is cut to 14
      // whole milliseconds, so rounding does not overshoot the step. If the options turn vsync
      // off, there is no wait at all.
      const double wait = frameStart + FrameLoop::kStep - seconds();
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  return exitCode_;
}

}  // namespace

int runWindow(engine::World& world, DesktopOutsideWorld& outside, const WindowOptions& options) {
  WindowApp app(world, outside, options);
  return app.run();
}

int runReplayWindow(const engine::ReplayRecord& record, const std::string& label, const WindowOptions& options) {
  // A world of its own with nothing of the game in it: the stage's objects only.
  engine::Registry registry;
  engine::MemoryStore store;
  DesktopOutsideWorld outside;
  engine::World world(registry, store, outside, engine::WorldConfig{});
  world.renderSettings().shadowDistance = 80.0f;
  ReplayStage stage(world, record);
  // Set before the first message below, so that line is already echoed: errors to stderr, the rest
  // to stdout.
  world.log().setEcho([](const engine::LogLine& line) {
    std::fprintf(line.level == engine::LogLine::Level::Error ? stderr : stdout, "%s%s\n",
                 line.level == engine::LogLine::Level::Error ? "error: " : "log: ", line.text.c_str());
  });
  world.log().info("replay " + label + ": " + std::to_string(record.frames.size()) + " frames, " +
                   std::to_string(stage.actors()) + " objects");
  // A changed copy, since the caller's options are const. Without a recorder R does nothing and F2
  // has no crash to save; the stage makes followReplay() show the saved record.
  WindowOptions own = options;
  own.recorder = nullptr;
  own.stage = &stage;
  WindowApp app(world, outside, own);
  return app.run();
}

}  // namespace app
