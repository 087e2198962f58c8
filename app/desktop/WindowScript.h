#pragma once
// WindowScript: a small script that drives the real window for tests and measurements — it
// clicks and presses keys through the window's own event queue (the same path as the player's
// mouse and keyboard), waits for the game, captures the screen and prints what a test checks.
// One command a line, '#' starts a comment:
//   wait SECONDS                 game time (unscaled) passes
//   sleep SECONDS                real time passes (game time stands still under an ad)
//   wait-visible PATH [LIMIT]    until the object at PATH is shown (LIMIT real seconds, default 60)
//   wait-hidden PATH [LIMIT]     until it is hidden
//   wait-fill PATH FILL [LIMIT]  until the FilledImage at PATH is filled to FILL (within 1e-4)
//   click PATH | click X Y       a left click at the centre of PATH's UIRect, or at a layout point
//   click-if-visible PATH        the same when PATH is shown (a dialog that may have come up)
//   touch PATH | touch X Y       a finger tap there instead of a click
//   key NAME                     Space, Escape, F, F1, Enter, Left, Right, Up, Down, W, A, S, D, and
//                                the inspector's Tab, E, O, PageUp, PageDown, Home, End, and F2 (save
//                                the crash's replay) and R (the replay view on or off)
//   move PATH to PATH2           puts the object at PATH on PATH2's world position (a crash by hand)
//   inspect PATH                 opens the inspector with the object at PATH selected
//   capture FILE [FACTOR]        a screen capture, as the game asks for one (FILE in the data folder)
//   capture-window FILE          the window as the player sees it, overlays and bars included
//   print-position PATH          prints "position PATH X Y Z" (world position)
//   print-visible PATH           prints "visible PATH true|false"
//   print-label PATH             prints "label PATH TEXT" (the TextLabel's text)
//   print-store KEY              prints "store KEY N" (an integer of the progress store)
//   print-frame                  prints "frame N" (frames the world has stepped)
//   measure SECONDS              prints the frame rate of the game, then of empty frames, with the
//                                game frames' median and slow frames, the render scale and the
//                                fragments shaded per pixel of the 3D view
//   open-url URL                 asks the outside world to open a link, as the game does
//   quit                         ends the window as the game's quit does
// A command that cannot be done (an unknown object, a wait that runs out) fails the script: the
// window closes and runWindow returns 1.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class World;
class GameObject;
}

namespace app {

class WindowScript {
 public:
  /// What the script asks of the window.
  class Host {
   public:
    virtual ~Host() = default;
    virtual engine::World& world() = 0;
    /// Real seconds since the window opened.
    virtual double realTime() const = 0;
    /// A left click at a layout point, through the window's event queue; with `on`, the point is
    /// on that UI element and placed where the element is drawn (it may keep to a screen edge).
    virtual void click(glm::vec2 reference, const engine::GameObject* on = nullptr) = 0;
    /// A finger tap at a layout point, through the window's event queue (`on` as for click).
    virtual void touch(glm::vec2 reference, const engine::GameObject* on = nullptr) = 0;
    /// A press and release of the key named `name` (see windowKeys) through the window's event queue.
    virtual void key(const std::string& name) = 0;
    /// Shows the inspector with `object` selected.
    virtual void inspect(engine::GameObject& object) = 0;
    virtual bool capture(const std::filesystem::path& file, int factor) = 0;
    /// Asks for the next drawn frame of the window, as shown, to be saved to `file`.
    virtual bool captureWindow(const std::filesystem::path& file) = 0;
    /// Starts a frame-rate measurement of `seconds` of game frames and as many of empty frames.
    virtual void measure(double seconds) = 0;
    /// True while a measurement runs.
    virtual bool busy() const = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
  };

  enum class Status { Running, Done, Failed };

  /// Keys a script may press besides the game's keys (the inspector's), by their window names.
  static const std::vector<std::string>& windowKeys();
  /// Reads a script; throws std::runtime_error naming FILE:LINE and the problem.
  static WindowScript load(const std::filesystem::path& file);
  /// Runs the commands that can run now, up to the first that must wait.
  Status advance(Host& host);
  /// Why the script failed ("FILE:LINE: ...").
  const std::string& error() const { return error_; }

 private:
  struct Command {
    int line;
    std::string verb;
    std::vector<std::string> args;
  };
  bool fail(const Command& c, const std::string& why);

  std::string file_;
  std::vector<Command> commands_;
  std::size_t next_ = 0;
  bool started_ = false;  // the current command has begun (waits remember their start)
  double startGame_ = 0.0, startReal_ = 0.0;
  std::string error_;
  Status status_ = Status::Running;
};

}  // namespace app
