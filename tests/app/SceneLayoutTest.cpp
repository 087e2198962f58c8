// The game scene's UI fitted to screens of other shapes: what belongs together stays together —
// an icon on its chip stays on it, a word beside its bar stays beside it — on a tall notched phone
// and on wide screens, where the groups near the sides keep to the screen's edges; and every dialog
// and every screen's buttons, in their landscape arrangement where they have one, stay inside the
// safe area, apart, and at 44 points or more.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/render/UiLayout.h"
#include "tests/app/ScreenShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "tests/support/GameWorld.h"

namespace {

using Screen = apptest::ScreenShape;

// Portrait as laid out, a tall phone with a notch and a home bar, a landscape window, a phone held
// sideways with its notch at the left, and two lower phones held sideways (360 and 320 points).
const Screen kScreens[] = {
    {"portrait 720 x 1280", 720.0f, 1280.0f, glm::vec4(0.0f), 1.0f},
    {"tall phone 780 x 1688", 780.0f, 1688.0f, glm::vec4(94.0f, 0.0f, 68.0f, 0.0f), 2.0f},
    {"landscape window 1280 x 720", 1280.0f, 720.0f, glm::vec4(0.0f), 1.0f},
    {"phone sideways 2532 x 1170", 2532.0f, 1170.0f, glm::vec4(0.0f, 0.0f, 63.0f, 141.0f), 3.0f},
    {"phone sideways 1600 x 720", 1600.0f, 720.0f, glm::vec4(0.0f), 2.0f},
    {"small phone sideways 1136 x 640", 1136.0f, 640.0f, glm::vec4(0.0f), 2.0f},
};

struct Box {
  glm::vec2 lo, hi;
  bool inside(const Box& outer, float slack) const {
    return lo.x >= outer.lo.x - slack && lo.y >= outer.lo.y - slack && hi.x <= outer.hi.x + slack &&
           hi.y <= outer.hi.y + slack;
  }
};

Box referenceBox(const engine::GameObject& o) {
  const auto* r = o.getComponent<engine::UIRect>();
  return {r->center - r->size * 0.5f, r->center + r->size * 0.5f};
}

Box placedBox(const app::UiLayout& layout, const engine::GameObject& o) {
  const auto* r = o.getComponent<engine::UIRect>();
  glm::vec2 c = r->center, s = r->size;
  layout.place(o, c, s);
  return {c - s * 0.5f, c + s * 0.5f};
}


// The game scene as loaded, before anything runs.
class SceneLayout : public ::testing::Test {
 protected:
  testkit::GameWorld game{engine::WorldConfig{CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 1}};
  void SetUp() override { game.world->loadScene(1); }

