#pragma once
// UiLayout: how the portrait reference layout of 720 x 1280 sits on a screen of any size — scaled
// uniformly to fit inside the screen's safe area (clear of a notch or a home bar) and centred, but
// never so small that the smallest touch target (96 reference px) falls under 44.5 points; on a
// landscape screen the layout then overflows upwards and downwards. The 3D view fills the whole
// screen behind it. What sits near an edge of the layout keeps to that safe edge of the screen (the
// run's HUD and corner buttons to the top, the menu's bottom row to the bottom, left and right
// likewise), what sits in the middle band stays with the layout's centre, the layout's full-screen
// panels (the start-up cover, the dialogs' backdrops, the run's tap area) stretch to the screen's
// edges and its full-width bars across the screen's width. Drawing and tapping use the same
// placement, so a tap lands where a thing is drawn. On a landscape screen the dialogs too tall for a
// phone held sideways switch to their landscape arrangement (wider, in columns or one row), which
// their rects carry.

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace app {

/// Reference pixels to target pixels (both y down, origin top left) and back.
struct UiLayout {
  glm::vec2 offset{0.0f};  ///< target pixels from the target's top left to the layout's
  float scale = 1.0f;      ///< target pixels per reference pixel
  glm::vec2 size{engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight};  ///< layout in target pixels
  glm::vec2 screen{engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight};  ///< the whole target, pixels
  /// Target pixels that what keeps to an edge moves by, from the layout's place to the screen's
  /// safe edge: top, right, bottom, left (negative up or left).
  glm::vec4 edges{0.0f};
  /// A landscape screen: wider than tall, with room for the widest landscape arrangement across.
  /// Elements with a landscape arrangement use it.
  bool landscape = false;

  /// Smallest touch target of the layout (reference px) and the points it is kept at or above.
  static constexpr float kSmallestTarget = 96.0f;
  static constexpr float kTargetPoints = 44.5f;
  /// The widest landscape arrangement of a dialog (reference px): the daily chest's row of days.
  static constexpr float kLandscapeWidth = 1200.0f;

  /// The layout fitted into a target of `width` x `height` pixels, inside the safe insets
  /// `safe` (top, right, bottom, left, in target pixels). With `pixelsPerPoint` (target pixels
  /// per CSS px or window point) given, the scale keeps the smallest touch target at
  /// `kTargetPoints` or more as long as the layout's width still fits.
  static UiLayout fit(float width, float height, glm::vec4 safe = glm::vec4(0.0f), float pixelsPerPoint = 0.0f) {
    UiLayout l;
    l.screen = glm::vec2(width, height);
    const glm::vec2 room(std::max(1.0f, width - safe.y - safe.w), std::max(1.0f, height - safe.x - safe.z));
    const float byWidth = room.x / engine::UIRect::kReferenceWidth;
    l.scale = std::max(1e-4f, std::min(byWidth, room.y / engine::UIRect::kReferenceHeight));
    if (pixelsPerPoint > 0.0f) l.scale = std::max(l.scale, std::min(byWidth, kTargetPoints * pixelsPerPoint / kSmallestTarget));
    l.size = glm::vec2(engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight) * l.scale;
    l.offset = glm::vec2(safe.w, safe.x) + (room - l.size) * 0.5f;
    l.edges = glm::vec4(safe.x - l.offset.y, (width - safe.y) - (l.offset.x + l.size.x),
                        (height - safe.z) - (l.offset.y + l.size.y), safe.w - l.offset.x);
    l.landscape = room.x > room.y && room.x >= kLandscapeWidth * l.scale;
    return l;
  }
  glm::vec2 toTarget(glm::vec2 reference) const { return offset + reference * scale; }
  glm::vec2 toReference(glm::vec2 target) const { return (target - offset) / scale; }

  /// Which edges a UI element keeps to, per axis: -1 the left / top, +1 the right / bottom, 0 the
  /// layout's centre. Decided by the outermost element of its group (its chain of ancestors with
  /// rects that are not full-width or full-height): centre in the first 35 % of the layout, the
  /// last 35 % or between. Children keep to their group's edges, so a row or a dialog moves whole.
  static glm::vec2 anchorOf(const engine::GameObject& object) {
    const engine::GameObject* top = &object;
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) {
      const auto* r = p->getComponent<engine::UIRect>();
      if (!r) break;
      const glm::bvec2 span = spans(r->center, r->size);
      if (span.x || span.y) break;
      top = p;
    }
    const auto* r = top->getComponent<engine::UIRect>();
    if (!r) return glm::vec2(0.0f);
    const auto band = [](float v, float whole) { return v < whole * 0.35f ? -1.0f : v > whole * 0.65f ? 1.0f : 0.0f; };
    return {band(r->center.x, engine::UIRect::kReferenceWidth), band(r->center.y, engine::UIRect::kReferenceHeight)};
  }
  /// Target pixels an element with that anchor moves by.
  glm::vec2 shiftFor(glm::vec2 anchor) const {
    return {anchor.x < 0.0f ? edges.w : anchor.x > 0.0f ? edges.y : 0.0f,
            anchor.y < 0.0f ? edges.x : anchor.y > 0.0f ? edges.z : 0.0f};
  }
  /// Where a rect of `object` (reference centre and size) is drawn: centre and size, target pixels.
  void place(const engine::GameObject& object, glm::vec2& center, glm::vec2& rectSize) const {
    const glm::bvec2 span = spans(center, rectSize);
    glm::vec2 c = toTarget(center) + shiftFor(anchorOf(object));
    glm::vec2 s = rectSize * scale;
    if (landscape) {
      glm::vec2 moved(0.0f);
      for (const engine::GameObject* o = &object; o; o = o->parent())
        if (const auto* r = o->getComponent<engine::UIRect>()) moved += r->landscapeShift;
      c += moved * scale;
      // the landscape size as a ratio, so an animator's pulse on the rect still shows
      const auto* own = object.getComponent<engine::UIRect>();
      if (own && own->landscapeSize.x > 0.0f && own->landscapeSize.y > 0.0f && own->size.x > 0.0f && own->size.y > 0.0f)
        s *= own->landscapeSize / own->size;
    }
    if (span.x) c.x = screen.x * 0.5f, s.x = screen.x;
    if (span.y) c.y = screen.y * 0.5f, s.y = screen.y;
    center = c;
    rectSize = s;
  }
  /// Whether a rect spans the layout's whole width / height (centred): stretched to the screen's.
  static glm::bvec2 spans(glm::vec2 center, glm::vec2 rectSize) {
    const glm::vec2 whole(engine::UIRect::kReferenceWidth, engine::UIRect::kReferenceHeight);
    return {rectSize.x >= whole.x - 0.5f && std::abs(center.x - whole.x * 0.5f) < 0.5f,
            rectSize.y >= whole.y - 0.5f && std::abs(center.y - whole.y * 0.5f) < 0.5f};
  }
};

}  // namespace app
