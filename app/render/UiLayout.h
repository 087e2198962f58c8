#pragma once
// UiLayout: how the portrait reference layout of 720 x 1280 sits in a target of any size — scaled
// uniformly to fit and centred, with bars on the sides or above and below (letterboxing). The 3D
// view fills the same rectangle, so what the player sees is the layout the scene was made for.

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/ui/UIRect.h"

namespace app {

/// Reference pixels to target pixels (both y down, origin top left) and back.
struct UiLayout {
  glm::vec2 offset{0.0f};  ///< target pixels from the target's top left to the layout's
  float scale = 1.0f;      ///< target pixels per reference pixel
  glm::vec2 size{engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight};  ///< layout in target pixels

  /// The layout fitted into a target of `width` x `height` pixels.
  static UiLayout fit(float width, float height) {
    UiLayout l;
    l.scale = std::max(1e-4f, std::min(width / engine::UIRect::kReferenceWidth, height / engine::UIRect::kReferenceHeight));
    l.size = glm::vec2(engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight) * l.scale;
    l.offset = (glm::vec2(width, height) - l.size) * 0.5f;
    return l;
  }
  glm::vec2 toTarget(glm::vec2 reference) const { return offset + reference * scale; }
  glm::vec2 toReference(glm::vec2 target) const { return (target - offset) / scale; }
  /// True when a reference point lies on the layout (not on a bar).
  static bool onLayout(glm::vec2 reference) {
    return reference.x >= 0.0f && reference.y >= 0.0f && reference.x <= engine::UIRect::kReferenceWidth &&
           reference.y <= engine::UIRect::kReferenceHeight;
  }
};

}  // namespace app
