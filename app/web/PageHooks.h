#pragma once
// PageHooks: a few read-outs of the running game for the page's scripts — the browser test and
// anyone looking in from the browser's console — as `Module.crosstown`:
//   store(key)            the stored value: a number, a string, or null when absent
//   storeSet(key, value)  stores a number (as an integer) or a string, as the game would
//   log(from)             the log lines from index `from` on: [{error: bool, text}]
//   ad()                  the full-screen ad on screen ({kind, id, countdown, rewarded}) or null
//   element(path)         a UI element by scene path ("/Canvas/MainMenuButtons/Play"): whether it
//                         is shown, its text, and its centre and size in CSS pixels of the canvas
// They read the current world; before there is one they answer null.

namespace app {

class PageHooks {
 public:
  /// Defines `Module.crosstown` on the page.
  static void install();
};

}  // namespace app
