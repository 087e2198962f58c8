#pragma once
// UiView: draws the scene's UI elements — panels with their icons, filled bars and rings, text
// labels — laid out from the reference layout into the target, with the buttons' hover and
// pressed looks.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/FrameContents.h"
#include "app/render/UiLayout.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace app {

class UiRenderer;

/// Where the pointer is, for the buttons' looks.
struct PointerState {
  bool present = false;         ///< over the window
  glm::vec2 target{0.0f};       ///< position in the target, pixels
  bool down = false;            ///< a button or finger is held
};

class UiView {
 public:
  /// `warn` receives one line per problem worth telling once (an icon name nobody knows).
  UiView(UiRenderer& ui, std::function<void(const std::string&)> warn);
  /// The button a tap at `target` (target pixels) presses: the topmost interactable one whose
  /// rect, placed as it is drawn, covers that point; null if none. Walks the world as it is now.
  static engine::Button* buttonAt(const engine::World& world, const UiLayout& layout, glm::vec2 target);
  /// True when the element's rect, placed as it is drawn, covers `target` (target pixels).
  static bool covers(const engine::GameObject& object, const engine::UIRect& rect, const UiLayout& layout, glm::vec2 target);
  /// Draws the elements in order (later on top); `now` is real time in seconds.
  void draw(const std::vector<UiElement>& elements, const UiLayout& layout, const PointerState& pointer, double now);

 private:
  struct PressSeen {
    unsigned count = 0;
    double at = -1.0;
  };
  UiRenderer& ui_;
  std::function<void(const std::string&)> warn_;
  std::unordered_map<std::uint64_t, PressSeen> presses_;
  std::set<std::string> unknownIcons_;
};

}  // namespace app
