// The daily reward chest on a small menu scene: unlocks by the waiting period, the countdown label,
// collecting in any order, the end of a cycle, the cash and bus rewards, the music switched off
// and on by the dialog, and a stored moment that cannot be read.

#include "game/frontend/RealTimeScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/media/Animator.h"
#include "game/state/StoreKeys.h"
#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using tests::Json;
using tests::object;

constexpr std::uint64_t kSecond = engine::LocalClock::kTicksPerSecond;
constexpr std::uint64_t kDay = 86400 * kSecond;
// The test world's clock stands at this moment until frames or a test move it, so a period
// restarted during the first load is stored as exactly this value.
const std::uint64_t kNewYear = engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0);

std::string reward(int n) { return "/Menu/ChestDialog/Reward" + std::to_string(n); }
// The last part of the path is the bare number, as in "/Menu/ChestDialog/Reward3/3". Collecting
// finds the reward from that object name.
std::string button(int n) { return reward(n) + "/" + std::to_string(n); }

/// The menu object holding the chest and its dialog, with seven rewards of a lock, a collected
/// mark, a collect button named after the reward and a highlight each.
Json chestScene() {
  // The four lists are filled in step, so index n - 1 in each of them belongs to reward n.
  Json rewards = Json::array(), buttons = Json::array(), locks = Json::array(), marks = Json::array(),
       highlights = Json::array();
  for (int n = 1; n <= 7; ++n) {
    const std::string s = std::to_string(n);
    // Each reward starts out locked: button and collected mark hidden, lock visible, highlight
    // switched off.
    rewards.push_back(object("Reward" + s, Json::array(),
                             {object(s, Json::array(), {}, false), object("Lock"), object("Done", {}, {}, false),
                              object("Blink", {{{"type", "Animator"}, {"enabled", false}}})}));
    buttons.push_back(button(n));
    locks.push_back(reward(n) + "/Lock");
    marks.push_back(reward(n) + "/Done");
    highlights.push_back(reward(n) + "/Blink");
  }
  Json chest = {{"type", "RealTimeScript"},
                {"UserCash", "/Menu/Cash"},
                {"Music", "/Music"},
                {"ClickSound", "/Click"},
                {"Collected", "/Menu/Collected"},
                {"unlockedAllCars", "/Menu/AllCars"},
                {"chestTimer", "/Menu/Timer"},
                {"ChestDialouge", "/Menu/ChestDialog"},
                {"collectButton", buttons},
                {"lockRewrd", locks},
                {"collected", marks},
                {"cashAnimatr", highlights}};
  // The music plays from the start, so a test can see the chest switch it off. The timer's "-" is
  // no valid countdown, so a label that was never written stands out.
  return tests::scene(
      {object("Music", {{{"type", "AudioSource"}, {"clip", "music"}, {"loop", true}, {"playOnAwake", true}}}),
       object("Click", {{{"type", "AudioSource"}, {"clip", "click"}}}),
       object("Menu", {chest},
              {object("Cash", {{{"type", "TextLabel"}}}), object("Collected", {}, {}, false),
               object("AllCars", {}, {}, false), object("Timer", {{{"type", "TextLabel"}, {"text", "-"}}}),
               object("ChestDialog", {}, rewards, false)})});
}

class RealTimeScriptTest : public ::testing::Test {
 protected:
  // The chest checks the waiting period while the scene loads, before any frame. Stored state must
  // therefore be set first, and an unlock at start-up can be checked straight after this call.
  void load() { game.load(chestScene()); }
  engine::World& world() { return *game.world; }
  engine::ProgressStore& store() { return game.store; }
  // The moment is kept as decimal text because tick counts are 64-bit and can exceed an int.
  void storeLastOpen(std::uint64_t ticks) { store().setString(kLastChestOpen, std::to_string(ticks)); }
  std::string label() { return game.component<engine::TextLabel>("/Menu/Timer").text; }
  // All three signs must agree: button visible, lock hidden, highlight running. A collected reward
  // is neither ready nor locked, since both its button and its lock are hidden.
  bool ready(int n) {
    return game.shown(button(n)) && !game.shown(reward(n) + "/Lock") &&
           game.component<engine::Animator>(reward(n) + "/Blink").isEnabled();
  }
  bool locked(int n) { return !game.shown(button(n)) && game.shown(reward(n) + "/Lock"); }
  bool collectedMark(int n) { return game.shown(reward(n) + "/Done"); }
  void collect(int n) {
    game.call<RealTimeScript>("/Menu", "lastCollectClick", engine::Ref<engine::GameObject>(game.object(button(n))));
  }
  // -1 means that nothing is stored for the reward.
  int rewardState(int n) { return store().getInt(rewardKey(n), -1); }
  std::uint64_t now() { return world().clock().nowTicks(); }

