#pragma once
// UIRect: where a UI element sits in the portrait reference layout of 720 x 1280 (x to the right,
// y downwards, in reference pixels). The app scales the layout to the window. A dialog too tall for
// a phone held sideways can carry a landscape arrangement of its own: each element says how far it
// moves (with its children) and what size it takes on a landscape screen.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Rectangle of a UI element, by centre and size in reference pixels.
class UIRect : public Component {
 public:
  static constexpr float kReferenceWidth = 720.0f;
  static constexpr float kReferenceHeight = 1280.0f;

  glm::vec2 center{360.0f, 640.0f};
  glm::vec2 size{100.0f, 100.0f};
  /// On a landscape screen: reference pixels this element moves by, added to what its ancestors
  /// move, so a card moves with everything on it. Zero: it stays where the portrait layout has it.
  glm::vec2 landscapeShift{0.0f, 0.0f};
  /// On a landscape screen: its size in reference pixels instead of `size`. Zero: `size` holds.
  glm::vec2 landscapeSize{0.0f, 0.0f};

  bool contains(glm::vec2 p) const {
    return p.x >= center.x - size.x * 0.5f && p.x <= center.x + size.x * 0.5f && p.y >= center.y - size.y * 0.5f &&
           p.y <= center.y + size.y * 0.5f;
  }
};

}  // namespace engine
