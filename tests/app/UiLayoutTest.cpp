// UiLayout: the reference layout on screens of other shapes — what sits near an edge keeps to the
// screen's safe edge, groups move whole, full-width bars stretch, and a landscape screen keeps the
// smallest touch target at 44 points or more, and an element's landscape arrangement moves it with
// its parents on landscape screens only.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/render/UiLayout.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UIRect.h"

namespace {

// Builds small trees of rects in a real World, fits a UiLayout to a given screen, and compares
// where each rect lands with positions worked out by hand. Rects are written in the 720 x 1280
// reference layout with y pointing down, and a child's centre is given in that layout too, not
// relative to its parent. UiLayout::fit settles the scale and whether the landscape arrangement
// applies; place() then turns one object's rect into screen pixels, following its parents.
// Expected values are therefore a reference distance times the layout's scale, measured from a
// screen edge or centre.
struct UiWorld {
  engine::Registry registry;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  // Built from references to the three members above, so it stays last: it is then constructed
  // after them and destroyed before them.
  engine::World world{registry, store, outside, {CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 1}};

  engine::GameObject& rect(const std::string& name, glm::vec2 center, glm::vec2 size, engine::GameObject* parent) {
    engine::GameObject& o = world.createObject(name, parent);
    auto& r = o.addComponent<engine::UIRect>();
    r.center = center;
    r.size = size;
    return o;
  }
};

struct Placed {
  glm::vec2 center, size;
};

// Gives the layout copies of the rect's centre and size to change in place. The object keeps its
// reference values, so one tree can be placed on many screens in turn.
Placed place(const app::UiLayout& layout, const engine::GameObject& o) {
  const auto* r = o.getComponent<engine::UIRect>();
  Placed p{r->center, r->size};
  layout.place(o, p.center, p.size);
  return p;
}

TEST(UiLayout, EdgeElementsKeepToTheSafeEdgesAndGroupsMoveWhole) {
  UiWorld w;
  engine::GameObject& canvas = w.world.createObject("Canvas");
  // Canvas and HUD have no rect of their own, so the elements directly under HUD are placed each
  // by its own position, while Cash and Yes follow the rect above them.
  engine::GameObject& hud = w.world.createObject("HUD", &canvas);
  engine::GameObject& bar = w.rect("TopBar", {360, 70}, {720, 140}, &hud);
  engine::GameObject& cash = w.rect("Cash", {140, 70}, {240, 64}, &bar);
  engine::GameObject& pause = w.rect("Pause", {68, 212}, {96, 96}, &hud);
  engine::GameObject& dialog = w.rect("Panel", {360, 640}, {620, 930}, &hud);
  engine::GameObject& yes = w.rect("Yes", {360, 1040}, {300, 100}, &dialog);  // low in a centred dialog
  engine::GameObject& row = w.rect("Settings", {135, 1172}, {104, 104}, &hud);
  engine::GameObject& tapArea = w.rect("TapArea", {360, 640}, {720, 1280}, &hud);

  // A tall phone (390 x 844 points at 2 pixels a point) with a notch of 47 points and a home bar of 34.
  const glm::vec4 safe(94.0f, 0.0f, 68.0f, 0.0f);
  const app::UiLayout l = app::UiLayout::fit(780.0f, 1688.0f, safe, 2.0f);
  const float s = l.scale;
  // The width decides the scale here: 780 / 720 is about 1.083, which makes the 96 unit pause
  // button 104 pixels, or 52 points, already above 44.
  EXPECT_FLOAT_EQ(s, 780.0f / 720.0f);
  const Placed b = place(l, bar), c = place(l, cash), p = place(l, pause), d = place(l, dialog), y = place(l, yes),
               r = place(l, row), t = place(l, tapArea);
  EXPECT_NEAR(b.center.y - b.size.y * 0.5f, 94.0f, 0.01f) << "the top bar starts at the safe top";
  EXPECT_FLOAT_EQ(b.size.x, 780.0f);
  EXPECT_NEAR(c.center.y - b.center.y, 0.0f, 0.01f) << "a child moves with its bar";
  // The button's top is at 212 - 48 = 164 in the layout, so it lands 164 scaled units below the 94
  // pixel inset.
  EXPECT_NEAR(p.center.y - p.size.y * 0.5f, 94.0f + 164.0f * s, 0.01f) << "the pause button keeps its gap below the top";
  // The button's lower edge is at 1172 + 52 = 1224, which leaves 56 units to the layout's bottom
  // at 1280.
  EXPECT_NEAR(r.center.y + r.size.y * 0.5f, 1688.0f - 68.0f - (1280.0f - 1224.0f) * s, 0.01f)
      << "the bottom row keeps its gap above the safe bottom";
  // The centre is that of the safe area, 94 + 1526 / 2 = 857, not the screen's 844.
  EXPECT_NEAR(d.center.y, 94.0f + (1688.0f - 94.0f - 68.0f) * 0.5f, 0.01f) << "a dialog stays centred";
  // Yes lies 1040 - 640 = 400 units below the dialog's centre. Placed by its own position it could
  // be drawn to the bottom edge and leave the dialog.
  EXPECT_NEAR(y.center.y - d.center.y, 400.0f * s, 0.01f) << "its buttons move with it, even those low in it";
  EXPECT_FLOAT_EQ(t.size.y, 1688.0f) << "a full-screen panel reaches the screen's edges";
  // Unlike the dialog, a panel that spans the whole layout ignores the insets and centres on the
  // full 1688 pixels.
  EXPECT_FLOAT_EQ(t.center.y, 844.0f);
}

TEST(UiLayout, LandscapeKeepsTouchTargetsAt44PointsAndThePanelsOnTheScreen) {
  UiWorld w;
  engine::GameObject& canvas = w.world.createObject("Canvas");
  engine::GameObject& pause = w.rect("Pause", {68, 212}, {96, 96}, &canvas);
  engine::GameObject& quit = w.rect("Quit", {585, 1172}, {104, 104}, &canvas);
  engine::GameObject& play = w.rect("Play", {360, 640}, {420, 140}, &canvas);
  for (const float perPoint : {1.0f, 2.0f, 3.0f}) {
    const app::UiLayout l = app::UiLayout::fit(844.0f * perPoint, 390.0f * perPoint, glm::vec4(0.0f), perPoint);
    // Fitting the full 1280 units into 390 points would give a scale of about 0.30 and a 29 point
    // pause button. At 44 points the scale is at least 0.458 per point, so the layout is taller
    // than the screen and its groups have to move to stay on it.
    EXPECT_GE(96.0f * l.scale / perPoint, 44.0f) << perPoint << " pixels a point";
    const Placed p = place(l, pause), q = place(l, quit), m = place(l, play);
    EXPECT_NEAR(p.center.x - p.size.x * 0.5f, (68.0f - 48.0f) * l.scale, 0.01f) << "the pause button keeps to the left edge";
    EXPECT_GE(p.center.y - p.size.y * 0.5f, 0.0f) << "and is on the screen";
    // The right edge is at 585 + 52 = 637, so the gap to keep is 83 units.
    EXPECT_NEAR(q.center.x + q.size.x * 0.5f, 844.0f * perPoint - (720.0f - 637.0f) * l.scale, 0.01f)
        << "the quit button keeps to the right edge";
    EXPECT_LE(q.center.y + q.size.y * 0.5f, 390.0f * perPoint) << "and is on the screen";
    EXPECT_NEAR(m.center.x, 422.0f * perPoint, 0.01f);
    EXPECT_NEAR(m.center.y, 195.0f * perPoint, 0.01f);
  }
  // A portrait screen too narrow for 44 points keeps the layout's width on the screen instead.
  const app::UiLayout narrow = app::UiLayout::fit(320.0f, 640.0f, glm::vec4(0.0f), 1.0f);
  // 44 points would need a scale of 44 / 96, making the layout 330 wide on a 320 pixel screen.
  // Width wins, and the pause button would come out at about 42.7 points.
  EXPECT_FLOAT_EQ(narrow.scale, 320.0f / 720.0f);
}

TEST(UiLayout, LandscapeArrangementMovesWithTheParentsAndHoldsOnlyOnLandscapeScreens) {
  UiWorld w;
  engine::GameObject& canvas = w.world.createObject("Canvas");
  engine::GameObject& panel = w.rect("Panel", {360, 645}, {660, 950}, &canvas);
  // Only a size is given, so the panel grows about its own centre at (360, 645).
  panel.getComponent<engine::UIRect>()->landscapeSize = {1200, 620};
  engine::GameObject& card = w.rect("Day5", {200, 935}, {150, 310}, &panel);
  card.getComponent<engine::UIRect>()->landscapeShift = {320, -190};
  // Has no landscape values of its own: whatever moves it comes from the card.
  engine::GameObject& take = w.rect("Take", {200, 1029}, {136, 96}, &card);
  engine::GameObject& close = w.rect("Close", {622, 236}, {96, 96}, &panel);
  close.getComponent<engine::UIRect>()->landscapeShift = {270, 165};

  struct Screen {
    const char* name;
    glm::vec2 pixels;
    float perPoint;
    bool landscape;
  };
  // The flag is the answer expected of fit(). The square window marks the boundary: equal sides
  // still count as portrait.
  const Screen screens[] = {
      {"tall phone", {1170, 2532}, 3, false},    {"phone held sideways", {2532, 1170}, 3, true},
      {"small phone sideways", {1136, 640}, 2, true}, {"desktop window 1280x720", {1280, 720}, 1, true},
      {"square window", {1000, 1000}, 1, false}, {"the layout's own shape", {720, 1280}, 1, false},
  };
  for (const Screen& screen : screens) {
    const app::UiLayout l = app::UiLayout::fit(screen.pixels.x, screen.pixels.y, glm::vec4(0.0f), screen.perPoint);
    EXPECT_EQ(l.landscape, screen.landscape) << screen.name;
    const Placed p = place(l, panel), c = place(l, card), t = place(l, take), x = place(l, close);
    // where each would sit in the portrait arrangement: the layout's centre keeps to the screen's
    const glm::vec2 middle = l.screen * 0.5f, ref(360.0f, 640.0f);
    // Maps a reference point to pixels by its offset from the layout's centre. This holds because
    // the insets are zero here, so the safe area's centre is the screen's. On the tall phone Take
    // is at (-160, 389) from the centre; at a scale of 1.625 that is (325, 1898).
    const auto portrait = [&](glm::vec2 at) { return middle + (at - ref) * l.scale; };
    // In portrait the shifts and the landscape size must have no effect, so Take stays at its own
    // (200, 1029) and the panel keeps its height of 950.
    if (!screen.landscape) {
      EXPECT_NEAR(glm::distance(t.center, portrait({200, 1029})), 0.0f, 0.01f) << screen.name;
      EXPECT_NEAR(p.size.y, 950.0f * l.scale, 0.01f) << screen.name;
      continue;
    }
    EXPECT_NEAR(p.size.x, 1200.0f * l.scale, 0.01f) << screen.name << ": the panel takes its landscape size";
    EXPECT_NEAR(p.size.y, 620.0f * l.scale, 0.01f) << screen.name;
    EXPECT_NEAR(glm::distance(p.center, portrait({360, 645})), 0.0f, 0.01f) << screen.name << ": about the same centre";
    // (200, 935) shifted by (320, -190) gives (520, 745).
    EXPECT_NEAR(glm::distance(c.center, portrait({520, 745})), 0.0f, 0.01f) << screen.name << ": the card moves";
    // The card's shift carries over: 1029 - 190 = 839. Left at 1029 the button would fall below
    // the panel, whose landscape bottom is 645 + 310 = 955.
    EXPECT_NEAR(glm::distance(t.center, portrait({520, 839})), 0.0f, 0.01f) << screen.name << ": its button with it";
    EXPECT_NEAR(t.size.x, 136.0f * l.scale, 0.01f) << screen.name << ": a size not given stays";
    // (622, 236) plus (270, 165) is (892, 401), just inside the top right corner of the widened
    // panel, which reaches 960 across and starts at 335.
    EXPECT_NEAR(glm::distance(x.center, portrait({892, 401})), 0.0f, 0.01f) << screen.name;
  }
}

}  // namespace
