#pragma once
// BrowserOutsideWorld: the device services in a browser tab — links open in a new tab (http and
// https only, with no way back into the game's page), quit ends the game and leaves the page
// showing how to play again (a page cannot close its own tab), and screen captures are not
// available (the browser's own screenshot does that) and say so once.

#include <string>

#include "engine/platform/OutsideWorld.h"

namespace engine {
class Log;
}

namespace app {

class BrowserOutsideWorld : public engine::OutsideWorld {
 public:
  /// `log` (may be null; must outlive this object) receives what was done and refused.
  void setLog(engine::Log* log) { log_ = log; }

  void openUrl(const std::string& url) override;
  void quit() override;
  bool quitRequested() const override { return quit_; }
  bool captureScreen(const std::filesystem::path& file, int factor) override;

 private:
  engine::Log* log_ = nullptr;
  bool quit_ = false;
  bool captureRefusalLogged_ = false;
};

}  // namespace app
