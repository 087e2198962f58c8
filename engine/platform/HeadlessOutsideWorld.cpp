/*
 * Keeps links and quit requests in memory for the caller to read back, and writes log lines only
 * while a log is set.
 */
#include "engine/platform/HeadlessOutsideWorld.h"

#include "engine/core/Log.h"

namespace engine {

bool isOpenableUrl(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!scheme) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

void HeadlessOutsideWorld::openUrl(const std::string& url) {
  urls_.push_back(url);
  if (!log_) return;
  if (isOpenableUrl(url))
    log_->info("open link: " + url);
  else
    log_->error("refused to open link that is not http or https: " + url);
}

void HeadlessOutsideWorld::quit() {
  quit_ = true;
  if (log_) log_->info("quit requested");
}

bool HeadlessOutsideWorld::captureScreen(const std::filesystem::path&, int) {
  if (log_ && !captureErrorLogged_) log_->error("screen capture is not available without a window");
  captureErrorLogged_ = true;
  return false;
}

}  // namespace engine
