// Waypoint motion: where a follower stands along its legs, how it wraps or drives back, which way
// it faces on each leg, that it follows points changed while it runs (in code or by name), pausing,
// and that followers keep their own progress as others come and go.

#include "tests/engine/EngineTest.h"

#include "engine/nav/PathFollower.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Value.h"

namespace engine::tests {
namespace {

class PathFollowerTest : public EngineTest {
 protected:
  PathFollower& follower(std::vector<glm::vec3> points, float speed, const std::string& mode = "restart") {
    GameObject& o = world->createObject("car");
    auto& p = o.addComponent<PathFollower>();
    p.points = std::move(points);
    p.speed = speed;
    p.loopMode = mode;
    frame(1, 0.0f);  // it starts, and stands at the first point
    return p;
  }
  void expectAt(const PathFollower& p, glm::vec3 at, const char* what) {
    const glm::vec3 is = p.gameObject().position();
    EXPECT_NEAR(is.x, at.x, 1e-3f) << what;
    EXPECT_NEAR(is.y, at.y, 1e-3f) << what;
    EXPECT_NEAR(is.z, at.z, 1e-3f) << what;
  }
  void expectFacing(const PathFollower& p, glm::vec3 way, const char* what) {
    const glm::vec3 f = p.gameObject().forward();
    EXPECT_NEAR(glm::dot(f, glm::normalize(way)), 1.0f, 1e-4f) << what;
  }
};

TEST_F(PathFollowerTest, AlongThreeLegsItFacesEachWayAndStartsOverAtTheEnd) {
  // Legs of 10 (+x), 5 (+z) and 10 (-x): 25 in all; 6 units per second, a tenth of a second a frame.
  PathFollower& p = follower({{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}}, 6.0f);
  EXPECT_FLOAT_EQ(p.length(), 25.0f);
  struct Stop {
    int frames;
    glm::vec3 at, facing;
    const char* what;
  };
  const Stop stops[] = {
      {10, {6, 0, 0}, {1, 0, 0}, "first leg"},
      {10, {10, 0, 2}, {0, 0, 1}, "second leg"},
      {10, {7, 0, 5}, {-1, 0, 0}, "third leg"},
      {10, {1, 0, 5}, {-1, 0, 0}, "third leg, further"},
      {10, {5, 0, 0}, {1, 0, 0}, "started over: 30 is 5 into the path"},
  };
  for (const Stop& s : stops) {
    frame(s.frames, 0.1f);
    expectAt(p, s.at, s.what);
    expectFacing(p, s.facing, s.what);
  }
}

TEST_F(PathFollowerTest, ACycleDrivesBackToTheFirstPoint) {
  PathFollower& p = follower({{0, 0, 0}, {8, 0, 0}, {8, 0, 6}}, 10.0f, "cycle");
  EXPECT_FLOAT_EQ(p.length(), 24.0f) << "8 + 6 + the way back, 10";
  frame(18, 0.1f);  // 18 along: 4 into the way back from (8, 0, 6) to (0, 0, 0)
  expectAt(p, {8 - 3.2f, 0, 6 - 2.4f}, "on the way back");
  expectFacing(p, {-8, 0, -6}, "on the way back");
  frame(8, 0.1f);  // 26: 2 into the first leg again
  expectAt(p, {2, 0, 0}, "round again");
}

TEST_F(PathFollowerTest, PointsChangedWhileItRunsAreFollowed) {
  PathFollower& p = follower({{0, 0, 0}, {10, 0, 0}}, 10.0f);
  frame(5, 0.1f);
  expectAt(p, {5, 0, 0}, "halfway");
  p.points[1] = {0, 0, 20};  // the same number of points, another lane
  frame(1, 0.1f);
  expectAt(p, {0, 0, 6}, "6 along the new lane");
  expectFacing(p, {0, 0, 1}, "the new lane's way");
  EXPECT_FLOAT_EQ(p.length(), 20.0f);
  p.points.push_back({0, 0, 40});
  p.loopMode = "cycle";
  frame(1, 0.1f);
  expectAt(p, {0, 0, 7}, "a point more");
}

TEST_F(PathFollowerTest, APauseHoldsItForItsTimeOrUntilResumed) {
  PathFollower& p = follower({{0, 0, 0}, {100, 0, 0}}, 10.0f);
  frame(2, 0.1f);
  p.pause(0.5f);
  frame(3, 0.1f);
  expectAt(p, {2, 0, 0}, "paused");
  frame(3, 0.1f);
  EXPECT_FALSE(p.isPaused());
  p.pause(0.0f);
  frame(20, 0.1f);
  EXPECT_TRUE(p.isPaused()) << "0 holds until resumed";
  const float held = p.gameObject().position().x;
  p.resume();
  frame(1, 0.1f);
  EXPECT_NEAR(p.gameObject().position().x, held + 1.0f, 1e-3f);
}

// Moving followers share one packed array of lanes: hiding, destroying and copying move lanes in
// and out of it, and every follower must keep its own progress, speed and pause through that.
TEST_F(PathFollowerTest, FollowersComingAndGoingKeepTheirOwnProgress) {
  PathFollower& a = follower({{0, 0, 0}, {100, 0, 0}}, 10.0f);
  PathFollower& b = follower({{0, 0, 5}, {100, 0, 5}}, 20.0f);
  PathFollower& c = follower({{0, 0, 9}, {100, 0, 9}}, 30.0f);
  frame(1, 0.1f);
  expectAt(a, {1, 0, 0}, "a moved");
  a.gameObject().setActive(false);  // a's lane leaves; the last one takes its place
  a.pause(0.0f);                    // said while hidden: it holds once shown again
  frame(2, 0.1f);
  expectAt(a, {1, 0, 0}, "a hidden stays");
  expectAt(b, {2 + 4, 0, 5}, "b went on");
  expectAt(c, {3 + 6, 0, 9}, "c went on at its own speed");
  world->destroy(&b.gameObject());
  frame(1, 0.1f);  // b moves once more, then goes at the end of the frame
  a.gameObject().setActive(true);
  frame(1, 0.1f);
  expectAt(a, {1, 0, 0}, "a shown again, still paused");
  EXPECT_TRUE(a.isPaused());
  expectAt(c, {15, 0, 9}, "c unaffected by b's going");
  a.resume();
  GameObject& copy = world->instantiate(c.gameObject());
  auto& c2 = *copy.getComponent<PathFollower>();
  EXPECT_FLOAT_EQ(c2.distance(), 0.0f) << "a copy starts at its own start offset";
  c.pause(0.0f);
  frame(2, 0.1f);
  expectAt(a, {3, 0, 0}, "a resumed from where it was");
  expectAt(c, {15, 0, 9}, "c paused");
  expectAt(c2, {6, 0, 9}, "its copy moves on its own");
}

// A field set by name (a scene file, the scenario runner's set) is followed like one set in code.
TEST_F(PathFollowerTest, FieldsSetByNameAreFollowed) {
  PathFollower& p = follower({{0, 0, 0}, {100, 0, 0}}, 10.0f);
  frame(1, 0.1f);
  const TypeInfo& info = *p.typeInfo();
  info.field("speed")->set(p, Value(50.0f));
  frame(1, 0.1f);
  expectAt(p, {6, 0, 0}, "the new speed");
  info.field("points")->setAt(p, 1, Value(glm::vec3(0, 0, 100)));
  info.field("faceDirection")->set(p, Value(false));
  frame(1, 0.1f);
  expectAt(p, {0, 0, 11}, "the new lane");
  expectFacing(p, {1, 0, 0}, "no longer turned to the new lane's way");
}

}  // namespace
}  // namespace engine::tests
