// A frozen record played back: poses between frames, the gap between boxes, and the replay's
// slow-motion clock that loops with a pause at the contact.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/replay/BoxGap.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecord.h"

namespace engine::tests {
namespace {

// Checks the pieces a replay is drawn from, on records and boxes made by hand so that the expected
// numbers can be worked out on paper. The box helper turns its box about the vertical axis, which
// is enough to bring a corner round towards a face. The record tests ask for poses inside, before
// and after the recorded span. The player tests feed it real seconds and follow the recorded time
// through play, hold and restart.
OrientedBox box(glm::vec3 centre, glm::vec3 half, float yawDegrees = 0.0f) {
  OrientedBox b;
  b.centre = centre;
  b.half = half;
  b.axes = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  return b;
}

TEST(BoxGapTest, DistanceAndMeetingPoint) {
  struct Case {
    const char* what;
    OrientedBox a, b;
    float distance;
  };
  // Side by side, the centres are 3.5 apart and each half is 1, which leaves 1.5. Corner to
  // corner, the gap is 1 along x and 1 along z, so the distance is the square root of 2.
  const Case cases[] = {
      {"side by side", box({0, 0, 0}, {1, 1, 1}), box({3.5f, 0, 0}, {1, 1, 1}), 1.5f},
      {"overlapping", box({0, 0, 0}, {1, 1, 1}), box({1.5f, 0.2f, 0}, {1, 1, 1}), 0.0f},
      {"touching", box({0, 0, 0}, {1, 1, 1}), box({2, 0, 0}, {1, 1, 1}), 0.0f},
      // A corner turned towards a face: the corner of the turned box is sqrt(2) from its centre.
      {"corner to face", box({0, 0, 0}, {1, 1, 1}), box({4, 0, 0}, {1, 1, 1}, 45.0f), 3.0f - std::sqrt(2.0f)},
      {"corner to corner", box({0, 0, 0}, {1, 1, 1}), box({3, 0, 3}, {1, 1, 1}), std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    const BoxGap g = BoxGap::between(c.a, c.b);
    EXPECT_NEAR(g.distance, c.distance, 1e-3f) << c.what;
    // With no gap, one point has to serve for both boxes. The nearest point of a box to a point
    // inside it is that point itself, so a difference near zero shows that onA lies in the box.
    if (c.distance == 0.0f) {
      EXPECT_TRUE(glm::length(BoxGap::nearestOn(c.a, g.onA) - g.onA) < 1e-3f) << c.what << ": the point is in A";
      EXPECT_TRUE(glm::length(BoxGap::nearestOn(c.b, g.onA) - g.onA) < 1e-2f) << c.what << ": ... and in B";
    }
  }
}

// Object 7 goes from x = 0 to x = 10 and turns from 0 to 90 degrees between times 1 and 2. Object
// 9 is near in the second frame alone, for the case of a body missing from one side of the moment
// asked for.
ReplayRecord twoFrames() {
  ReplayRecord r;
  r.frames.resize(2);
  r.frames[0].time = 1.0;
  r.frames[1].time = 2.0;
  for (int k = 0; k < 2; ++k) {
    RecordedBody& b = r.frames[k].subject;
    b.object = 7;
    b.position = {k * 10.0f, 0, 0};
    b.rotation = glm::angleAxis(glm::radians(k * 90.0f), glm::vec3(0, 1, 0));
    b.box.centre = b.position;
  }
  r.frames[1].nearCount = 1;
  r.frames[1].near[0].object = 9;
  return r;
}

TEST(ReplayRecordTest, PosesBetweenFrames) {
  const ReplayRecord r = twoFrames();
  RecordedBody at;
  // 1.5 is halfway between the frames, so half of each change is due: x = 5 and 45 degrees.
  ASSERT_TRUE(r.poseAt(1.5, 7, at));
  EXPECT_NEAR(at.position.x, 5.0f, 1e-5f);
  EXPECT_NEAR(glm::degrees(glm::angle(at.rotation)), 45.0f, 1e-3f);
  ASSERT_TRUE(r.poseAt(0.0, 7, at)) << "before the first frame: the first pose";
  EXPECT_EQ(at.position.x, 0.0f);
  ASSERT_TRUE(r.poseAt(9.0, 7, at)) << "after the last: the last pose";
  EXPECT_EQ(at.position.x, 10.0f);
  EXPECT_TRUE(r.poseAt(1.5, 9, at)) << "in one of the two frames around the moment";
  EXPECT_FALSE(r.poseAt(1.5, 8, at)) << "in neither";
  // The contact is taken to be at the last frame, and the span runs from the first frame to it: 2
  // - 1 = 1.
  EXPECT_EQ(r.contactTime(), 2.0);
  EXPECT_EQ(r.span(), 1.0);
}

TEST(ReplayPlayerTest, PlaysTheLastTwoSecondsAtAQuarterSpeedThenHoldsAndLoops) {
  ReplayRecord r;
  r.frames.resize(181);
  for (std::size_t k = 0; k < r.frames.size(); ++k) r.frames[k].time = 10.0 + static_cast<double>(k) / Time::kStepsPerSecond;  // 3 s
  ReplayPlayer p;
  p.start(r);
  EXPECT_NEAR(p.from(), 11.0, 1e-9) << "two seconds before the contact";
  EXPECT_NEAR(p.to(), 13.0, 1e-9);
  p.advance(4.0);
  EXPECT_NEAR(p.time(), 12.0, 1e-9) << "four real seconds play one recorded second";
  p.advance(4.0);
  EXPECT_NEAR(p.time(), 13.0, 1e-9);
  EXPECT_TRUE(p.holding());
  // Half the pause keeps the contact on screen; the full pause after it overshoots the end by
  // another half. The time must still be 11.0, so the surplus is not played into the new round.
  p.advance(ReplayPlayer::kPause / 2);
  EXPECT_NEAR(p.time(), 13.0, 1e-9) << "the contact is held";
  p.advance(ReplayPlayer::kPause);
  EXPECT_NEAR(p.time(), 11.0, 1e-9) << "and the replay starts over";
  EXPECT_FALSE(p.holding());

  // A crash right at the start: what there is is played.
  ReplayRecord shortOne;
  shortOne.frames.resize(10);
  for (std::size_t k = 0; k < 10; ++k) shortOne.frames[k].time = 0.5 + static_cast<double>(k) / Time::kStepsPerSecond;
  // The same player is started again, so nothing of the first record may remain. Ten frames make
  // nine steps, less than two seconds, and the start is therefore the first frame's time.
  p.start(shortOne);
  EXPECT_NEAR(p.from(), 0.5, 1e-9);
  EXPECT_NEAR(p.to(), 0.5 + 9.0 / Time::kStepsPerSecond, 1e-9);
}

}  // namespace
}  // namespace engine::tests
