// The garage on a small scene: opening on bus 0, paging with wrap-around, the buy and
// not-enough-cash dialogs, the cash video, select and back, and stray values that must never make
// it show or store a bus outside the fourteen.

#include "game/garage/BusSelectionScriptNew.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ads/AdServices.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RealTimeScript.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"
#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using tests::Json;
using tests::object;

/// Price of bus n in the fixture: 500 per step, bus 0 free.
int priceOf(int bus) { return 500 * bus; }

// The text sits in the object's only component, which is where text() reads it back from.
Json label(const std::string& name, const std::string& text = "") {
  return object(name, {{{"type", "TextLabel"}, {"text", text}}});
}

/// The garage as the main menu leaves it on entry (garage buttons and scenery shown, the menu's
/// hidden), with the run controller and the main menu disabled, and the chest that grants buses.
Json garageScene() {
  // One loop fills all three lists, so index n means the same bus in the models, the paths and the
  // prices. Paging tests depend on that match.
  Json cars = Json::array(), carPaths = Json::array(), prices = Json::array();
  for (int n = 0; n < BusSelectionScriptNew::kBusCount; ++n) {
    cars.push_back(object("Bus" + std::to_string(n)));
    carPaths.push_back("/Garage/Cars/Bus" + std::to_string(n));
    prices.push_back(priceOf(n));
  }
  // Loaded disabled, so a test can write cash and ownership to the store first and then open the
  // garage by enabling it.
  Json garage = {{"type", "BusSelectionScriptNew"},
                 {"enabled", false},
                 {"cashText", "/Garage/Cash"},
                 {"BuyButton", "/Garage/BuyButton"},
                 {"SelectButton", "/Garage/SelectButton"},
                 {"Locked", "/Garage/Locked"},
                 {"busPrices", prices},
                 {"BusPriceText", "/Garage/Price"},
                 {"BuyDialog", "/Garage/BuyDialog"},
                 {"NotEnoughCashDialog", "/Garage/NotEnoughCash"},
                 {"CarSelectionMenu", "/CarButtons"},
                 {"MainSelectionMenu", "/MainButtons"},
                 {"CarSelectionScene", "/CarScene"},
                 {"MainSelectionScene", "/MainScene"},
                 {"VideoButton", "/Garage/VideoButton"},
                 {"Cars", carPaths}};
  // The menu goes on the same object as the run controller, both disabled, so a test can see that
  // selecting a bus enables the two of them.
  Json menu = {{"type", "MainMenuScript"}, {"enabled", false}, {"totalcash", "/Run/MenuCash"},
               {"diamond", "/Run/MenuDiamonds"}};
  Json chest = {{"type", "RealTimeScript"}, {"enabled", false}, {"Collected", "/Chest/Collected"},
                {"unlockedAllCars", "/Chest/AllCars"}};
  // The price label starts as "?", so an empty price proves that the garage cleared it. The
  // dialogs and the menu's own objects start inactive, so finding one shown means a handler showed
  // it.
  Json scene = tests::scene(
      {object("buttonclick", {{{"type", "AudioSource"}, {"clip", "click"}}}),
       object("Garage", {garage},
              {label("Cash"), label("Price", "?"), object("BuyButton"), object("SelectButton"), object("Locked"),
               object("BuyDialog", {}, {}, false), object("NotEnoughCash", {}, {}, false), object("VideoButton"),
               object("Cars", {}, cars)}),
       object("CarButtons"), object("MainButtons", {}, {}, false), object("CarScene"),
       object("MainScene", {}, {}, false),
       object("Run", {{{"type", "GamePlayHandler"}, {"enabled", false}}, menu},
              {label("MenuCash"), label("MenuDiamonds")}),
       object("Chest", {chest}, {object("Collected", {}, {}, false), object("AllCars", {}, {}, false)})});
  // The run controller copies these by name; a scene with it must hold them.
  scene["templates"] = Json::array({object("Level2Traffic"), object("Level3Traffic")});
  return scene;
}

class BusSelectionScriptNewTest : public ::testing::Test {
 protected:
  // Loading before the test body writes to the store is fine because the garage is still disabled
  // and reads the store when open() enables it. No test here runs a frame: opening and every
  // handler must take effect at once.
  BusSelectionScriptNewTest() { game.load(garageScene()); }

