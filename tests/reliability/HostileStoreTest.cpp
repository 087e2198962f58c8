// Stored progress the game never writes — an old version, a hand-edited file, a restored backup —
// met by a player who opens the game, takes the daily chest, plays a run (a diamond, a completed
// level, a crash, a revive by diamonds, home), pages through the whole garage buying what the cash
// allows, and launches the game again. Nothing may crash, no error may go unhandled, and what
// the screen shows must make sense. The rule chosen for each kind of value:
//
// | key                 | hostile values                | rule                                                        |
// |---------------------|-------------------------------|-------------------------------------------------------------|
// | UserCash            | -500, INT_MIN                 | shown as stored (" -500"); buying refuses (not enough cash); payouts add to it |
// | UserCash            | INT_MAX                       | payouts stop at 2147483647, never wrap round to a negative  |
// | UserCash            | text "lots"                   | reads as 0 (the default); the first payout stores an integer |
// | Diamond             | -5                            | shown as stored; a revive by diamonds refuses (not enough)  |
// | Diamond             | INT_MAX                       | pickups stop at 2147483647; a revive takes 10               |
// | Diamond             | text                          | reads as 0                                                  |
// | BestScore           | -1                            | shown as stored; the next run's score replaces it           |
// | BestScore           | INT_MAX, text                 | shown as stored (text: 0); a run never lowers it            |
// | Levels              | -3                            | the HUD shows "-3" and "-2"; completing a level adds 1      |
// | Levels              | INT_MAX                       | the HUD shows "2147483647" and "2147483648"; completing keeps 2147483647 |
// | SelectedBus         | 99, -1, 14, text "3"          | bus 0 is driven; an error names the stored value (text: read as 0, no error) |
// | SelectedBus         | 5, bus 5 not owned            | driven as stored: ownership is checked when choosing, not when driving |
// | Bus4Status          | 2                             | counts as not owned: the garage shows it locked with its own price; buying stores 1 |
// | Bus1Status          | -1; Bus13Status 99            | as Bus4Status 2                                             |
// | Bus0Status          | 0                             | bus 0 is owned whatever is stored for it                    |
// | Bus14Status         | 1                             | no such bus: nothing reads it                               |
// | ShowRateDialog      | 0, -3                         | a count divisible by 3: the rate dialog comes up; the count goes on from there |
// | ShowRateDialog      | INT_MAX                       | the count stops at 2147483647 (no wrap round)               |
// | AlreadyRated        | 5, -1                         | anything but 0 counts as rated: never asked again           |
// | Hand                | 0, 7                          | anything but 1 means no tap hint                            |
// | sound               | 7, 0, -2                      | sound and both sound buttons stay as the scene starts them  |
// | SwitchAds           | -1                            | odd: the secondary network first, then alternating          |
// | SwitchAds           | INT_MAX                       | after 2147483647 (odd) the count starts again at 0 (even), so the networks still alternate |
// | collect             | 12, -3                        | not a count of 0 to 7: the cycle's unlocks count from 0 again, with an error naming the value |
// | CollectClick        | 12, -1                        | as collect 12                                               |
// | CollectClick        | 7                             | a cycle whose end was cut short: the end is completed (all locked, both counts 0) |
// | click3rewrd         | 5; click1rewrd -1; click7rewrd 3 | that reward shows as the scene has it (locked) until its unlock stores 2 |
// | LastChestOpen       | "abc", "99999999999999999999", "", "-5" | not a tick count: the waiting period counts as over, with an error naming the value |
// | LastChestOpen       | an integer                    | reads as "0" (the default): the waiting period is over      |
// | LastChestOpen       | a moment in the year 3000     | a clock set back: the period counts as over                 |
// | ImageName           | -5, INT_MAX                   | captures go on from the stored number; at INT_MAX they start again at 1 |
//
// Everywhere: the counters' labels show what the store holds; cash and diamonds never fall below
// 0 (or below a negative stored value) through the game's own doing; a purchase is only made with
// the bus's price in hand and costs exactly that price; a price label is empty or "Price N" with
// N the price of the bus on show; the chest's countdown reads h:mm:ss.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/core/LocalClock.h"
#include "engine/input/Key.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RealTimeScript.h"
#include "game/garage/BusSelectionScriptNew.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/DiamondScript.h"
#include "tests/reliability/GameSession.h"