  tests::ScriptTestWorld game;
};

TEST_F(RealTimeScriptTest, FreshStoreUnlocksTheFirstRewardAtOnceWithTheMusicOff) {
  load();
  EXPECT_TRUE(game.shown("/Menu/ChestDialog"));
  EXPECT_TRUE(ready(1));
  for (int n = 2; n <= 7; ++n) EXPECT_TRUE(locked(n)) << "reward " << n;
  // With no stored moment the period counts as over, so the load itself unlocks reward 1, opens
  // the dialog and restarts the period at the current clock.
  EXPECT_EQ(store().getInt(kCollect, -1), 1);
  EXPECT_EQ(rewardState(1), kRewardReady);
  EXPECT_EQ(store().getString(kLastChestOpen), std::to_string(kNewYear));
  EXPECT_FALSE(game.component<engine::AudioSource>("/Music").isEnabled());
  EXPECT_THAT(game.lines(), Contains("collect1"));

  game.frames(1);
  // One frame has passed, so slightly less than 24 hours remain; the label cuts this down to whole
  // seconds instead of rounding up to 24:00:00.
  EXPECT_EQ(label(), "23:59:59");
  EXPECT_THAT(game.errors(), testing::IsEmpty());
}

TEST_F(RealTimeScriptTest, NoTimeLeftIsNotOverYetTheNextFrameUnlocksWithTheMusicPlayingOn) {
  store().setInt(kCollect, 1);
  store().setInt(rewardKey(1), kRewardReady);
  storeLastOpen(kNewYear - kDay);  // exactly one period ago: zero left
  load();
  EXPECT_FALSE(game.shown("/Menu/ChestDialog"));
  EXPECT_TRUE(locked(2));
  EXPECT_EQ(store().getInt(kCollect, -1), 1);

  // The frame moves the clock past the full day, and the period is over only once more than a day
  // has gone by.
  game.frames(1);
  EXPECT_TRUE(game.shown("/Menu/ChestDialog"));
  EXPECT_TRUE(ready(2));
  EXPECT_EQ(store().getInt(kCollect, -1), 2);
  EXPECT_THAT(game.lines(), Contains("collect2"));
  // Unlocked by the countdown: the music is left as it is.
  EXPECT_TRUE(game.component<engine::AudioSource>("/Music").isEnabled());
  // The period restarted at this frame.
  EXPECT_EQ(store().getString(kLastChestOpen), std::to_string(now()));
}

TEST_F(RealTimeScriptTest, ClockSetBackBeforeTheLastRestartCountsThePeriodAsOver) {
  store().setInt(kCollect, 2);
  // Now minus the stored moment would be negative, and would wrap around in unsigned ticks. The
  // period counts as over instead, and the stored moment is pulled back to the present, so the
  // next wait is one day and not one day plus the hour.
  storeLastOpen(kNewYear + 3600 * kSecond);  // an hour in the future
  load();
  EXPECT_TRUE(ready(3));
  EXPECT_EQ(store().getInt(kCollect, -1), 3);
  EXPECT_EQ(store().getString(kLastChestOpen), std::to_string(kNewYear));
}

TEST_F(RealTimeScriptTest, CountdownShowsHoursWithoutAndMinutesAndSecondsWithLeadingZeros) {
  struct Case {
    double secondsLeft;  // at the frame that writes the label
    const char* text;
  };
  // The half seconds keep each case clear of a whole-second boundary, where a tiny rounding
  // difference could change the text.
  for (const Case c : {Case{86399.5, "23:59:59"}, Case{34200.5, "9:30:00"}, Case{65.5, "0:01:05"},
                       Case{0.5, "0:00:00"}}) {
    store().clear();
    // The previous case moved the clock, so it goes back before the load. The cleared store then
    // makes the load unlock a reward and restart the period at kNewYear.
    world().clock().set(kNewYear);
    load();  // fresh: the period restarts now
    // The coming frame adds its own time, so it is taken off here. For 65.5 s left the clock is
    // set to 86334.5 s minus one frame; after the frame 65.5 s remain, shown as 0:01:05.
    const double elapsed = 86400.0 - c.secondsLeft - tests::ScriptTestWorld::kFrame;
    world().clock().set(kNewYear + static_cast<std::uint64_t>(elapsed * kSecond));
    game.frames(1);
    EXPECT_EQ(label(), c.text) << c.secondsLeft << " s left";
  }
}

