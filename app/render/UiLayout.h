#pragma once
// UiLayout: how the portrait reference layout of 720 x 1280 sits on a screen of any size — scaled
// uniformly to fit inside the screen's safe area (clear of a notch or a home bar) and centred. The
// 3D view fills the whole screen behind it (showing at least what the layout was made for, more
// where the screen is taller or wider), and the layout's full-screen panels (the start-up cover,
// the dialogs' backdrops, the run's tap area) stretch to the screen's edges, so no part of the
// screen is a dead bar: a tap beside the layout lands on the layout's nearest edge.

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UIRect.h"

namespace app {

/// Reference pixels to target pixels (both y down, origin top left) and back.
struct UiLayout {
  glm::vec2 offset{0.0f};  ///< target pixels from the target's top left to the layout's
  float scale = 1.0f;      ///< target pixels per reference pixel
  glm::vec2 size{engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight};  ///< layout in target pixels
  glm::vec2 screen{engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight};  ///< the whole target, pixels

  /// The layout fitted into a target of `width` x `height` pixels, inside the safe insets
  /// `safe` (top, right, bottom, left, in target pixels).
  static UiLayout fit(float width, float height, glm::vec4 safe = glm::vec4(0.0f)) {
    UiLayout l;
    l.screen = glm::vec2(width, height);
    const glm::vec2 room(std::max(1.0f, width - safe.y - safe.w), std::max(1.0f, height - safe.x - safe.z));
    l.scale = std::max(1e-4f, std::min(room.x / engine::UIRect::kReferenceWidth, room.y / engine::UIRect::kReferenceHeight));
    l.size = glm::vec2(engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight) * l.scale;
    l.offset = glm::vec2(safe.w, safe.x) + (room - l.size) * 0.5f;
    return l;
  }
  glm::vec2 toTarget(glm::vec2 reference) const { return offset + reference * scale; }
  glm::vec2 toReference(glm::vec2 target) const { return (target - offset) / scale; }
  /// True when a reference point lies on the layout (not beside it).
  static bool onLayout(glm::vec2 reference) {
    return reference.x >= 0.0f && reference.y >= 0.0f && reference.x <= engine::UIRect::kReferenceWidth &&
           reference.y <= engine::UIRect::kReferenceHeight;
  }
  /// The nearest point of the layout: where a tap beside it lands.
  static glm::vec2 clampToLayout(glm::vec2 reference) {
    return glm::clamp(reference, glm::vec2(0.0f),
                      glm::vec2(engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight));
  }
  /// True for a rectangle that covers the whole layout: drawn over the whole screen.
  static bool coversLayout(glm::vec2 center, glm::vec2 rectSize) {
    const glm::vec2 whole(engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight);
    return rectSize.x >= whole.x - 0.5f && rectSize.y >= whole.y - 0.5f &&
           std::abs(center.x - whole.x * 0.5f) < 0.5f && std::abs(center.y - whole.y * 0.5f) < 0.5f;
  }
};

}  // namespace app
