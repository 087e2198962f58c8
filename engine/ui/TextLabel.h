#pragma once
// TextLabel: a line of UI text. The game writes `text`; the app draws it.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Text in the UI layout; `align` is "left", "center" or "right" within the element's rect.
class TextLabel : public Component {
 public:
  std::string text;
  float fontSize = 40.0f;  ///< reference pixels
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string align = "center";
  bool bold = false;
};

}  // namespace engine
