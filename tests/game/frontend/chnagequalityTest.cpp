// The sound switch: the stored choice applied at start, the two buttons, a relaunch after switching
// off, a stored value it does not know, and a sound held where it was while the output is paused.

#include "game/frontend/chnagequality.h"

#include <gtest/gtest.h>

#include "game/state/StoreKeys.h"
#include "tests/game/ScriptTestWorld.h"

namespace game {
namespace {

using tests::Json;
using tests::object;

// Both buttons are active in the scene data, so one that is hidden after start was hidden by the
// script. The music loops and plays on awake, so a sound is already running when the switch is
// pressed.
Json soundScene() {
  Json sound = {{"type", "chnagequality"}, {"soundoffbtn", "/Settings/SoundOff"}, {"soundonbtn", "/Settings/SoundOn"}};
  return tests::scene(
      {object("Settings", {sound}, {object("SoundOff"), object("SoundOn")}),
       object("BGSound", {{{"type", "AudioSource"}, {"clip", "music"}, {"loop", true}, {"playOnAwake", true}}})});
}

class chnagequalityTest : public ::testing::Test {
 protected:
  // A stored choice has to be written before this call, since the script applies it during the
  // load and the first frame.
  void start() {
    game.load(soundScene());
    game.frames(1);
  }
  bool paused() { return game.world->audioPaused(); }
  bool offButton() { return game.shown("/Settings/SoundOff"); }
  bool onButton() { return game.shown("/Settings/SoundOn"); }
  void press(const char* handler) { game.call<chnagequality>("/Settings", handler); }

  tests::ScriptTestWorld game;
};

TEST_F(chnagequalityTest, FreshStoreStartsWithSoundOnAndTheOffButtonShown) {
  start();
  EXPECT_FALSE(paused());
  EXPECT_TRUE(offButton());
  EXPECT_FALSE(onButton());
}

TEST_F(chnagequalityTest, SoundSwitchedOffStaysOffAfterARelaunch) {
  start();
  press("soundoff");
  EXPECT_EQ(game.store.getInt(kSound), kSoundOff);
  EXPECT_TRUE(paused());
  EXPECT_TRUE(onButton());
  EXPECT_FALSE(offButton());

  // Only the store can carry the choice across, so the checks below show that the start applies it
  // again without a press.
  game.relaunch();
  game.frames(1);
  EXPECT_TRUE(paused());
  EXPECT_TRUE(onButton());
  EXPECT_FALSE(offButton());

  press("soundon");
  EXPECT_EQ(game.store.getInt(kSound), kSoundOn);
  EXPECT_FALSE(paused());
  EXPECT_TRUE(offButton());
  EXPECT_FALSE(onButton());
}

TEST_F(chnagequalityTest, AStoredValueItDoesNotKnowLeavesTheSceneAsItStarts) {
  game.store.setInt(kSound, 7);
  start();
  EXPECT_FALSE(paused());
  // Both showing means neither the on nor the off branch ran, as each of them hides one button.
  EXPECT_TRUE(offButton() && onButton());
}

TEST_F(chnagequalityTest, APlayingSoundIsHeldNotStoppedWhileSoundIsOff) {
  start();
  auto& music = game.component<engine::AudioSource>("/BGSound");
  ASSERT_TRUE(music.isPlaying());
  // Taken after the start, so the play on awake is already counted and any restart would raise the
  // number.
  const unsigned starts = music.playCount();
  press("soundoff");
  // Frames pass while the output is paused, giving a source that had been stopped time to show it.
  game.frames(10);
  press("soundon");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), starts) << "the sound went on from where it was, not from the start";
}

}  // namespace
}  // namespace game
