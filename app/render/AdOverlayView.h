#pragma once
// AdOverlayView: the simulated full-screen ad as the player sees it in the window — a card with
// the ad's kind and placement, a countdown, and a close button in the top right corner. Closing
// before the countdown ends counts as not watched to the end (a rewarded ad then pays nothing).

#include <glm/vec2.hpp>

#include "app/render/UiLayout.h"
#include "engine/ads/AdOverlay.h"

namespace app {

class UiRenderer;

class AdOverlayView {
 public:
  /// Draws `ad`, on screen for `shownFor` seconds, over a `width` x `height` target.
  static void draw(UiRenderer& ui, const engine::AdOverlay& ad, double shownFor, const UiLayout& layout, int width,
                   int height);
  /// True when a press at `reference` (layout coordinates) hits the close button.
  static bool hitsClose(glm::vec2 reference);
};

}  // namespace app
