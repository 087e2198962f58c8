#pragma once
// OutsideWorld: everything the game asks of the device beyond the scene — open an external link,
// quit, capture the screen. The app implements it for the window; HeadlessOutsideWorld stands in
// without one and writes what was asked to the log.

#include <filesystem>
#include <string>

namespace engine {

class Log;

/// The device services the game may call.
class OutsideWorld {
 public:
  virtual ~OutsideWorld() = default;
  /// Opens an http/https link in the device's browser; anything else is refused (logged).
  virtual void openUrl(const std::string& url) = 0;
  /// Asks the application to end after the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  /// Captures the screen at `factor` times its resolution into `file` (PNG). False when no
  /// capture could be made (the reason goes to the error log).
  virtual bool captureScreen(const std::filesystem::path& file, int factor) = 0;
};

/// True for links the game may open: http:// or https:// with no control characters.
bool isOpenableUrl(const std::string& url);

}  // namespace engine