TEST_F(RealTimeScriptTest, RewardsCanBeCollectedInAnyOrder) {
  store().setInt(kCollect, 3);
  for (int n = 1; n <= 3; ++n) store().setInt(rewardKey(n), kRewardReady);
  // The period has only just begun, so the load shows the three stored rewards without unlocking a
  // fourth.
  storeLastOpen(kNewYear);
  load();
  ASSERT_TRUE(ready(1) && ready(2) && ready(3));

  collect(3);
  collect(1);
  EXPECT_TRUE(ready(2));
  for (int n : {1, 3}) {
    EXPECT_FALSE(game.shown(button(n)));
    EXPECT_TRUE(collectedMark(n));
    EXPECT_EQ(rewardState(n), kRewardCollected);
  }
  EXPECT_EQ(rewardState(2), kRewardReady);
  // This key counts the collected rewards; it does not say which ones they were.
  EXPECT_EQ(store().getInt(kCollectClick, -1), 2);
  EXPECT_THAT(game.errors(), testing::IsEmpty());

  // The states shown again by the next enabling.
  game.relaunch();
  EXPECT_TRUE(ready(2));
  EXPECT_TRUE(collectedMark(1) && collectedMark(3));
  EXPECT_FALSE(game.shown(button(1)) || game.shown(reward(1) + "/Lock"));
}

TEST_F(RealTimeScriptTest, AWholeCycleUnlocksDailyAndTheSeventhCollectStartsAgain) {
  load();
  for (int day = 2; day <= 7; ++day) {
    // The load has already unlocked reward 1. A day is added to the current time, and the frame's
    // own time carries the clock over the limit.
    world().clock().set(now() + kDay);
    game.frames(1);
    EXPECT_TRUE(ready(day)) << "day " << day;
    // The second frame writes the label for the period just restarted. The text it leaves on day 6
    // is the one still standing after day 7, when the label is no longer written.
    game.frames(1);
  }
  EXPECT_EQ(store().getInt(kCollect, -1), 7);

  // After the 7th unlock the period stays over: every frame logs and the label stands still.
  const std::string before = label();
  EXPECT_EQ(before, "23:59:59");
  world().log().clear();
  game.frames(3);
  EXPECT_EQ(game.lines(), (std::vector<std::string>{"collect7", "collect7", "collect7"}));
  EXPECT_EQ(label(), before);

  // Reward 7 is collected third and reward 4 last, so the new cycle must depend on seven
  // collections having been made, not on the seventh reward.
  for (int n : {5, 2, 7, 1, 3, 6}) collect(n);
  EXPECT_EQ(store().getInt(kCollectClick, -1), 6);
  EXPECT_TRUE(ready(4));
  collect(4);

  for (int n = 1; n <= 7; ++n) {
    EXPECT_TRUE(locked(n)) << "reward " << n;
    EXPECT_FALSE(collectedMark(n)) << "reward " << n;
    EXPECT_EQ(rewardState(n), kRewardLocked) << "reward " << n;
  }
  // The counters are back at zero, but the period restarts now. Reward 1 of the next cycle
  // therefore takes a full day, unlike on a fresh store, where it unlocks at once.
  EXPECT_EQ(store().getInt(kCollect, -1), 0);
  EXPECT_EQ(store().getInt(kCollectClick, -1), 0);
  EXPECT_EQ(store().getString(kLastChestOpen), std::to_string(now()));

  game.frames(1);
  EXPECT_EQ(label(), "23:59:59");
  world().clock().set(now() + kDay);
  game.frames(1);
  EXPECT_TRUE(ready(1));
  EXPECT_EQ(store().getInt(kCollect, -1), 1);
  EXPECT_THAT(game.errors(), testing::IsEmpty());
}

TEST_F(RealTimeScriptTest, BusRewardGrantsTheLowestUnownedBusFromTwoToTen) {
  struct Case {
    std::set<int> owned;
    int granted;  // 0: none
  };
  // Buses 1 and 11 to 13 lie outside the range, so owning them changes nothing and bus 2 is
  // granted. With 2 to 9 owned the last candidate, 10, is granted; with all nine owned there is
  // none left.
  for (const Case& c : {Case{{}, 2}, Case{{2}, 3}, Case{{1, 11, 12, 13}, 2}, Case{{2, 3, 4, 5, 6, 7, 8, 9}, 10},
                        Case{{2, 3, 4, 5, 6, 7, 8, 9, 10}, 0}}) {
    store().clear();
    storeLastOpen(kNewYear);
    for (int n : c.owned) store().setInt(busStatusKey(n), kBusOwned);
    load();
    game.call<RealTimeScript>("/Menu", "adCar");
    for (int n = 1; n <= 13; ++n) {
      // An unowned bus has no key at all. Checking all 13 also catches a second grant or one
      // outside 2 to 10.
      const bool owned = c.owned.count(n) || n == c.granted;
      EXPECT_EQ(store().findInt(busStatusKey(n)).has_value(), owned) << "bus " << n << ", granting " << c.granted;
    }
    // Exactly one of the two panels comes up: the collected one for a grant, the other when no bus
    // was left.
    EXPECT_EQ(game.shown("/Menu/Collected"), c.granted != 0) << "granting " << c.granted;
    EXPECT_EQ(game.shown("/Menu/AllCars"), c.granted == 0) << "granting " << c.granted;
  }
}