  std::vector<const engine::GameObject*> uiObjects() const {
    std::vector<const engine::GameObject*> out;
    std::vector<const engine::GameObject*> todo(game.world->roots().begin(), game.world->roots().end());
    while (!todo.empty()) {
      const engine::GameObject* o = todo.back();
      todo.pop_back();
      if (o->getComponent<engine::UIRect>()) out.push_back(o);
      todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
    return out;
  }
};

// The nearest ancestor without a rect: the screen, dialog or state an element belongs to.
const engine::GameObject* ownerOf(const engine::GameObject& o) {
  const engine::GameObject* p = o.parent();
  while (p && p->getComponent<engine::UIRect>()) p = p->parent();
  return p;
}

TEST_F(SceneLayout, WhatLiesOnAnotherElementStaysOnItOnEveryScreen) {
  const std::vector<const engine::GameObject*> all = uiObjects();
  ASSERT_GT(all.size(), 100u) << "the game scene's UI is loaded";
  for (const Screen& screen : kScreens) {
    const app::UiLayout layout = screen.layout();
    std::vector<std::string> strays;
    for (const engine::GameObject* outer : all) {
      const auto* r = outer->getComponent<engine::UIRect>();
      const glm::bvec2 span = app::UiLayout::spans(r->center, r->size);
      if (span.x || span.y) continue;  // bars and backdrops stretch to the screen: nothing keeps "on" them
      const Box outerRef = referenceBox(*outer), outerPlaced = placedBox(layout, *outer);
      for (const engine::GameObject* inner : all) {
        if (inner == outer || ownerOf(*inner) != ownerOf(*outer)) continue;
        if (!referenceBox(*inner).inside(outerRef, 0.0f)) continue;
        if (!placedBox(layout, *inner).inside(outerPlaced, 0.5f))
          strays.push_back(inner->path() + " leaves " + outer->path());
      }
    }
    EXPECT_TRUE(strays.empty()) << screen.name << ":\n" << testing::PrintToString(strays);
  }
}

TEST_F(SceneLayout, EachBusCaptionKeepsItsSpeedWordBesideItsBar) {
  const auto& buses = game.object("/CarSelectionScene/Display").children();
  ASSERT_FALSE(buses.empty());
  for (const engine::GameObject* bus : buses) {
    const engine::GameObject& word = game.object(bus->path() + "/Caption/SpeedCaption");
    const engine::GameObject& bar = game.object(bus->path() + "/Caption/Speed");
    const engine::GameObject& name = game.object(bus->path() + "/Caption/Name");
    const float gap = referenceBox(bar).lo.x - referenceBox(word).hi.x;
    ASSERT_GE(gap, 0.0f) << bus->name() << ": the word lies left of its bar";
    for (const Screen& screen : kScreens) {
      const app::UiLayout layout = screen.layout();
      const Box w = placedBox(layout, word), b = placedBox(layout, bar), n = placedBox(layout, name);
      EXPECT_NEAR(b.lo.x - w.hi.x, gap * layout.scale, 0.01f) << bus->name() << " on the " << screen.name;
      EXPECT_NEAR((w.lo.y + w.hi.y) * 0.5f, (b.lo.y + b.hi.y) * 0.5f, 0.01f) << bus->name() << " on the " << screen.name;
      EXPECT_NEAR((n.lo.x + n.hi.x) * 0.5f, layout.offset.x + layout.size.x * 0.5f, 0.01f)
          << bus->name() << ": the caption stays centred over the bus on the " << screen.name;
    }
  }
}

TEST_F(SceneLayout, TheMenusRowOfRoundButtonsStaysOneEvenRowAtTheSafeBottom) {
  const char* const names[] = {"Settings", "Rate", "MoreApps", "Quit"};
  for (const Screen& screen : kScreens) {
    const app::UiLayout layout = screen.layout();
    std::vector<Box> row;
    for (const char* name : names)
      row.push_back(placedBox(layout, game.object(std::string("/Canvas/MainMenuButtons/RoundButtons/") + name)));
    const float safeBottom = screen.height - screen.safe.z;
    const float safeMiddle = screen.safe.w + (screen.width - screen.safe.y - screen.safe.w) * 0.5f;
    for (std::size_t k = 0; k < row.size(); ++k) {
      EXPECT_NEAR(row[k].hi.y, safeBottom - 56.0f * layout.scale, 0.01f) << names[k] << " on the " << screen.name;
      if (k > 0) {
        EXPECT_NEAR(row[k].lo.x - row[k - 1].lo.x, 150.0f * layout.scale, 0.01f) << names[k] << " on the " << screen.name;
      }
    }
    EXPECT_NEAR((row.front().lo.x + row.back().hi.x) * 0.5f, safeMiddle, 0.01f) << "the row is centred on the " << screen.name;
  }
}

// Every dialog of the game scene, every element on it shown or not, lies inside the screen's safe
// area, and every button on it is at least 44 points both ways: on tall phones, on phones held
// sideways (with the notch at a side), and in desktop windows.
TEST_F(SceneLayout, EveryDialogFitsTheScreenWithTargetsOf44Points) {
  // A dialog: a full-screen backdrop and a panel beside it.
  std::vector<const engine::GameObject*> dialogs;
  std::function<void(const engine::GameObject&)> find = [&](const engine::GameObject& o) {
    bool backdrop = false, panel = false;
    for (const engine::GameObject* child : o.children()) {
      if (const auto* r = child->getComponent<engine::UIRect>()) {
        const glm::bvec2 span = app::UiLayout::spans(r->center, r->size);
        backdrop = backdrop || (span.x && span.y);
        panel = panel || child->name() == "Panel";
      }
      find(*child);
    }
    if (backdrop && panel) dialogs.push_back(&o);
  };
  for (const engine::GameObject* root : game.world->roots()) find(*root);
  std::set<std::string> names;
  for (const engine::GameObject* d : dialogs) names.insert(d->name());
  for (const char* tall : {"ChestDialog", "FailDialog", "ReviveDialog", "SettingDialog", "PauseDialog"})
    EXPECT_TRUE(names.count(tall)) << tall << " is found as a dialog";

  for (const Screen& screen : kScreens) {
    const float k = screen.pixelsPerPoint;
    const app::UiLayout l = screen.layout();
    const glm::vec2 low = screen.safeLow(), high = screen.safeHigh();
    for (const engine::GameObject* dialog : dialogs) {
      const engine::GameObject* panel = nullptr;
      for (const engine::GameObject* child : dialog->children())
        if (child->name() == "Panel") panel = child;
      std::function<void(const engine::GameObject&)> check = [&](const engine::GameObject& o) {
        if (o.getComponent<engine::UIRect>()) {
          const Box p = placedBox(l, o);
          const glm::vec2 from = p.lo, to = p.hi, size = p.hi - p.lo;
          EXPECT_TRUE(from.x >= low.x - 0.5f && from.y >= low.y - 0.5f && to.x <= high.x + 0.5f && to.y <= high.y + 0.5f)
              << screen.name << ": " << dialog->name() << "/.../" << o.name() << " runs off the safe area: ("
              << from.x / k << ", " << from.y / k << ") to (" << to.x / k << ", " << to.y / k << ") points";
          if (o.getComponent<engine::Button>()) {
            EXPECT_TRUE(size.x >= 44.0f * k && size.y >= 44.0f * k)
                << screen.name << ": " << dialog->name() << "/.../" << o.name() << " is " << size.x / k << " x "
                << size.y / k << " points";
          }
        }
        for (const engine::GameObject* child : o.children()) check(*child);
      };
      ASSERT_NE(panel, nullptr);
      check(*panel);
    }
  }
}

// The menu's, the garage's and the run's own buttons (those outside their dialogs): on every screen
// inside the safe area, at least 44 points, and none covering another or one of the screen's own
// panels, such as the menu's title (a button that takes another's place while it is hidden, as Buy
// and Select do, shares its rect exactly).
TEST_F(SceneLayout, EveryScreensButtonsStayOnTheScreenApartAndAt44Points) {  for (const char* screenRoot : {"/Canvas/MainMenuButtons", "/Canvas/CarSelectionButtons", "/Canvas/GamePlayButtons"}) {
    const engine::GameObject* root = game.world->findPath(screenRoot);
    ASSERT_NE(root, nullptr) << screenRoot;
    std::vector<const engine::GameObject*> buttons;
    std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& o) {
      for (const engine::GameObject* child : o.children()) {
        const auto* r = child->getComponent<engine::UIRect>();
        if (r && child->name() == "Panel") continue;  // a dialog's panel: its own test
        const bool fullScreen = r && app::UiLayout::spans(r->center, r->size).x && app::UiLayout::spans(r->center, r->size).y;
        if (child->getComponent<engine::Button>() && !fullScreen) buttons.push_back(child);
        collect(*child);
      }
    };
    collect(*root);
    ASSERT_GE(buttons.size(), 3u) << screenRoot;
    const std::size_t buttonCount = buttons.size();
    for (const engine::GameObject* child : root->children()) {
      const auto* r = child->getComponent<engine::UIRect>();
      if (r && child->getComponent<engine::Image>() && !child->getComponent<engine::Button>() &&
          !app::UiLayout::spans(r->center, r->size).x && !app::UiLayout::spans(r->center, r->size).y)
        buttons.push_back(child);  // a panel of the screen: only kept clear of
    }
    for (const Screen& screen : kScreens) {
      const float k = screen.pixelsPerPoint;
      const app::UiLayout l = screen.layout();
      const glm::vec2 low = screen.safeLow(), high = screen.safeHigh();
      std::vector<Box> placed;
      for (const engine::GameObject* b : buttons) {
        const Box p = placedBox(l, *b);
        placed.push_back(p);
        if (placed.size() > buttonCount) continue;
        const glm::vec2 from = p.lo, to = p.hi, size = p.hi - p.lo;
        EXPECT_TRUE(from.x >= low.x - 0.5f && from.y >= low.y - 0.5f && to.x <= high.x + 0.5f && to.y <= high.y + 0.5f)
            << screen.name << ": " << screenRoot << "/.../" << b->name() << " runs off the safe area";
        EXPECT_TRUE(size.x >= 44.0f * k && size.y >= 44.0f * k)
            << screen.name << ": " << b->name() << " is " << size.x / k << " x " << size.y / k << " points";
      }
      for (std::size_t i = 0; i < buttonCount; ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
          const Box& a = placed[i];
          const Box& b = placed[j];
          const glm::vec2 gap = glm::max(a.lo - b.hi, b.lo - a.hi);  // negative both ways: they overlap
          const bool samePlace = glm::distance(a.lo, b.lo) < 0.5f && glm::distance(a.hi, b.hi) < 0.5f;
          EXPECT_TRUE(gap.x >= 0.0f || gap.y >= 0.0f || samePlace)
              << screen.name << ": " << buttons[i]->name() << " and " << buttons[j]->name() << " overlap";
        }
    }
  }
}

// The loading screen on every screen: its name, bus, bar, percentage and line all inside the safe
// area, none drawn over another (the bar's fill lies in its track).
TEST(LoadingScreenLayout, ItsPartsStayApartAndOnTheScreen) {
  testkit::GameWorld game{engine::WorldConfig{CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 1}};
  game.world->loadSceneFile(std::filesystem::path(CROSSTOWN_CONTENT_DIR) / "scenes" / "loading.json");
  const engine::GameObject& screenPanel = game.object("/Canvas/LoadingScreen");
  std::vector<const engine::GameObject*> parts(screenPanel.children().begin(), screenPanel.children().end());
  ASSERT_GE(parts.size(), 5u);
  for (const Screen& screen : kScreens) {
    const app::UiLayout layout = screen.layout();
    const glm::vec2 low = screen.safeLow(), high = screen.safeHigh();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Box a = placedBox(layout, *parts[i]);
      EXPECT_TRUE(a.inside(Box{low, high}, 0.5f)) << screen.name << ": " << parts[i]->name() << " runs off the safe area";
      for (std::size_t j = i + 1; j < parts.size(); ++j) {
        const Box b = placedBox(layout, *parts[j]);
        const glm::vec2 gap = glm::max(a.lo - b.hi, b.lo - a.hi);
        EXPECT_TRUE(gap.x >= 0.0f || gap.y >= 0.0f || a.inside(b, 0.5f) || b.inside(a, 0.5f))
            << screen.name << ": " << parts[i]->name() << " and " << parts[j]->name() << " overlap";
      }
    }
  }
}

}  // namespace
