#include "app/web/BrowserOutsideWorld.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace app {

namespace {

// Opens the link in a new tab; "noopener" keeps that page from reaching back into the game's.
// Browsers open tabs only during a gesture, and a touch counts once the finger lifts while the
// game takes its presses as the finger lands: a link asked for before the lift waits for it.
EM_JS(void, crosstown_open_tab, (const char* text), {
  var url = UTF8ToString(text);
  var open = function() { window.open(url, "_blank", "noopener,noreferrer"); };
  var activation = navigator.userActivation;
  if (!activation || activation.isActive) {
    open();
    return;
  }
  var once = function() {
    ["pointerup", "touchend", "keyup"].forEach(function(type) { document.removeEventListener(type, once, true); });
    open();
  };
  ["pointerup", "touchend", "keyup"].forEach(function(type) { document.addEventListener(type, once, true); });
});

}  // namespace

void BrowserOutsideWorld::openUrl(const std::string& url) {
  if (!engine::isOpenableUrl(url)) {
    if (log_) log_->error("refused to open link that is not http or https: " + url);
    return;
  }
  crosstown_open_tab(url.c_str());
  if (log_) log_->info("open link: " + url);
}

void BrowserOutsideWorld::quit() {
  if (!quit_ && log_) log_->info("quit requested: the game ends; the page offers to play again");
  quit_ = true;
}

bool BrowserOutsideWorld::captureScreen(const std::filesystem::path&, int) {
  if (log_ && !captureRefusalLogged_) log_->error("screen capture is not available in the browser");
  captureRefusalLogged_ = true;
  return false;
}

}  // namespace app
