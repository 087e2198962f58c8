#pragma once
// The outside world without a window: links and quits are recorded and logged; screen captures
// are not possible and say so once in the error log.

#include <string>
#include <vector>

#include "engine/platform/OutsideWorld.h"

namespace engine {

/// Stand-in for the device when running headless or in tests.
class HeadlessOutsideWorld : public OutsideWorld {
 public:
  /// Lines go to `log` (which must outlive this object); may be null.
  explicit HeadlessOutsideWorld(Log* log = nullptr) : log_(log) {}
  void setLog(Log* log) { log_ = log; }

  void openUrl(const std::string& url) override;
  void quit() override;
  bool quitRequested() const override { return quit_; }
  bool captureScreen(const std::filesystem::path& file, int factor) override;

  /// Links asked for so far (refused ones included).
  const std::vector<std::string>& openedUrls() const { return urls_; }
  void resetQuit() { quit_ = false; }

 private:
  Log* log_;
  std::vector<std::string> urls_;
  bool quit_ = false;
  bool captureErrorLogged_ = false;
};

}  // namespace engine
