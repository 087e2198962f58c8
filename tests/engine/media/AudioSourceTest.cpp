// Audio sources: switching on is what starts a play-on-awake source (its own switch or its
// object's), switching on one that is on changes nothing, and a one-shot stops playing when its
// clip has played out, on the audio clock that the global audio pause holds.

#include "tests/engine/EngineTest.h"

#include "engine/media/AudioSource.h"
#include "engine/media/SoundClips.h"

namespace engine::tests {
namespace {

class AudioSourceTest : public EngineTest {
 protected:
  AudioSourceTest() { world->loadSceneText(R"({"objects": [{"name": "Holder"}]})"); }
  AudioSource& source(const std::string& clip, bool loop, bool playOnAwake) {
    GameObject& o = world->createObject(clip);
    o.setActive(false);  // set up before it wakes
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.playOnAwake = playOnAwake;
    o.setActive(true);
    return s;
  }
  /// Frames of `seconds` (rounded up) at the fixed step.
  void seconds(double s) { frame(static_cast<int>(s * engine::Time::kStepsPerSecond + 0.999)); }
};

TEST_F(AudioSourceTest, SwitchingOnStartsAPlayOnAwakeSourceAndSwitchingOnAgainChangesNothing) {
  // Enabled on an object that becomes active: it plays at once.
  AudioSource& music = source("music", true, true);
  EXPECT_TRUE(music.isPlaying());
  const unsigned first = music.playCount();

  // Off stops it; on again starts it from the top.
  music.setEnabled(false);
  EXPECT_FALSE(music.isPlaying());
  music.setEnabled(true);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), first + 1);

  // Stopped by something else while it stays on: switching it on again is no change.
  music.stop();
  music.setEnabled(true);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(music.playCount(), first + 1);

  // Its object hidden and shown: it becomes enabled and active again, so it plays again.
  music.gameObject().setActive(false);
  EXPECT_FALSE(music.isPlaying());
  music.gameObject().setActive(true);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(music.playCount(), first + 2);

  // Switched on while its object is hidden: it starts when the object is shown, not before.
  music.setEnabled(false);
  music.gameObject().setActive(false);
  music.setEnabled(true);
  EXPECT_FALSE(music.isPlaying());
  music.gameObject().setActive(true);
  EXPECT_TRUE(music.isPlaying());

  // A source that does not play on awake is only switched on.
  AudioSource& click = source("click", false, false);
  click.setEnabled(false);
  click.setEnabled(true);
  EXPECT_FALSE(click.isPlaying());
  EXPECT_EQ(click.playCount(), 0u);
}

TEST_F(AudioSourceTest, AOneShotPlaysForItsClipsLengthAndALoopPlaysOn) {
  const double crash = SoundClips::of("crash").seconds;
  ASSERT_GT(crash, 0.5);
  AudioSource& once = source("crash", false, false);
  AudioSource& loop = source("crash", true, false);
  once.play();
  loop.play();
  seconds(crash - 0.1);
  EXPECT_TRUE(once.isPlaying());
  seconds(0.2);
  EXPECT_FALSE(once.isPlaying()) << "a one-shot is over once its clip has played";
  EXPECT_TRUE(loop.isPlaying());
  // Played again, it is heard again for its length.
  once.play();
  EXPECT_TRUE(once.isPlaying());
  seconds(crash + 0.1);
  EXPECT_FALSE(once.isPlaying());
  // A name the synthesiser does not know is its short blip.
  AudioSource& blip = source("no-such-sound", false, false);
  blip.play();
  seconds(SoundClips::of(SoundClips::Clip::Blip).seconds + 0.05);
  EXPECT_FALSE(blip.isPlaying());
}

TEST_F(AudioSourceTest, TheAudioPauseAndASourcesPauseHoldTheClipWhereItIs) {
  const double fail = SoundClips::of("fail").seconds;
  AudioSource& s = source("fail", false, false);
  s.play();
  seconds(fail / 2);
  // Sound switched off: the clip does not move on, however long the pause.
  world->setAudioPaused(true);
  seconds(fail * 3);
  EXPECT_TRUE(s.isPlaying());
  world->setAudioPaused(false);
  seconds(fail / 2 - 0.1);
  EXPECT_TRUE(s.isPlaying());
  // The source's own pause holds it too; unPause goes on from there.
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  seconds(fail);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  seconds(0.2);
  EXPECT_FALSE(s.isPlaying());
  // Paused after its end, there is nothing to go on with.
  s.pause();
  s.unPause();
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace engine::tests