  BusSelectionScriptNew& garage() { return game.component<BusSelectionScriptNew>("/Garage"); }
  engine::ProgressStore& store() { return game.store; }
  void open() { garage().setEnabled(true); }
  void press(const char* handler) { game.call<BusSelectionScriptNew>("/Garage", handler); }
  /// Pages right (or left, for a negative count) `count` times.
  void page(int count) {
    // Each step is one real button press, so it also plays a click. A count of zero presses
    // nothing.
    for (int i = 0; i < std::abs(count); ++i) press(count > 0 ? "RightButtonClicked" : "LeftButtonClicked");
  }
  /// The indices of the bus models on show.
  std::vector<int> shownCars() {
    // Looks at every model instead of the current one, so a bus left visible by paging shows up as
    // a second entry.
    std::vector<int> shown;
    for (int n = 0; n < BusSelectionScriptNew::kBusCount; ++n)
      if (game.shown("/Garage/Cars/Bus" + std::to_string(n))) shown.push_back(n);
    return shown;
  }
  std::string text(const char* path) { return game.component<engine::TextLabel>(path).text; }
  /// The display of an owned bus: select shown, buy and lock hidden, no price.
  bool showsOwned() {
    // The empty price makes this false right after a purchase, when the old price is still up; it
    // holds again once the player has paged away and back.
    return game.shown("/Garage/SelectButton") && !game.shown("/Garage/BuyButton") &&
           !game.shown("/Garage/Locked") && text("/Garage/Price").empty();
  }
  bool showsLocked(int bus) {
    // The price must be the bus's own: for bus 3 the label has to read "Price 1500".
    return !game.shown("/Garage/SelectButton") && game.shown("/Garage/BuyButton") &&
           game.shown("/Garage/Locked") && text("/Garage/Price") == "Price " + std::to_string(priceOf(bus));
  }
  std::vector<std::string> garageErrors() {
    // Finding the name at position 0 is a prefix test, so errors logged by other scripts in the
    // scene do not count against the garage.
    std::vector<std::string> mine;
    for (const std::string& e : game.errors())
      if (e.rfind("BusSelectionScriptNew", 0) == 0) mine.push_back(e);
    return mine;
  }
  unsigned clicks() { return game.component<engine::AudioSource>("/buttonclick").playCount(); }

  tests::ScriptTestWorld game;
};

TEST_F(BusSelectionScriptNewTest, OpensOnBusZeroWhateverIsSelectedWithTheCashAfterASpace) {
  store().setInt(kUserCash, 40);
  store().setInt(kSelectedBus, 5);
  store().setInt(busStatusKey(5), kBusOwned);
  open();
  EXPECT_EQ(garage().currentBus, 0);
  EXPECT_EQ(shownCars(), std::vector<int>{0});
  EXPECT_TRUE(showsOwned());
  // Opening writes the cash with a leading space, while a purchase or a video writes it without
  // one. The tests pin both forms.
  EXPECT_EQ(text("/Garage/Cash"), " 40");

  // Reopened after paging away: bus 0 again.
  page(3);
  // Disabled first, so that open() is a real change from disabled to enabled and runs the opening
  // again.
  garage().setEnabled(false);
  open();
  EXPECT_EQ(garage().currentBus, 0);
  EXPECT_EQ(shownCars(), std::vector<int>{0});
  EXPECT_THAT(garageErrors(), IsEmpty());
}

TEST_F(BusSelectionScriptNewTest, PagingWrapsAtBothEndsAndShowsOneBusAtATime) {
  open();
  // Fifteen presses go past 13 back to 0 and end on bus 1, so the left run below starts at 0 and
  // then wraps to 13.
  const std::vector<int> right = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1};
  for (int expected : right) {
    page(+1);
    EXPECT_EQ(garage().currentBus, expected);
    EXPECT_EQ(shownCars(), std::vector<int>{expected});
    EXPECT_TRUE(expected == 0 ? showsOwned() : showsLocked(expected)) << "bus " << expected;
  }
  const std::vector<int> left = {0, 13, 12};
  for (int expected : left) {
    page(-1);
    EXPECT_EQ(garage().currentBus, expected);
    EXPECT_EQ(shownCars(), std::vector<int>{expected});
  }
  // Fifteen presses right and three left make 18 clicks, so opening the garage adds none.
  EXPECT_EQ(clicks(), right.size() + left.size());
  EXPECT_THAT(garageErrors(), IsEmpty());
}

TEST_F(BusSelectionScriptNewTest, BusZeroIsOwnedWhateverIsStoredForIt) {
  store().setInt(busStatusKey(0), 0);
  store().setInt(kSelectedBus, 4);
  open();
  // Paging away and back makes the paging code, not just the opening, decide that bus 0 is owned.
  page(1);
  page(-1);
  EXPECT_TRUE(showsOwned());
  press("SelectButtonClicked");
  // The store held 4, so a 0 here was written by the select.
  EXPECT_EQ(store().getInt(kSelectedBus), 0);
  EXPECT_FALSE(garage().isEnabled());
}

