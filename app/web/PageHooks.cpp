/*
 * Lets page scripts query the running game through JSON. Each function on Module.crosstown calls
 * an exported C function, which runs its lambda on the current world inside answer(); the result
 * is serialized into a malloc'd buffer that the script parses and frees. The world is looked up
 * anew on every call, so the hooks can be installed before one exists.
 */
#include "app/web/PageHooks.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/web/WebApp.h"
#include "app/render/UiLayout.h"
#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace app {

namespace {

using nlohmann::json;

// Hands JSON text to the page, which frees it.
char* toPage(const json& value) {
  // Invalid UTF-8 in a stored string or log line becomes a replacement character here; the default
  // handler would throw instead.
  const std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// The integer is tried first, then the string, and null means neither was found. BrowserStore tags
// its items by type, so a stored string "7" comes back as "7" and not as the number 7.
json storedValue(engine::ProgressStore& store, const std::string& key) {
  if (const auto number = store.findInt(key)) return *number;
  if (const auto text = store.findString(key)) return *text;
  return nullptr;
}

// Any failure comes back as {"error": why} rather than tearing through the page's script.
template <class F>
char* answer(F&& make) {
  // The text sent is the JSON literal null, which the script parses like any other answer, so it
  // needs no case of its own.
  if (!engine::World::hasCurrent()) return toPage(nullptr);
  try {
    return toPage(make(engine::World::current()));
  } catch (const std::exception& e) {
    return toPage(json{{"error", e.what()}});
  }
}

// Defines Module.crosstown over the exported read-outs below.
EM_JS(void, crosstown_hooks_install, (), {
  var call = function(name, types, args) {
    // ccall returns the buffer's address as a number; the text has to be parsed before _free
    // releases it.
    var text = ccall(name, "number", types, args);
    var value = JSON.parse(UTF8ToString(text));
    _free(text);
    return value;
  };
  Module.crosstown = {
    store: function(key) { return call("crosstown_hook_store", ["string"], [key]); },
    storeSet: function(key, value) {
      // Sending the value as JSON keeps its type: 5 travels as 5, while "5" keeps its quotes and
      // is stored as a string.
      return call("crosstown_hook_store_set", ["string", "string"], [key, JSON.stringify(value)]);
    },
    log: function(from) { return call("crosstown_hook_log", ["number"], [from | 0]); },
    ad: function() { return call("crosstown_hook_ad", [], []); },
    element: function(path) { return call("crosstown_hook_element", ["string"], [path]); }
  };
});

}  // namespace

extern "C" {

// KEEPALIVE keeps the linker from dropping a function that no C++ calls, and extern "C" keeps the
// plain name that ccall looks up.
EMSCRIPTEN_KEEPALIVE char* crosstown_hook_store(const char* key) {
  return answer([&](engine::World& world) { return storedValue(world.store(), key); });
}

EMSCRIPTEN_KEEPALIVE char* crosstown_hook_store_set(const char* key, const char* valueJson) {
  return answer([&](engine::World& world) {
    const json value = json::parse(valueJson);
    // 4 is stored as an integer; 4.5, true, null, arrays and objects end in the throw, which
    // answer() turns into an error object.
    if (value.is_number_integer())
      world.store().setInt(key, value.get<int>());
    else if (value.is_string())
      world.store().setString(key, value.get<std::string>());
    else
      throw std::invalid_argument("a stored value is an integer or a string");
    // Read back from the store, so the page sees what is now held and not an echo of its argument.
    return storedValue(world.store(), key);
  });
}

EMSCRIPTEN_KEEPALIVE char* crosstown_hook_log(int from) {
  return answer([&](engine::World& world) {
    // Starts as an array so that no matching lines gives [] and not null.
    json lines = json::array();
    const auto& all = world.log().lines();
    // A negative index is raised to 0 before the unsigned conversion, which would otherwise make
    // it huge. With three lines, 1 returns the last two and 5 returns none.
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < all.size(); ++i)
      lines.push_back({{"error", all[i].level == engine::LogLine::Level::Error}, {"text", all[i].text}});
    return lines;
  });
}

EMSCRIPTEN_KEEPALIVE char* crosstown_hook_ad() {
  return answer([&](engine::World& world) -> json {
    const auto ad = world.ads().current();
    if (!ad) return nullptr;
    return {{"kind", ad->kind}, {"id", ad->id}, {"countdown", ad->countdownSeconds}, {"rewarded", ad->rewarded}};
  });
}

EMSCRIPTEN_KEEPALIVE char* crosstown_hook_element(const char* path) {
  // The result type is spelled out because the lambda returns both nullptr and a json object. Text
  // appears only for an object with a label, and position and size only for one with a rect.
  return answer([&](engine::World& world) -> json {
    const engine::GameObject* object = world.findPath(path);
    if (!object) return nullptr;
    json out{{"shown", object->activeInHierarchy()}};
    if (const auto* label = object->getComponent<engine::TextLabel>()) out["text"] = label->text;
    if (const auto* rect = object->getComponent<engine::UIRect>()) {
      int width = 1, height = 1;
      double cssWidth = 1.0, cssHeight = 1.0;
      emscripten_get_canvas_element_size(WebApp::kCanvas, &width, &height);
      emscripten_get_element_css_size(WebApp::kCanvas, &cssWidth, &cssHeight);
      // The same layout that WebApp draws and tests taps with, so the reported place matches where
      // a press lands.
      const UiLayout layout = WebApp::canvasLayout();
      // Canvas pixels per CSS pixel on each axis: a buffer 1600 wide shown at 800 gives 2, so a
      // centre drawn at x 500 is reported as 250.
      const glm::vec2 perCss(static_cast<float>(width / cssWidth), static_cast<float>(height / cssHeight));
      glm::vec2 center = rect->center, size = rect->size;
      layout.place(*object, center, size);  // where it is drawn
      center /= perCss;
      size /= perCss;
      out["x"] = center.x;
      out["y"] = center.y;
      out["width"] = size.x;
      out["height"] = size.y;
    }
    return out;
  });
}

}  // extern "C"

void PageHooks::install() { crosstown_hooks_install(); }

}  // namespace app
