#pragma once
// Page: what the program says to and reads from the page around it (web/index.html) — the
// events that switch the page's panels, and the options in the page's address.

#include <string>

#include <glm/vec4.hpp>

namespace app {

class Page {
 public:
  /// Tells the page: "started" (the first frame is on screen: the loading panel goes), "ended"
  /// (the player quit: the page offers to play again), "failed" (the game cannot go on; `text`
  /// says why, also on the console) or "notice" (`text` is shown over the game until dismissed).
  static void tell(const std::string& kind, const std::string& text = "");
  /// The query parameter `name` of the page's address ("?seed=4"), or "" when absent.
  static std::string option(const std::string& name);
  /// The screen's safe insets (top, right, bottom, left) in CSS pixels: the edges a notch, rounded
  /// corners or a home bar cover (the page's env(safe-area-inset-*)); zero on most screens.
  static glm::vec4 safeInsets();
};

}  // namespace app
