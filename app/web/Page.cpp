/*
 * Passes text between the program and the page's JavaScript: events go out to Module.onGameEvent,
 * if the page defines it, and options come in from the address's query string.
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

}  // namespace

void Page::tell(const std::string& kind, const std::string& text) { crosstown_page_tell(kind.c_str(), text.c_str()); }

std::string Page::option(const std::string& name) {
  char* raw = crosstown_page_option(name.c_str());
  // Copied before the buffer is freed. The JavaScript side turns an absent parameter into "", so
  // there is a string to copy then too.
  std::string value = raw;
  std::free(raw);
  return value;
}

}  // namespace app