TEST_F(BusSelectionScriptNewTest, CashEqualToThePriceBuysAndLeavesNothingOneBelowDoesNot) {
  struct Case {
    int cash;
    bool buys;
  };
  // Bus 2 costs 1000, so the cases are 1000, 999 and 1001; the two that buy leave 0 and 1.
  for (const Case c : {Case{priceOf(2), true}, Case{priceOf(2) - 1, false}, Case{priceOf(2) + 1, true}}) {
    // The cases share one world. Without clearing, bus 2 would still be owned from the first case
    // and the second could not be refused.
    store().clear();
    store().setInt(kUserCash, c.cash);
    // Closing and opening again returns to bus 0 and reads the new cash, so page(2) lands on bus 2
    // in each case.
    garage().setEnabled(false);
    open();
    page(2);
    press("BuyButtonClicked");
    EXPECT_EQ(game.shown("/Garage/BuyDialog"), c.buys) << c.cash;
    EXPECT_EQ(game.shown("/Garage/NotEnoughCash"), !c.buys) << c.cash;
    // Buy and lock are hidden while either dialog is up.
    EXPECT_FALSE(game.shown("/Garage/BuyButton") || game.shown("/Garage/Locked")) << c.cash;
    if (c.buys) {
      press("YesButtonClickedBuyDialog");
      // The default of -1 tells a stored 0, the result of paying exactly, from a missing key.
      EXPECT_EQ(store().getInt(kUserCash, -1), c.cash - priceOf(2));
      EXPECT_EQ(store().getInt(busStatusKey(2)), kBusOwned);
      EXPECT_FALSE(game.shown("/Garage/BuyDialog"));
    } else {
      press("OkButtonNotEnoughCash");
      EXPECT_FALSE(game.shown("/Garage/NotEnoughCash"));
      EXPECT_TRUE(showsLocked(2));
      EXPECT_EQ(store().getInt(kUserCash, -1), c.cash);
      // Asks whether the key exists at all, since a stored "not owned" would also be a write.
      EXPECT_FALSE(store().findInt(busStatusKey(2)).has_value());
    }
  }
}

TEST_F(BusSelectionScriptNewTest, AfterBuyingThePriceStaysUntilPagingAndTheBusIsNotSelected) {
  store().setInt(kUserCash, 5000);
  store().setInt(kSelectedBus, 1);
  // Bus 1 is owned, so it is a valid selection that buying bus 3 must leave alone.
  store().setInt(busStatusKey(1), kBusOwned);
  open();
  EXPECT_EQ(text("/Garage/Cash"), " 5000");
  page(3);
  press("BuyButtonClicked");
  press("YesButtonClickedBuyDialog");
  EXPECT_EQ(text("/Garage/Cash"), std::to_string(5000 - priceOf(3)));
  // Checked one by one because showsOwned() also wants an empty price, and the label still reads
  // "Price 1500" here.
  EXPECT_TRUE(game.shown("/Garage/SelectButton"));
  EXPECT_FALSE(game.shown("/Garage/BuyButton") || game.shown("/Garage/Locked"));
  EXPECT_EQ(text("/Garage/Price"), "Price " + std::to_string(priceOf(3)));

  page(1);
  page(-1);
  EXPECT_TRUE(showsOwned());
  press("BackButtonClicked");
  // Going back with the newly bought bus on show keeps the old selection; only the select button
  // changes it.
  EXPECT_EQ(store().getInt(kSelectedBus), 1);
  EXPECT_THAT(garageErrors(), IsEmpty());
}

TEST_F(BusSelectionScriptNewTest, DecliningThePurchaseChangesNothing) {
  store().setInt(kUserCash, 5000);
  open();
  page(-1);
  press("BuyButtonClicked");
  press("NoButtonClickedBuyDialog");
  EXPECT_FALSE(game.shown("/Garage/BuyDialog"));
  EXPECT_TRUE(showsLocked(13));
  EXPECT_EQ(store().getInt(kUserCash), 5000);
  EXPECT_FALSE(store().findInt(busStatusKey(13)).has_value());
}

TEST_F(BusSelectionScriptNewTest, SelectingALockedBusStartsBuyingItInstead) {
  // Bus 4 costs 2000, so with 10 in cash the purchase that select starts ends in the
  // not-enough-cash dialog.
  store().setInt(kUserCash, 10);
  store().setInt(busStatusKey(4), 3);  // neither owned nor locked: treated as not owned
  open();
  page(4);
  press("SelectButtonClicked");
  EXPECT_TRUE(game.shown("/Garage/NotEnoughCash"));
  EXPECT_TRUE(garage().isEnabled());
  // The key must be absent, not merely different from 4.
  EXPECT_FALSE(store().findInt(kSelectedBus).has_value());
}

