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

namespace app {

class UiRenderer;

/// Where the pointer is, for the buttons' looks.
struct PointerState {
  bool present = false;         ///< over the window
  glm::vec2 reference{0.0f};    ///< position in the reference layout
  bool down = false;            ///< a button or finger is held
};

class UiView {
 public:
  /// `warn` receives one line per problem worth telling once (an icon name nobody knows).
  UiView(UiRenderer& ui, std::function<void(const std::string&)> warn);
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
