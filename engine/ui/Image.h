#pragma once
// Image: a flat or rounded panel of colour behind UI elements; `icon` names a symbol the app draws
// from primitives on top of it ("play", "pause", "gear", "diamond", "coin", "chest", ...).

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A coloured panel in the UI layout.
class Image : public Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float cornerRadius = 0.0f;  ///< reference pixels
  std::string icon;           ///< optional symbol drawn over the panel
  glm::vec4 iconColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