TEST_F(RealTimeScriptTest, BusRewardSkipsAnOwnershipItDoesNotKnow) {
  store().setInt(busStatusKey(2), 5);
  load();
  game.call<RealTimeScript>("/Menu", "adCar");
  EXPECT_EQ(store().getInt(busStatusKey(2)), 5);
  EXPECT_EQ(store().getInt(busStatusKey(3)), kBusOwned);
}

TEST_F(RealTimeScriptTest, CashRewardAddsToTheStoredCashAndShowsItWithoutASpace) {
  load();
  game.call<RealTimeScript>("/Menu", "AddCash", 100);
  // Missing cash counts as 0, so the first 100 makes 100 and the next 250 makes 350.
  EXPECT_EQ(store().getInt(kUserCash, -1), 100);
  EXPECT_EQ(game.component<engine::TextLabel>("/Menu/Cash").text, "100");
  EXPECT_TRUE(game.shown("/Menu/Collected"));
  game.call<RealTimeScript>("/Menu", "AddCash", 250);
  EXPECT_EQ(store().getInt(kUserCash, -1), 350);
}

TEST_F(RealTimeScriptTest, DialogSwitchesTheMusicOffAndBackOn) {
  // A period that has just begun keeps the dialog closed during the load, so the music is still on
  // when the button opens it.
  storeLastOpen(kNewYear);
  load();
  auto& music = game.component<engine::AudioSource>("/Music");
  auto& click = game.component<engine::AudioSource>("/Click");
  ASSERT_TRUE(music.isPlaying());

  game.call<RealTimeScript>("/Menu", "DailyRewrdClick");
  EXPECT_TRUE(game.shown("/Menu/ChestDialog"));
  // The source is switched off as a component, which also stops playback; switching it on again
  // starts it from its play-on-awake setting.
  EXPECT_FALSE(music.isEnabled());
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(click.playCount(), 1u);

  game.call<RealTimeScript>("/Menu", "CrossClick");
  EXPECT_FALSE(game.shown("/Menu/ChestDialog"));
  EXPECT_TRUE(music.isEnabled());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(click.playCount(), 2u);

  game.object("/Menu/AllCars").setActive(true);
  game.call<RealTimeScript>("/Menu", "Ok", engine::Ref<engine::GameObject>(game.object("/Menu/AllCars")));
  EXPECT_FALSE(game.shown("/Menu/AllCars"));
  auto& blink = game.component<engine::Animator>(reward(1) + "/Blink");
  // Switched on by hand first, since the highlight is off while its reward is locked and
  // animatorOff would have no visible effect.
  blink.setEnabled(true);
  game.call<RealTimeScript>("/Menu", "animatorOff", engine::Ref<engine::Component>(&blink));
  EXPECT_FALSE(blink.isEnabled());
}

