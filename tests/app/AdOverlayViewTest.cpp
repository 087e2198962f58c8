// AdOverlayView's close button: drawn and tapped at one place, the screen's safe top-right corner,
// on an upright screen, a tall phone with a notch and screens held sideways, and never under 44
// points.

#include <gtest/gtest.h>

#include <cmath>

#include "app/render/AdOverlayView.h"
#include "app/render/UiLayout.h"
#include "tests/app/ScreenShape.h"

namespace {

using Screen = apptest::ScreenShape;

TEST(AdOverlayView, TheCloseButtonKeepsToTheSafeTopRightCornerAndIsTappedWhereItIsDrawn) {
  const Screen screens[] = {
      {"portrait 720 x 1280", 720.0f, 1280.0f, glm::vec4(0.0f), 1.0f},
      {"tall phone 780 x 1688 with a notch", 780.0f, 1688.0f, glm::vec4(94.0f, 0.0f, 68.0f, 0.0f), 2.0f},
      {"landscape window 1280 x 720", 1280.0f, 720.0f, glm::vec4(0.0f), 1.0f},
      {"phone sideways 2532 x 1170, notch at the right", 2532.0f, 1170.0f, glm::vec4(0.0f, 141.0f, 63.0f, 141.0f), 3.0f},
      {"phone sideways 844 x 390 at 1 pixel a point", 844.0f, 390.0f, glm::vec4(0.0f), 1.0f},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    const app::UiLayout layout = s.layout();
    const app::AdOverlayView::Close c = app::AdOverlayView::closeButton(layout);
    const float top = s.safe.x, right = s.width - s.safe.y;

    EXPECT_GE(2.0f * c.radius, 44.0f * s.pixelsPerPoint) << "the button is at least 44 points across";
    EXPECT_GE(c.center.y - c.radius, top) << "below the safe top";
    EXPECT_LE(c.center.x + c.radius, right) << "left of the safe right edge";
    EXPECT_GE(c.center.x - c.radius, s.safe.w);
    EXPECT_LE(c.center.y + c.radius, s.height - s.safe.z);
    // Near the corner: within about a button's width of both safe edges.
    EXPECT_LE(right - (c.center.x + c.radius), 2.0f * c.radius);
    EXPECT_LE((c.center.y - c.radius) - top, 2.0f * c.radius);

    EXPECT_TRUE(app::AdOverlayView::hitsClose(c.center, layout));
    EXPECT_TRUE(app::AdOverlayView::hitsClose(c.center + glm::vec2(-c.radius, c.radius) * 0.7f, layout))
        << "a tap on the disc towards its lower left";
    EXPECT_FALSE(app::AdOverlayView::hitsClose(c.center - glm::vec2(c.radius * 1.5f, 0.0f), layout))
        << "a tap a half button beyond its rim";
  }
}

TEST(AdOverlayView, OnAWideScreenTheCloseButtonLeavesTheLayoutsOwnCorner) {
  for (const float perPoint : {1.0f, 3.0f}) {
    const app::UiLayout layout = app::UiLayout::fit(1280.0f * perPoint, 720.0f * perPoint, glm::vec4(0.0f), perPoint);
    const glm::vec2 old = layout.toTarget({648.0f, 84.0f});  // the layout's corner, near the screen's top middle
    const app::AdOverlayView::Close c = app::AdOverlayView::closeButton(layout);
    EXPECT_FALSE(app::AdOverlayView::hitsClose(old, layout)) << perPoint << " pixels a point";
    EXPECT_GT(c.center.x - old.x, 0.25f * layout.screen.x) << "the button moved to the screen's right";
  }
}

}  // namespace
