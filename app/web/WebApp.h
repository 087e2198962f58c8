#pragma once
// WebApp: the game in a browser page — a WebGL2 canvas that fills the page (the 3D view to every
// edge, the UI placed by UiLayout inside the safe area, sharp on high-density phone screens),
// touch, mouse and keys through
// emscripten's html5 events, the browser's back as the back key, Web Audio for the synthesizer,
// the full-screen ad overlay, and a World stepped at a fixed 60 steps per second of game time
// from the page's animation frames. The renderer, the synthesizer and the frame loop are the
// desktop's own (app/render, app/FrameLoop).

#include <memory>
#include <set>
#include <string>

#include <emscripten/html5.h>
#include <glm/vec2.hpp>

#include "app/FrameLoop.h"
#include "app/ResolutionControl.h"
#include "app/render/CrashReplayView.h"

namespace engine {
class World;
}
namespace game {
class CrashRecorder;
}

namespace app {

class BrowserOutsideWorld;
class AudioOutput;
class GameView;
struct UiLayout;
struct DrawTarget;

class WebApp {
 public:
  /// The canvas the page draws in, as a CSS selector.
  static constexpr const char* kCanvas = "#canvas";
  /// How the UI's layout sits on the canvas now: fitted inside the screen's safe area.
  static UiLayout canvasLayout();

  /// `world` has loaded build scene 0 with `outside`; both must outlive the app. With an
  /// adaptive `renderScale`, the 3D scene is drawn at less than the screen's resolution (down to
  /// half across) while the page cannot keep up 45 frames per second, and back up when it can;
  /// otherwise at the fixed scale. With `recorder`, a crash replays behind its dialogs; the R key
  /// switches that on and off.
  WebApp(engine::World& world, BrowserOutsideWorld& outside, ResolutionControl::Setting renderScale,
         game::CrashRecorder* recorder = nullptr);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  /// Makes the WebGL2 context, the renderer and the sound output and starts listening to the
  /// player; false with the reason in `error` when the browser cannot run the game.
  bool open(std::string& error);
  /// One animation frame: input, as many world steps as real time asks (5 at most), sound, drawing.
  /// After the game ends, fails or loses its graphics, does nothing.
  void frame();

 private:
  struct Pointer {
    glm::vec2 position{-1.0f};  // canvas pixels
    bool inside = false, down = false;
  };

  double seconds() const;
  void fitCanvas();
  glm::vec2 toPixels(double cssX, double cssY) const;
  void installInput();
  void press(glm::vec2 pixels);
  void back();
  void key(const char* code, bool down, bool repeat);
  void closeAd();
  void advanceWorld(double realDt);
  void draw();
  void drawContent(const DrawTarget& target, const UiLayout& layout);
  void stop(const std::string& kind, const std::string& message);

  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* event, void* self);
  static EM_BOOL onContextLost(int type, const void* reserved, void* self);

  engine::World& world_;
  BrowserOutsideWorld& outside_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<GameView> view_;  // the GL objects; they live as long as the page
  std::unique_ptr<AudioOutput> audio_;
  FrameLoop loop_;
  ResolutionControl resolution_;
  game::CrashRecorder* recorder_ = nullptr;
  CrashReplayView crashView_;

  int width_ = 0, height_ = 0;  // the canvas's drawing buffer, in pixels
  glm::vec2 pixelsPerCss_{1.0f};
  glm::vec2 motion_{0.0f};  // CSS pixels the pointer moved since the last step
  Pointer pointer_;
  std::set<std::string> held_;  // key codes held down, for the steering axes
  unsigned framesDrawn_ = 0;
  bool firstFrameShown_ = false;
  bool stopped_ = false;
};

}  // namespace app