TEST_F(RealTimeScriptTest, ClosingADialogTheCountdownOpenedLeavesTheMusicAsItIs) {
  // Reward 2 unlocks in the next frame, by the countdown, which leaves the music switched on.
  store().setInt(kCollect, 1);
  store().setInt(rewardKey(1), kRewardReady);
  storeLastOpen(kNewYear - kDay);
  load();
  auto& music = game.component<engine::AudioSource>("/Music");
  ASSERT_TRUE(music.isPlaying());
  // The count goes up with each start, so an unchanged number also rules out a stop and restart
  // that isPlaying() alone would miss.
  const unsigned plays = music.playCount();

  // Still playing when the dialog opens: closing it neither stops nor restarts it.
  game.frames(1);
  ASSERT_TRUE(game.shown("/Menu/ChestDialog"));
  game.call<RealTimeScript>("/Menu", "CrossClick");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), plays);

  // Stopped by something else (the fail screen stops the music) while it stays switched on:
  // closing the dialog switches on what is on already, so the music stays stopped.
  music.stop();
  game.call<RealTimeScript>("/Menu", "DailyRewrdClick");
  game.call<RealTimeScript>("/Menu", "CrossClick");
  EXPECT_TRUE(music.isEnabled());
  EXPECT_TRUE(music.isPlaying()) << "opened by the player, the dialog switched the music off and on: it starts again";
  music.stop();
  // Reward 2 was unlocked by the countdown earlier in this test, so the next unlock brings the
  // count to 3, again without switching the music off.
  world().clock().add(86400.0);  // a day on: the countdown unlocks reward 3
  game.frames(1);
  ASSERT_EQ(store().getInt(kCollect, -1), 3);
  ASSERT_TRUE(game.shown("/Menu/ChestDialog"));
  EXPECT_TRUE(music.isEnabled());
  const unsigned before = music.playCount();
  // The source is stopped but still enabled. Enabling it again is no change of state, so nothing
  // starts it.
  game.call<RealTimeScript>("/Menu", "CrossClick");
  EXPECT_FALSE(game.shown("/Menu/ChestDialog"));
  EXPECT_TRUE(music.isEnabled());
  EXPECT_FALSE(music.isPlaying()) << "closing the chest restarted music that had been stopped";
  EXPECT_EQ(music.playCount(), before);
}

TEST_F(RealTimeScriptTest, WithTheSoundSwitchedOffTheDialogSwitchesTheMusicButNothingIsHeardUntilSoundIsBack) {
  storeLastOpen(kNewYear);
  load();
  auto& music = game.component<engine::AudioSource>("/Music");
  ASSERT_TRUE(music.isPlaying());
  // The sound switch pauses the global output and leaves every source as it is.
  world().setAudioPaused(true);
  EXPECT_TRUE(music.isPlaying());
  game.call<RealTimeScript>("/Menu", "DailyRewrdClick");
  EXPECT_FALSE(music.isPlaying());
  game.call<RealTimeScript>("/Menu", "CrossClick");
  EXPECT_TRUE(music.isPlaying()) << "switched on again, the music starts, to be heard once sound is on";
  // The music source and the global pause are separate switches; the dialog changes only the
  // first.
  EXPECT_TRUE(world().audioPaused()) << "closing the chest does not switch the sound back on";
  // The one-shot click stands still while the output is paused, and plays out once it is back.
  auto& click = game.component<engine::AudioSource>("/Click");
  // The same thirty frames are run with the output paused and then with it on. The click ends only
  // in the second run, so the pause alone was holding it.
  game.frames(30);
  EXPECT_TRUE(click.isPlaying());
  world().setAudioPaused(false);
  game.frames(30);
  EXPECT_FALSE(click.isPlaying());
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(RealTimeScriptTest, UnreadableLastOpenCountsAsOverIsLoggedAndReplaced) {
  // The text has to be digits from end to end and fit into 64 bits: signs, a leading space,
  // trailing letters and exponent notation are refused, and 18446744073709551616 is one above the
  // largest value.
  for (const char* bad : {"abc", "-5", "+5", " 5", "12x", "", "18446744073709551616", "1e9"}) {
    store().clear();
    store().setString(kLastChestOpen, bad);
    load();
    EXPECT_THAT(game.errors(), Contains(HasSubstr(std::string("\"") + bad + "\", not a tick count"))) << bad;
    EXPECT_TRUE(ready(1)) << bad;
    EXPECT_EQ(store().getString(kLastChestOpen), std::to_string(kNewYear)) << bad;
    // Emptied after each case, so an earlier error can neither satisfy the next case nor spoil the
    // check for no errors below.
    world().log().clear();
  }
  // Readable values, the largest one included, are taken as they are.
  for (const char* good : {"0", "18446744073709551615"}) {
    store().clear();
    store().setString(kLastChestOpen, good);
    load();
    EXPECT_THAT(game.errors(), testing::IsEmpty()) << good;
  }
}

TEST_F(RealTimeScriptTest, CollectButtonNotNamedAfterItsRewardChangesNothing) {
  load();
  engine::GameObject& first = game.object(button(1));
  // The object is fetched before the renaming, because its path ends in its name and would no
  // longer find it afterwards.
  first.setName("Collect");
  game.call<RealTimeScript>("/Menu", "lastCollectClick", engine::Ref<engine::GameObject>(first));
  EXPECT_THAT(game.errors(), Contains(HasSubstr("collect button \"Collect\"")));
  // The click is turned down before anything is counted or hidden, so the button stays there to be
  // pressed.
  EXPECT_FALSE(store().findInt(kCollectClick).has_value());
  EXPECT_TRUE(first.activeSelf());
}

}  // namespace
}  // namespace game
