/*
 * Bridges C++ to the surrounding page through small JavaScript functions, each a synchronous call.
 * Events go out by kind and text to the page's optional Module.onGameEvent handler; query options
 * come back as malloc'd text, and the safe insets through a float array that the caller provides.
 */
#include "app/web/Page.h"

#include <emscripten.h>

#include <cstdlib>

namespace app {

namespace {

EM_JS(void, crosstown_page_tell, (const char* kind, const char* text), {
  var name = UTF8ToString(kind);
  var message = UTF8ToString(text);
  if (name === "failed") console.error("crosstown: " + message);
  if (name === "notice") console.warn("crosstown: " + message);
  if (typeof Module.onGameEvent === "function") Module.onGameEvent(name, message);
});

// malloc'd; freed by the caller.
EM_JS(char*, crosstown_page_option, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

// The page's #safe probe is laid out at env(safe-area-inset-*) from each edge of the viewport.
EM_JS(void, crosstown_page_safe_insets, (float* out), {
  var probe = document.getElementById("safe");
  var r = probe ? probe.getBoundingClientRect() : null;
  var insets = r ? [r.top, window.innerWidth - r.right, window.innerHeight - r.bottom, r.left] : [0, 0, 0, 0];
  for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = Math.max(0, insets[i] || 0);
});

}  // namespace

// The script writes top, right, bottom, left, each clamped to zero or more: a window 800 wide with
// the probe's right edge at 760 gives a right inset of 40. Without a probe all four are zero.
glm::vec4 Page::safeInsets() {
  float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  crosstown_page_safe_insets(insets);
  return {insets[0], insets[1], insets[2], insets[3]};
}

void Page::tell(const std::string& kind, const std::string& text) { crosstown_page_tell(kind.c_str(), text.c_str()); }

std::string Page::option(const std::string& name) {
  // An absent option still arrives as an allocated empty string, so there is always a buffer to
  // copy and then free.
  char* raw = crosstown_page_option(name.c_str());
  std::string value = raw;
  std::free(raw);
  return value;
}

}  // namespace app
