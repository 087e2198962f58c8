// The game's crash recorder on the small game scene: it records only while the game moves, a
// crash freezes the last seconds with the vehicle that touched the bus named and the contact
// where their boxes meet, the view shows while a crash's dialog is up and the player wants it,
// and the player's setting is read at start and kept.

#include "tests/game/run/RunWorld.h"

#include "engine/replay/BoxGap.h"
#include "game/replay/CrashRecorder.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/EnemyScript.h"

namespace game::tests {
namespace {

class CrashRecorderTest : public RunWorld {
 protected:
  ~CrashRecorderTest() override { recorder.detach(); }
  void attachAndStart() {
    recorder.attach(*world);
    startRun();
    adsReady(true);
  }
  CrashRecorder recorder;
};

TEST_F(CrashRecorderTest, ACrashFreezesTheLastSecondsWithTheVehicleThatTouchedTheBus) {
  attachAndStart();
  ASSERT_TRUE(tapAndArrive());
  seconds(3.5f);
  const engine::GameObject& car = at("/Level1Traffic/Car2");
  ASSERT_TRUE(car.getComponent<EnemyScript>()->isFail) << "the traffic is armed";
  EXPECT_FALSE(recorder.replaying());
  hitBusWith("/Level1Traffic/Car2");
  frames(1);
  ASSERT_TRUE(shown("/Canvas/ReviveDialog"));
  ASSERT_EQ(recorder.crashes(), 1);
  EXPECT_TRUE(recorder.replaying());

  const engine::ReplayRecord& r = recorder.frozen();
  EXPECT_EQ(r.frames.size(), CrashRecorder::kFrames) << "three seconds";
  EXPECT_NEAR(r.span(), 3.0, 0.05);
  EXPECT_EQ(r.contactObject, car.id().serial);
  EXPECT_EQ(r.nameOf(car.id().serial), "Level1Traffic/Car2");
  EXPECT_EQ(r.nameOf(at("/Bus").id().serial), "Bus");
  const engine::RecordedFrame& last = r.frames.back();
  const engine::RecordedBody* v = r.bodyIn(r.frames.size() - 1, r.contactObject);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(engine::BoxGap::between(last.subject.box.oriented(), v->box.oriented()).distance, 0.0f) << "the boxes touch";
  EXPECT_EQ(v->flags & engine::RecordedBody::kArmed, 0u) << "the fail step disarmed it in that frame";
  EXPECT_LT(glm::distance(r.contactPoint, car.position()), 3.0f);
  bool tapped = false;
  for (const auto& f : r.frames) tapped = tapped || (f.events & engine::RecordedFrame::kTap);
  EXPECT_FALSE(tapped) << "the tap was more than three seconds before";

  // The record stays as it is while the dialog is up, though the frames go on.
  const double contact = r.contactTime();
  seconds(1.0f);
  EXPECT_EQ(recorder.frozen().contactTime(), contact);
  EXPECT_EQ(recorder.crashes(), 1);
  // A revive takes the view back to the live scene, and keeps the record for saving.
  handler().watchVideToReviveButtonClicked();
  EXPECT_FALSE(recorder.replaying()) << "at once, before the next frame";
  frames(1);
  EXPECT_FALSE(recorder.replaying());
  EXPECT_FALSE(recorder.frozen().empty());
}

TEST_F(CrashRecorderTest, ACrashRightAfterARestartReplaysWhatThereIs) {
  // The restart puts the bus back at its start: what was recorded before is of another place.
  attachAndStart();
  ASSERT_TRUE(tapAndArrive());
  ASSERT_TRUE(tapAndArrive());
  handler().RestartBtnClicked();
  menu().PlayButtonClicked();
  frames(20);
  hitBusWith("/Level1Traffic/Car1");
  frames(1);
  ASSERT_EQ(recorder.crashes(), 1);
  const engine::ReplayRecord& r = recorder.frozen();
  EXPECT_LT(r.frames.size(), CrashRecorder::kFrames);
  EXPECT_GT(r.frames.size(), 5u);
  EXPECT_NEAR(recorder.player().from(), r.frames.front().time, 1e-9) << "less than two seconds: all of it";
}

TEST_F(CrashRecorderTest, APausedGameRecordsNothing) {
  startRun();
  recorder.attach(*world);
  frames(10);
  const std::size_t before = recorder.recordedFrames();
  EXPECT_EQ(before, 5u) << "every other frame";
  world->time().timeScale = 0.0f;
  seconds(5.0f);
  EXPECT_EQ(recorder.recordedFrames(), before);
  world->time().timeScale = 1.0f;
  frames(2);
  EXPECT_EQ(recorder.recordedFrames(), before + 1) << "every other frame";
}

TEST_F(CrashRecorderTest, ThePlayersSettingIsReadAtStartAndKept) {
  struct Case {
    int stored;  // 0: none stored
    bool on;
  };
  for (const Case c : {Case{0, true}, Case{kReplayOn, true}, Case{kReplayOff, false}, Case{7, true}}) {
    store.clear();
    if (c.stored) store.setInt(kReplay, c.stored);
    CrashRecorder r;
    r.attach(*world);
    EXPECT_EQ(r.viewOn(), c.on) << "stored " << c.stored;
    r.toggleView();
    EXPECT_EQ(store.getInt(kReplay, 0), c.on ? kReplayOff : kReplayOn);
    r.detach();
  }
  // Off: a crash is still recorded, but not shown.
  store.setInt(kReplay, kReplayOff);
  attachAndStart();
  seconds(1.0f);
  hitBusWith("/Level1Traffic/Car1");
  frames(1);
  EXPECT_EQ(recorder.crashes(), 1);
  EXPECT_FALSE(recorder.replaying());
}

}  // namespace
}  // namespace game::tests
