#include "app/render/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/IconPainter.h"
#include "app/render/UiRenderer.h"

namespace app {

namespace {

std::string kindTitle(const std::string& kind) {
  if (kind == "RewardedVideo") return "Rewarded video";
  if (kind == "RewardedAd") return "Rewarded ad";
  if (kind == "InterstitialAd" || kind == "SecondaryInterstitial") return "Advertisement";
  return kind.empty() ? "Advertisement" : kind;
}

}  // namespace

void AdOverlayView::draw(UiRenderer& ui, const engine::AdOverlay& ad, double shownFor, const UiLayout& layout,
                         int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The card has nothing to tap, so it is fitted to the screen whole (the layout itself may
  // overflow a landscape screen to keep its buttons at 44 points).
  const UiLayout card = UiLayout::fit(w, h);
  const float s = card.scale;
  auto at = [&](float x, float y) { return card.toTarget({x, y}); };
  ui.rect({w * 0.5f, h * 0.5f}, {w, h}, {0.07f, 0.08f, 0.12f, 1.0f});

  // The "advert": a bright card with a bus on it.
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(shownFor * 3.0));
  ui.rect(at(360, 620), glm::vec2(600, 700) * s, {0.16f + 0.04f * pulse, 0.45f, 0.85f, 1.0f}, 36 * s);
  ui.rect(at(360, 470), glm::vec2(420, 300) * s, {1.0f, 0.8f, 0.2f, 1.0f}, 150 * s);
  IconPainter::draw(ui, "bus", at(360, 470), 260 * s, {0.85f, 0.2f, 0.15f, 1.0f});
  ui.text(kindTitle(ad.kind), at(60, 680), glm::vec2(600, 80) * s, 54 * s, true, {1, 1, 1, 1}, TextAlign::Center);
  ui.text(ad.id, at(60, 760), glm::vec2(600, 50) * s, 26 * s, false, {0.85f, 0.9f, 1.0f, 1.0f}, TextAlign::Center);

  const double left = std::max(0.0, ad.countdownSeconds - shownFor);
  std::string status;
  if (left > 0.0) {
    const int secs = static_cast<int>(std::ceil(left));
    status = ad.rewarded ? "Reward in " + std::to_string(secs) + " s" : "Ad ends in " + std::to_string(secs) + " s";
  } else {
    status = ad.rewarded ? "Reward earned - close the ad" : "Close the ad to go on";
  }
  ui.text(status, at(60, 860), glm::vec2(600, 60) * s, 32 * s, true, {1.0f, 0.92f, 0.55f, 1.0f}, TextAlign::Center);

  // The close button with the countdown running round it, in the screen's safe top-right corner.
  const Close close = closeButton(layout);
  ui.disc(close.center, close.radius, {0.0f, 0.0f, 0.0f, 0.55f});
  const float done = ad.countdownSeconds > 0.0 ? static_cast<float>(std::min(1.0, shownFor / ad.countdownSeconds)) : 1.0f;
  ui.ring(close.center, close.radius, 0.86f, {1.0f, 0.85f, 0.3f, 1.0f}, done);
  IconPainter::draw(ui, "close", close.center, close.radius * 0.92f, {1, 1, 1, left > 0.0 && ad.rewarded ? 0.6f : 1.0f});
}

}  // namespace app