namespace {

/// A currency counter as the labels show it (" 40"). Appended: "literal" + std::string&& sets off
/// a false -Wrestrict in GCC 12 at -O3.
std::string counter(int value) { return std::string(" ").append(std::to_string(value)); }

using reliability::GameSession;
using StoredValue = std::variant<int, std::string>;
using Check = std::function<void(GameSession&)>;

game::MainMenuScript& menuOf(GameSession& g) { return *g.world->findObjectOfType<game::MainMenuScript>(); }
game::GamePlayHandler& runOf(GameSession& g) { return *g.world->findObjectOfType<game::GamePlayHandler>(); }
int stored(GameSession& g, const std::string& key, int fallback = 0) { return g.store.getInt(key, fallback); }

/// The bus models the run shows.
std::vector<int> shownBuses(GameSession& g) {
  std::vector<int> shown;
  const auto& models = runOf(g).myCars;
  for (std::size_t i = 0; i < models.size(); ++i)
    if (models[i]->activeSelf()) shown.push_back(static_cast<int>(i));
  return shown;
}

/// Log lines written so far that contain `text`.
int linesWith(GameSession& g, const std::string& text) {
  int n = 0;
  for (const engine::LogLine& line : g.world->log().lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

/// One hostile store entry (or a few that belong together) and what the game must make of it.
struct HostileCase {
  std::string name;  // for the test's name
  std::vector<std::pair<std::string, StoredValue>> entries;
  /// The one kind of error line the value may cause (a part of its text), or "" for none.
  std::string expectedError;
  Check atStart;  // the rule, as seen right after the first start-up
  Check atEnd;    // the rule, as seen after the visit and a second start-up
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

Check expectStored(const std::string& key, int value) {
  return [key, value](GameSession& g) { EXPECT_EQ(g.store.findInt(key), std::optional<int>(value)) << key; };
}
Check expectBuses(std::vector<int> buses) {
  return [buses](GameSession& g) { EXPECT_EQ(shownBuses(g), buses); };
}
Check expectRateDialog(bool shown) {
  return [shown](GameSession& g) { EXPECT_EQ(g.visible("/Canvas/MenuDialogs/RateUsDialog"), shown); };
}
Check expectNoHandHint(int hand) {
  return [hand](GameSession& g) {
    ASSERT_TRUE(g.press("/Canvas/MainMenuButtons/Play"));
    g.wait(4.5f);
    EXPECT_FALSE(runOf(g).HandAnim->activeSelf());
    EXPECT_EQ(stored(g, game::kHand), hand);
    ASSERT_TRUE(g.press("/Canvas/GamePlayButtons/Pause"));
    ASSERT_TRUE(g.press("/Canvas/RunDialogs/PauseDialog/Panel/Home"));
    g.frames(2);
    EXPECT_TRUE(g.visible("/Canvas/MainMenuButtons"));
  };
}
Check expectSoundAsTheSceneStarts() {
  return [](GameSession& g) {
    EXPECT_FALSE(g.world->audioPaused());
    EXPECT_TRUE(g.object("/Canvas/MenuDialogs/SettingDialog/Panel/SoundOff").activeSelf());
    EXPECT_FALSE(g.object("/Canvas/MenuDialogs/SettingDialog/Panel/SoundOn").activeSelf());
  };
}
/// Two exit dialogs, each asking for an interstitial: the networks take turns from `firstNetwork`.
Check expectNetworksAlternate(const std::string& firstNetwork, int countAfterTwo) {
  return [=](GameSession& g) {
    const std::string second = firstNetwork == "secondary" ? "primary" : "secondary";
    const int firstBefore = linesWith(g, "Calling the " + firstNetwork + " network");
    const int secondBefore = linesWith(g, "Calling the " + second + " network");
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(g.press("/Canvas/MainMenuButtons/RoundButtons/Quit"));
      ASSERT_TRUE(g.press("/Canvas/MenuDialogs/ExitDialog/Panel/No"));
      g.frames(2);
    }
    EXPECT_EQ(linesWith(g, "Calling the " + firstNetwork + " network"), firstBefore + 1);
    EXPECT_EQ(linesWith(g, "Calling the " + second + " network"), secondBefore + 1);
    EXPECT_EQ(stored(g, game::kSwitchAds), countAfterTwo);
  };
}
/// The chest unlocked reward `n` at start-up and restarted its waiting period.
Check expectUnlocked(int n) {
  return [n](GameSession& g) {
    EXPECT_EQ(stored(g, game::rewardKey(n)), game::kRewardReady);
    EXPECT_EQ(stored(g, game::kCollect), n);
    const std::optional<std::string> last = g.store.findString(game::kLastChestOpen);
    ASSERT_TRUE(last.has_value());
    const std::optional<std::uint64_t> ticks = game::RealTimeScript::parseTicks(*last);
    ASSERT_TRUE(ticks.has_value()) << *last;
    EXPECT_GE(*ticks, engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0));
    EXPECT_LE(*ticks, g.world->clock().nowTicks());
  };
}

std::vector<HostileCase> hostileCases() {
  using namespace game;
  const std::string notABus = "is not a bus of myCars";
  const std::string notTicks = "not a tick count";
  const std::string notACount = "not a count of 0 to 7";
  auto all = [](std::initializer_list<Check> checks) {
    std::vector<Check> list(checks);
    return Check([list](GameSession& g) {
      for (const Check& c : list) c(g);
    });
  };
  std::vector<Check> ownsAll;
  for (int bus = 1; bus < 14; ++bus) ownsAll.push_back(expectStored(busStatusKey(bus), kBusOwned));
  return {
      {"CashNegative", {{kUserCash, -500}}, "", {}, [](GameSession& g) { EXPECT_LT(g.cash(), 500); }},
      {"CashMinimum", {{kUserCash, INT_MIN}}, "", {}, [](GameSession& g) { EXPECT_LT(g.cash(), 0); }},
      // Every payout stops at the top; then the garage sells all thirteen buses (78500 in all).
      {"CashMaximum", {{kUserCash, INT_MAX}}, "", {}, expectStored(kUserCash, INT_MAX - 78500)},
      {"CashText", {{kUserCash, std::string("lots")}}, "", {},
       [](GameSession& g) { EXPECT_GE(g.store.findInt(kUserCash).value_or(-1), 100); }},
      {"DiamondsNegative", {{kDiamond, -5}}, "", {}, [](GameSession& g) { EXPECT_GE(g.diamonds(), -4); }},
      {"DiamondsMaximum", {{kDiamond, INT_MAX}}, "", {},
       [](GameSession& g) { EXPECT_GE(g.diamonds(), INT_MAX - GamePlayHandler::kRevivePrice); }},
      {"DiamondsText", {{kDiamond, std::string("x")}}, "", {}, [](GameSession& g) { EXPECT_GE(g.diamonds(), 1); }},
      {"BestScoreNegative", {{kBestScore, -1}}, "", {}, [](GameSession& g) { EXPECT_GE(stored(g, kBestScore), 0); }},
      {"BestScoreMaximum", {{kBestScore, INT_MAX}}, "", {}, expectStored(kBestScore, INT_MAX)},
      {"BestScoreText", {{kBestScore, std::string("best")}}, "", {},
       [](GameSession& g) { EXPECT_GE(stored(g, kBestScore), 0); }},
      {"LevelsNegative", {{kLevels, -3}}, "", {}, expectStored(kLevels, -2)},
      {"LevelsMaximum", {{kLevels, INT_MAX}}, "", {}, expectStored(kLevels, INT_MAX)},
      {"LevelsText", {{kLevels, std::string("3")}}, "", {}, expectStored(kLevels, 1)},
      {"SelectedBus99", {{kSelectedBus, 99}}, notABus, expectBuses({0}), {}},
      {"SelectedBusMinus1", {{kSelectedBus, -1}}, notABus, expectBuses({0}), {}},
      {"SelectedBus14", {{kSelectedBus, 14}}, notABus, expectBuses({0}), {}},
      {"SelectedBusText", {{kSelectedBus, std::string("3")}}, "", expectBuses({0}), {}},
      {"SelectedBusNotOwned", {{kSelectedBus, 5}}, "", expectBuses({5}), {}},
      {"Bus4Status2", {{busStatusKey(4), 2}, {kUserCash, 5000}}, "", {}, expectStored(busStatusKey(4), kBusOwned)},
      {"Bus1StatusMinus1", {{busStatusKey(1), -1}, {kUserCash, 700}}, "", {}, expectStored(busStatusKey(1), kBusOwned)},
      {"Bus13Status99", {{busStatusKey(13), 99}, {kUserCash, 100000}}, "", {},
       [ownsAll](GameSession& g) {
         for (const Check& c : ownsAll) c(g);
       }},
      {"Bus0Status0", {{busStatusKey(0), 0}}, "", expectBuses({0}), expectStored(kSelectedBus, 0)},
      {"Bus14Status1", {{busStatusKey(14), 1}}, "", {},
       all({expectStored(busStatusKey(14), 1), expectStored(kSelectedBus, 0)})},
      {"ShowRateDialog0", {{kShowRateDialog, 0}}, "", expectRateDialog(true), expectStored(kShowRateDialog, 2)},
      {"ShowRateDialogMinus3", {{kShowRateDialog, -3}}, "", expectRateDialog(true), expectStored(kShowRateDialog, -1)},
      {"ShowRateDialogMaximum", {{kShowRateDialog, INT_MAX}}, "", {}, expectStored(kShowRateDialog, INT_MAX)},
      {"AlreadyRated5", {{kAlreadyRated, 5}, {kShowRateDialog, 3}}, "", expectRateDialog(false), {}},
      {"AlreadyRatedMinus1", {{kAlreadyRated, -1}, {kShowRateDialog, 3}}, "", expectRateDialog(false), {}},
      {"Hand0", {{kHand, 0}}, "", expectNoHandHint(0), {}},
      {"Hand7", {{kHand, 7}}, "", expectNoHandHint(7), {}},
      {"Sound7", {{kSound, 7}}, "", expectSoundAsTheSceneStarts(), {}},
      {"Sound0", {{kSound, 0}}, "", expectSoundAsTheSceneStarts(), {}},
      {"SoundMinus2", {{kSound, -2}}, "", expectSoundAsTheSceneStarts(), {}},
      {"SwitchAdsMinus1", {{kSwitchAds, -1}}, "", expectNetworksAlternate("secondary", 1), {}},
      {"SwitchAdsMaximum", {{kSwitchAds, INT_MAX}}, "", expectNetworksAlternate("secondary", 1), {}},
      {"Collect12", {{kCollect, 12}}, notACount, expectUnlocked(1), expectStored(kCollectClick, 1)},
      {"CollectMinus3", {{kCollect, -3}}, notACount, expectUnlocked(1), expectStored(kCollectClick, 1)},
      {"CollectClick12", {{kCollectClick, 12}}, notACount, expectUnlocked(1), expectStored(kCollectClick, 1)},
      {"CollectClickMinus1", {{kCollectClick, -1}}, notACount, expectUnlocked(1), expectStored(kCollectClick, 1)},
      {"CollectClick7", {{kCollectClick, 7}, {kCollect, 0}, {rewardKey(3), kRewardCollected}}, "",
       all({expectStored(kCollectClick, 0), expectStored(kCollect, 0), expectStored(rewardKey(3), kRewardLocked),
            [](GameSession& g) { EXPECT_FALSE(g.visible("/Canvas/MenuDialogs/ChestDialog")); }}),
       {}},
      {"Reward3State5", {{rewardKey(3), 5}, {kCollect, 2}, {kLastChestOpen, std::string("0")}}, "", expectUnlocked(3), {}},
      {"Reward1StateMinus1", {{rewardKey(1), -1}}, "", expectUnlocked(1), {}},
      {"Reward7State3", {{rewardKey(7), 3}}, "",
       all({expectStored(rewardKey(7), 3),
            [](GameSession& g) {
              EXPECT_FALSE(g.object("/Canvas/MenuDialogs/ChestDialog/Panel/Day7/7").activeSelf());
            }}),
       {}},
      {"LastChestOpenLetters", {{kLastChestOpen, std::string("abc")}}, notTicks, expectUnlocked(1), {}},
      {"LastChestOpenTooLarge", {{kLastChestOpen, std::string("99999999999999999999")}}, notTicks, expectUnlocked(1), {}},
      {"LastChestOpenEmpty", {{kLastChestOpen, std::string("")}}, notTicks, expectUnlocked(1), {}},
      {"LastChestOpenNegative", {{kLastChestOpen, std::string("-5")}}, notTicks, expectUnlocked(1), {}},
      {"LastChestOpenInteger", {{kLastChestOpen, 12345}}, "", expectUnlocked(1), {}},
      {"LastChestOpenYear3000",
       {{kLastChestOpen, std::to_string(engine::LocalClock::ticksOf(3000, 1, 1, 0, 0, 0))}}, "", expectUnlocked(1), {}},
      {"ImageNameNegative", {{kImageName, -5}}, "", {}, expectStored(kImageName, -4)},
      {"ImageNameMaximum", {{kImageName, INT_MAX}}, "", {}, expectStored(kImageName, 1)},
  };
}

class HostileStore : public ::testing::TestWithParam<HostileCase> {
 protected:
  GameSession game;

  const HostileCase& hostile() const { return GetParam(); }
  std::optional<int> storedInt(const std::string& key) { return game.store.findInt(key); }
  game::MainMenuScript& menu() { return menuOf(game); }
  game::GamePlayHandler& run() { return runOf(game); }
  game::BusSelectionScriptNew& garage() { return *game.object("/Garage").getComponent<game::BusSelectionScriptNew>(); }
  game::RealTimeScript& chest() { return *game.object("/Canvas").getComponent<game::RealTimeScript>(); }

  /// The stored integer as the game reads it: absent or text gives the default.
  int read(const std::string& key, int fallback) { return game.store.getInt(key, fallback); }

  // ---- the floors: what cash and diamonds may not fall below through the game's own doing ----
  int cashFloor = 0, diamondFloor = 0;
  void checkFloors(const std::string& where) {
    EXPECT_GE(game.cash(), cashFloor) << "cash " << where;
    EXPECT_GE(game.diamonds(), diamondFloor) << "diamonds " << where;
  }

  void checkMenuLabels(const std::string& where) {
    EXPECT_EQ(menu().totalcash->text, counter(game.cash())) << where;
    EXPECT_EQ(menu().diamond->text, counter(game.diamonds())) << where;
    EXPECT_EQ(menu().BestScoreText->text, std::to_string(read(game::kBestScore, 0))) << where;
  }

  void checkLevelLabels(const std::string& where) {
    const long long level = read(game::kLevels, 0);
    EXPECT_EQ(run().LevelCurrent->text, std::to_string(level)) << where;
    EXPECT_EQ(run().LevelNext->text, std::to_string(level + 1)) << where;
  }

  // ---- the visits ---------------------------------------------------------------------------

  void collectFromChest() {
    if (!game.visible("/Canvas/MenuDialogs/ChestDialog")) {
      ASSERT_TRUE(game.press("/Canvas/MainMenuButtons/Chest"));
    }
    const std::string timer = chest().chestTimer->text;
    if (!timer.empty()) {
      EXPECT_TRUE(std::regex_match(timer, std::regex(R"(\d+:\d\d:\d\d)"))) << timer;
    }
    for (int n = 1; n <= 7; ++n) {
      const std::string button = "/Canvas/MenuDialogs/ChestDialog/Panel/Day" + std::to_string(n) + "/" + std::to_string(n);
      const int before = game.cash();
      if (!game.press(button)) continue;
      game.frames(1);
      EXPECT_GE(game.cash(), std::min(before, INT_MAX - 750)) << "a chest reward took cash";
      game.press("/Canvas/MenuDialogs/Collected/Panel/Ok");
      game.press("/Canvas/MenuDialogs/UnlockedAllCars/Panel/Ok");
      checkFloors("after collecting chest reward " + std::to_string(n));
    }
    const int collect = read(game::kCollect, 0), clicks = read(game::kCollectClick, 0);
    EXPECT_TRUE(collect >= 0 && collect <= 7) << "collect " << collect;
    EXPECT_TRUE(clicks >= 0 && clicks <= 7) << "CollectClick " << clicks;
    ASSERT_TRUE(game.press("/Canvas/MenuDialogs/ChestDialog/Panel/Close"));
    game.frames(1);
  }

  void takeScreenshot() {
    const int stored = read(game::kImageName, 0);
    game.world->input().pressKey(engine::Key::F);
    game.frames(1);
    ASSERT_EQ(game.outside.captures.size(), 1u);
    const int expected = stored == INT_MAX ? 1 : stored + 1;
    EXPECT_EQ(game.outside.captures[0].file.filename(), "Image" + std::to_string(expected) + ".png");
    EXPECT_EQ(read(game::kImageName, 0), expected);
  }

  void playRun() {
    game.press("/Canvas/MenuDialogs/RateUsDialog/Panel/Later");
    checkLevelLabels("when the run starts");
    ASSERT_TRUE(game.press("/Canvas/MainMenuButtons/Play"));
    game.frames(2);
    EXPECT_EQ(run().DiamondText->text, counter(game.diamonds()));

    // A diamond on the way: the bus drives over the first one there is.
    game.press("/Canvas/GamePlayButtons/TapArea");
    game.frames(5);
    auto diamonds = game.world->findObjectsOfType<game::DiamondScript>();
    if (!diamonds.empty()) {
      const int before = game.diamonds();
      game.object("/Bus").setPosition(diamonds.front()->gameObject().position());
      game.frames(3);
      EXPECT_TRUE(game.diamonds() == (before == INT_MAX ? INT_MAX : before + 1)) << "a pickup from " << before;
    }
    // The progress bar fills up: the level is complete.
    run().ProgresssBar->setFillAmount(1.0f);
    game.frames(2);
    const int level = read(game::kLevels, 0);
    ASSERT_TRUE(game.press("/Canvas/RunDialogs/CompleteDialog/Panel/Continue"));
    EXPECT_EQ(read(game::kLevels, 0), level == INT_MAX ? INT_MAX : level + 1);
    checkLevelLabels("after completing a level");

    // Taps until a crash, then a revive by diamonds (or its refusal), a second crash and home.
    for (int crash = 0; crash < 2; ++crash) {
      const int cashBefore = game.cash();
      int frames = 0;
      while (!game.visible("/Canvas/RunDialogs/FailDialog") && frames++ < engine::Time::kStepsPerSecond * 120) {
        if (frames % 15 == 0) game.press("/Canvas/GamePlayButtons/TapArea");
        game.frames(1);
      }
      ASSERT_TRUE(game.visible("/Canvas/RunDialogs/FailDialog")) << "no crash in two minutes of tapping";
      EXPECT_GE(game.cash(), std::min(cashBefore, INT_MAX - 1000)) << "a run's pay took cash";
      EXPECT_EQ(run().TotalCashTextfailDialouge->text, counter(game.cash()));
      EXPECT_EQ(run().DiamondTextfailDialouge->text, counter(game.diamonds()));
      EXPECT_EQ(run().BestScoreText->text, std::to_string(read(game::kBestScore, 0)));
      checkFloors("after a crash");
      if (crash == 1) break;
      const int held = game.diamonds();
      ASSERT_TRUE(game.press("/Canvas/RunDialogs/FailDialog/Panel/ReviveDiamonds"));
      if (held < game::GamePlayHandler::kRevivePrice) {
        EXPECT_TRUE(game.visible("/Canvas/RunDialogs/NotEnoughDiamonds")) << "a revive with " << held << " diamonds";
        EXPECT_EQ(game.diamonds(), held);
        ASSERT_TRUE(game.press("/Canvas/RunDialogs/NotEnoughDiamonds/Panel/Ok"));
        break;
      }
      EXPECT_EQ(game.diamonds(), held - game::GamePlayHandler::kRevivePrice);
      EXPECT_EQ(run().DiamondText->text, counter(game.diamonds()));
      game.wait(3.5f);  // the revive's safe blink
    }
    ASSERT_TRUE(game.press("/Canvas/RunDialogs/FailDialog/Panel/Home"));
    game.frames(2);
  }

  void visitGarage() {
    ASSERT_TRUE(game.press("/Canvas/MainMenuButtons/GarageButton"));
    game.frames(1);
    EXPECT_EQ(garage().cashText->text, counter(game.cash()));
    for (int page = 0; page < game::BusSelectionScriptNew::kBusCount; ++page) {
      const int bus = garage().currentBus;
      ASSERT_TRUE(bus >= 0 && bus < game::BusSelectionScriptNew::kBusCount);
      const int price = garage().busPrices.at(static_cast<std::size_t>(bus));
      const std::string shown = garage().BusPriceText->text;
      const bool owned = bus == 0 || read(game::busStatusKey(bus), 0) == game::kBusOwned;
      EXPECT_EQ(shown, owned ? "" : "Price " + std::to_string(price)) << "bus " << bus;
      EXPECT_EQ(game.visible("/Canvas/CarSelectionButtons/SelectButton"), owned) << "bus " << bus;
      if (game.press("/Canvas/CarSelectionButtons/BuyButton")) {
        const int cash = game.cash();
        if (game.visible("/Canvas/CarSelectionButtons/BuyDialog")) {
          EXPECT_GE(cash, price) << "the purchase of bus " << bus << " offered without the cash";
          ASSERT_TRUE(game.press("/Canvas/CarSelectionButtons/BuyDialog/Panel/Yes"));
          EXPECT_EQ(game.cash(), cash - price) << "bus " << bus;
          EXPECT_EQ(read(game::busStatusKey(bus), 0), game::kBusOwned) << "bus " << bus;
        } else {
          EXPECT_LT(cash, price) << "bus " << bus;
          ASSERT_TRUE(game.press("/Canvas/CarSelectionButtons/NotEnoughCashDialog/Panel/Ok"));
        }
      }
      checkFloors("in the garage");
      ASSERT_TRUE(game.press("/Canvas/CarSelectionButtons/Right"));
    }
    EXPECT_EQ(garage().currentBus, 0) << "fourteen pages lead back to bus 0";
    ASSERT_TRUE(game.press("/Canvas/CarSelectionButtons/SelectButton"));
    EXPECT_EQ(read(game::kSelectedBus, -1), 0);
    game.frames(2);
  }
};

TEST_P(HostileStore, APlayersVisitStaysSensible) {
  for (const auto& [key, value] : hostile().entries) {
    if (const int* i = std::get_if<int>(&value)) game.store.setInt(key, *i);
    else game.store.setString(key, std::get<std::string>(value));
  }
  cashFloor = std::min(0, game.cash());
  diamondFloor = std::min(0, game.diamonds());

  game.launch();
  ASSERT_TRUE(game.visible("/Canvas/MainMenuButtons") || game.visible("/Canvas/MenuDialogs/ChestDialog") ||
              game.visible("/Canvas/MenuDialogs/RateUsDialog"));
  checkMenuLabels("at start-up");
  if (hostile().atStart) hostile().atStart(game);
  takeScreenshot();
  collectFromChest();
  playRun();
  checkMenuLabels("after the run");
  visitGarage();
  checkMenuLabels("after the garage");
  checkFloors("after the visit");

  // What the game wrote reads back sensibly at the next launch.
  game.relaunch();
  game.launch();
  checkMenuLabels("at the next start-up");
  if (hostile().atEnd) hostile().atEnd(game);

  std::vector<std::string> errors = game.errors();
  if (!hostile().expectedError.empty()) {
    EXPECT_FALSE(errors.empty()) << "the odd value went by without a word";
    std::erase_if(errors, [&](const std::string& e) { return e.find(hostile().expectedError) != std::string::npos; });
  }
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostileStore, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// ---- the rules of single keys, beyond the visit ---------------------------------------------

}  // namespace
