#pragma once
// Screens of other shapes for the UI's layout tests: a size and safe insets in pixels, and how many
// pixels make a point (a CSS px or a window point).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/render/UiLayout.h"

namespace apptest {

struct ScreenShape {
  const char* name;
  float width, height;  ///< pixels
  glm::vec4 safe;       ///< insets: top, right, bottom, left, pixels
  float pixelsPerPoint;

  app::UiLayout layout() const { return app::UiLayout::fit(width, height, safe, pixelsPerPoint); }
  /// The safe area's top left and bottom right corners, pixels.
  glm::vec2 safeLow() const { return {safe.w, safe.x}; }
  glm::vec2 safeHigh() const { return {width - safe.y, height - safe.z}; }
};

}  // namespace apptest