TEST_F(BusSelectionScriptNewTest, SelectingAnOwnedBusStoresItAndHandsBackToTheMenuAndTheRun) {
  store().setInt(busStatusKey(6), kBusOwned);
  open();
  page(6);
  press("SelectButtonClicked");
  EXPECT_EQ(store().getInt(kSelectedBus), 6);
  // The scene starts with these four the other way round, so each check needs a change made by the
  // select.
  EXPECT_FALSE(game.shown("/CarButtons"));
  EXPECT_TRUE(game.shown("/MainButtons"));
  EXPECT_FALSE(game.shown("/CarScene"));
  EXPECT_TRUE(game.shown("/MainScene"));
  EXPECT_TRUE(game.component<GamePlayHandler>("/Run").isEnabled());
  EXPECT_TRUE(game.component<MainMenuScript>("/Run").isEnabled());
  EXPECT_FALSE(garage().isEnabled());
  EXPECT_THAT(garageErrors(), IsEmpty());
}

TEST_F(BusSelectionScriptNewTest, VideoPaysWhenAVideoIsReadyAndClicksEitherWay) {
  store().setInt(kUserCash, 40);
  open();
  press("VideoButtonClicked");  // not initialised: nothing ready
  EXPECT_EQ(store().getInt(kUserCash), 40);
  EXPECT_EQ(text("/Garage/Cash"), " 40");
  EXPECT_EQ(clicks(), 1u);

  game.world->ads().video().initialize("garage-test", true);
  game.world->ads().setVideoReady(true);
  press("VideoButtonClicked");
  // The 500 is paid within the press itself: 40 becomes 540 with no frame run in between.
  EXPECT_EQ(store().getInt(kUserCash), 540);
  EXPECT_EQ(text("/Garage/Cash"), "540");
  EXPECT_EQ(clicks(), 2u);
  // The button stays after a paid video, so it can be pressed again.
  EXPECT_TRUE(game.shown("/Garage/VideoButton"));
}

TEST_F(BusSelectionScriptNewTest, ABusGrantedByTheChestShowsAsOwned) {
  open();
  page(2);
  EXPECT_TRUE(showsLocked(2));
  // Another script writes the ownership while the garage is open, so paging has to read the store
  // afresh instead of keeping what it read on opening.
  game.call<RealTimeScript>("/Chest", "adCar");
  page(1);
  page(-1);
  EXPECT_TRUE(showsOwned());
  press("SelectButtonClicked");
  EXPECT_EQ(store().getInt(kSelectedBus), 2);
}

TEST_F(BusSelectionScriptNewTest, StrayValuesNeverShowOrStoreABusOutsideTheFourteen) {
  // Opening neither shows nor corrects this value, and it is still 99 at the end of the test.
  store().setInt(kSelectedBus, 99);
  store().setInt(busStatusKey(1), -7);
  open();
  EXPECT_EQ(shownCars(), std::vector<int>{0});
  page(1);  // an ownership the garage does not know shows the bus locked, with its own price
  EXPECT_EQ(shownCars(), std::vector<int>{1});
  EXPECT_TRUE(showsLocked(1));

  // A bus number set from outside the garage is folded back into 0..13 by paging.
  for (const auto& [stray, next] : std::vector<std::pair<int, int>>{{40, 11}, {-3, 10}, {14, 1}}) {
    // The step is taken first and the result folded by 14: 40 - 1 = 39 gives 11, -3 - 1 = -4 gives
    // 10, and 14 + 1 = 15 gives 1. The negative case matters because % keeps the sign in C++.
    garage().currentBus = stray;
    page(stray == 14 ? 1 : -1);
    EXPECT_EQ(garage().currentBus, next) << stray;
    EXPECT_EQ(shownCars(), std::vector<int>{next}) << stray;
  }

  // ...and refused by select and buy, storing nothing.
  garage().currentBus = 27;
  // Each of the three handlers must check the bus number itself; confirming is pressed although no
  // buy dialog was opened.
  press("SelectButtonClicked");
  press("BuyButtonClicked");
  press("YesButtonClickedBuyDialog");
  EXPECT_EQ(store().getInt(kSelectedBus), 99);
  EXPECT_FALSE(store().findInt(kUserCash).has_value());
  // One error for each refused press. The stray numbers that paging folded back above logged none,
  // or the count would be higher.
  EXPECT_EQ(garageErrors().size(), 3u);
  for (const std::string& e : garageErrors()) EXPECT_THAT(e, HasSubstr("the bus on show is 27"));
  // A refused select must not close the garage either, so the player can still page back to a real
  // bus.
  EXPECT_TRUE(garage().isEnabled());
}

}  // namespace
}  // namespace game
