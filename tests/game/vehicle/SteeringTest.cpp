// The steering script: a turn limited to m_Speed degrees per second on the ground plane, and what
// its enabling resets.

#include "tests/game/run/RunWorld.h"

#include <glm/gtc/quaternion.hpp>

namespace game::tests {
namespace {

class SteeringTest : public RunWorld {
 protected:
  void SetUp() override {
    startRun();
    at("/Bus").setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // facing +Z
  }
  /// Heading of the bus in degrees, clockwise from +Z seen from above.
  float heading() const {
    const glm::vec3 f = at("/Bus").forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

TEST_F(SteeringTest, TurnsAtMostItsRateAndSettlesExactlyOnTheHeading) {
  steering().NextTarget = &at("/Level1POS/City");  // put it due right of the bus, below it
  at("/Level1POS/City").setPosition(at("/Bus").position() + glm::vec3(10.0f, -3.0f, 0.0f));
  frames(1);
  EXPECT_NEAR(heading(), 1.5f, 1e-3f) << "90 degrees per second, 1/60 s";
  frames(59);
  EXPECT_NEAR(heading(), 90.0f, 1e-3f);
  EXPECT_NEAR(at("/Bus").forward().y, 0.0f, 1e-6f) << "only the heading is followed, never the slope";
  frames(30);
  EXPECT_NEAR(heading(), 90.0f, 1e-3f);
}

TEST_F(SteeringTest, NoRateOrNoHeadingLeavesTheRotationAlone) {
  struct Case {
    const char* what;
    float rate;
    glm::vec3 offset;
  };
  for (const Case c : {Case{"rate 0", 0.0f, {10.0f, 0.0f, 0.0f}}, Case{"target straight above", 90.0f, {0.0f, 5.0f, 0.0f}}}) {
    at("/Bus").setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    steering().m_Speed = c.rate;
    steering().NextTarget = &at("/Level1POS/Farm");
    at("/Level1POS/Farm").setPosition(at("/Bus").position() + c.offset);
    frames(10);
    EXPECT_NEAR(heading(), 0.0f, 1e-4f) << c.what;
  }
}

TEST_F(SteeringTest, EnablingClearsAndShowsTheTrailsAndFacesTheFirstTarget) {
  steering().tire1->points = {glm::vec3(1.0f), glm::vec3(2.0f)};
  steering().tire2->points = {glm::vec3(1.0f)};
  steering().tire1->emitting = false;
  steering().NextTarget = &at("/Start");
  steering().setEnabled(false);
  steering().setEnabled(true);
  EXPECT_TRUE(steering().tire1->points.empty());
  EXPECT_TRUE(steering().tire2->points.empty());
  EXPECT_TRUE(steering().tire1->emitting);
  EXPECT_TRUE(steering().tire2->emitting);
  EXPECT_EQ(steering().NextTarget.get(), &at("/LookTargets/Face"));
}

TEST_F(SteeringTest, KeepsFollowingItsTargetAfterACrash) {
  ASSERT_TRUE(tapAndArrive());  // now steering towards waypoint 1, straight ahead
  steering().NextTarget = &at("/Level1POS/Snow");
  at("/Level1POS/Snow").setPosition(at("/Bus").position() + glm::vec3(-10.0f, 0.0f, 0.0f));
  CarClass::isTap = false;  // stopped as by a crash
  frames(30);
  EXPECT_NEAR(heading(), -45.0f, 1e-3f);
}

}  // namespace
}  // namespace game::tests
