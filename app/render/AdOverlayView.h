#pragma once
// AdOverlayView: the simulated full-screen ad as the player sees it in the window — a card with
// the ad's kind and placement, a countdown, and a close button in the safe top-right corner. Closing
// before the countdown ends counts as not watched to the end (a rewarded ad then pays nothing).

#include <glm/vec2.hpp>

#include "app/render/UiLayout.h"
#include "engine/ads/AdOverlay.h"

namespace app {

class UiRenderer;

class AdOverlayView {
 public:
  /// The close button's disc, target pixels.
  struct Close {
    glm::vec2 center;
    float radius;
  };
  /// Reference px from the layout's top-right corner to the close button's centre.
  static constexpr glm::vec2 kCloseInset{72.0f, 84.0f};

  /// Where the close button is drawn and tapped: in the screen's safe top-right corner (as the
  /// layout's corner elements keep to it), as wide as the layout's smallest touch target, so it is
  /// 44.5 points or more wherever the layout keeps its targets at that size.
  static Close closeButton(const UiLayout& layout) {
    const glm::vec2 corner(engine::UIRect::kReferenceWidth - kCloseInset.x, kCloseInset.y);
    return {layout.toTarget(corner) + layout.shiftFor({1.0f, -1.0f}), UiLayout::kSmallestTarget * 0.5f * layout.scale};
  }
  /// Draws `ad`, on screen for `shownFor` seconds, over a `width` x `height` target.
  static void draw(UiRenderer& ui, const engine::AdOverlay& ad, double shownFor, const UiLayout& layout, int width,
                   int height);
  /// True when a press at `target` (target pixels) hits the close button placed by `layout`; a
  /// little beyond its rim counts too, as a thumb lands.
  static bool hitsClose(glm::vec2 target, const UiLayout& layout) {
    const Close c = closeButton(layout);
    const glm::vec2 d = target - c.center;
    return d.x * d.x + d.y * d.y <= c.radius * c.radius * 1.3f;
  }
};

}  // namespace app
