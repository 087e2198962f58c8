#pragma once
// DesktopOutsideWorld: the device services in the window — links open in the desktop's browser
// through xdg-open (an argument vector, never a shell, http and https only), quit ends the window
// loop cleanly, screen captures are PNG files inside the player's data folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/OutsideWorld.h"

namespace engine {
class Log;
}

namespace app {

class DesktopOutsideWorld : public engine::OutsideWorld {
 public:
  /// Renders the current frame at `factor` times the window's size into a PNG at `file` (an
  /// absolute path already checked); false with the reason in `error` when it cannot.
  using Capturer = std::function<bool(const std::filesystem::path& file, int factor, std::string& error)>;

  /// `log` (may be null; must outlive this object) receives what was done and refused.
  explicit DesktopOutsideWorld(engine::Log* log = nullptr) : log_(log) {}
  void setLog(engine::Log* log) { log_ = log; }
  /// Screen captures with a relative name land here; none may land outside it.
  void setDataDir(std::filesystem::path dir) { dataDir_ = std::move(dir); }
  /// The program links are handed to (default "xdg-open", looked up in PATH).
  void setOpener(std::string program) { opener_ = std::move(program); }
  /// Installed by the window while it runs; without one, captures fail with a logged reason.
  void setCapturer(Capturer capturer) { capturer_ = std::move(capturer); }

  void openUrl(const std::string& url) override;
  void quit() override;
  bool quitRequested() const override { return quit_; }
  bool captureScreen(const std::filesystem::path& file, int factor) override;

  /// Links handed to the opener so far.
  const std::vector<std::string>& openedUrls() const { return opened_; }
  /// Where a capture named `file` goes, or "" when that would be outside the data folder.
  std::filesystem::path capturePath(const std::filesystem::path& file) const;

 private:
  void error(const std::string& text) const;
  void info(const std::string& text) const;

  engine::Log* log_;
  std::filesystem::path dataDir_;
  std::string opener_ = "xdg-open";
  Capturer capturer_;
  std::vector<std::string> opened_;
  bool quit_ = false;
};

}  // namespace app
