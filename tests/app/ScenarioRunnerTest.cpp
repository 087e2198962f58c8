// The scenario runner as QA uses it: a passing and a failing script, the exact failure message,
// `frame until`, and syntax errors caught before anything runs.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "engine/scene/Registry.h"
#include "game/register.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs short scenario scripts through Scenario::parse and ScenarioRunner and checks both the
// verdict and the printed text. The fixture registers two small behaviours, writes a one-object
// scene that uses them, and hands each script to run(), which returns the runner's output and sets
// a pass flag. Scripts reach the behaviours by their registered names, so the strings in the
// fixture, the scene and the scripts have to agree. The syntax cases call the parser alone.
struct Counter : engine::Behaviour {
  // One value for the whole process, which hit() leaves alone: the passing script sets it to 3 and
  // expects 0 again after restart-process.
  static inline int taps = 0;
  int hits = 0;
  void hit() { ++hits; }
};

// Counts its updates: something that changes from frame to frame.
struct Ticker : engine::Behaviour {
  int frames = 0;
  void onUpdate() override { ++frames; }
};

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  ScenarioRunnerTest() {
    registry.add<Counter>("Counter").field("hits", &Counter::hits).method("hit", &Counter::hit)
        .staticField("taps", &Counter::taps);
    registry.add<Ticker>("Ticker").field("frames", &Ticker::frames);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // script loads it.
    std::ofstream(scene) << R"({"objects": [{"name": "Box", "components": [{"type": "Counter"},
        {"type": "TextLabel", "text": "hello"}, {"type": "Ticker"}]}]})";
  }
  std::string run(const std::string& text, bool& passed) {
    std::ostringstream out;
    app::ScenarioRunner runner(registry, folder.path(), out);
    // A syntax error throws out of parse before the runner starts and leaves passed untouched,
    // which is one reason callers set it to the opposite of what they expect.
    passed = runner.run(app::Scenario::parse(text, "check.scn"));
    return out.str();
  }
  engine::Registry registry;
  // ctest runs the tests of this file side by side: each gets its own folder for its scene file.
  testkit::TempFolder folder;
  // Has to stay declared after folder: members are built in order of declaration, and this one
  // calls folder.path().
  std::filesystem::path scene = folder.path() / "scene.json";
};

TEST_F(ScenarioRunnerTest, APassingScenario) {
  bool passed = false;
  const std::string out = run("scene " + scene.string() + R"(
call Counter.hit
call Counter.hit
expect field Counter.hits 2
expect label /Box "hello"
expect label Counter "hello"
store set UserCash 40
expect store UserCash 40
expect store-absent Diamond
set static Counter.taps 3
expect static Counter.taps 3
restart-process
expect static Counter.taps 0
)", passed);
  EXPECT_TRUE(passed) << out;
}

TEST_F(ScenarioRunnerTest, AFailingScenarioSaysFileLineExpectedAndGot) {
  bool passed = true;
  const std::string out = run("scene " + scene.string() + "\n" + R"(expect label /Box "bye"
expect field Counter.hits 1
expect active /Nowhere true
)", passed);
  EXPECT_FALSE(passed);
  EXPECT_NE(out.find("check.scn:2: expected label /Box \"bye\", got \"hello\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("check.scn:3: expected field Counter.hits 1, got 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("check.scn:4: expected active /Nowhere, got no object at /Nowhere\n"), std::string::npos) << out;
}

TEST_F(ScenarioRunnerTest, FrameUntilStepsUntilTheExpectationHoldsAndGivesUpWithTheLastMismatch) {
  bool passed = false;
  std::string out = run("scene " + scene.string() + R"(
frame until field Ticker.frames 5
expect field Ticker.frames 5
frame until field Ticker.frames 6
expect field Ticker.frames 6
)", passed);
  EXPECT_TRUE(passed) << out;
  // Frames count up from 0 in the newly loaded scene, so -1 never matches and the command stops at
  // its limit of 6000.
  out = run("scene " + scene.string() + "\nframe until field Ticker.frames -1\nexpect field Ticker.frames 6000\n", passed);
  EXPECT_FALSE(passed);
  // Position 0 means that nothing is printed ahead of this message.
  EXPECT_EQ(out.find("check.scn:2: 'frame until' ran 6000 frames: expected field Ticker.frames -1, got 6000\n"), 0u) << out;
}

TEST_F(ScenarioRunnerTest, SyntaxErrorsNameFileAndLine) {
  // Each script is paired with its whole error text. The valid first line of the first case shows
  // that lines are counted, and "word 3" counts from the word after the command: set, Cash, lots.
  const std::pair<const char*, const char*> cases[] = {
      {"frame\nfly away\n", "bad.scn:2: unknown command 'fly'"},
      {"expect label /A \"unclosed\n", "bad.scn:1: TEXT is missing its closing quote"},
      {"ads video maybe\n", "bad.scn:1: 'ads video' does not take 'maybe'"},
      {"store set Cash lots\n", "bad.scn:1: 'store' expects an integer as word 3"},
      {"frame until fill /A\n", "bad.scn:1: wrong number of words for 'expect fill'"},
      {"frame 3 4\n", "bad.scn:1: usage: frame [N] | frame until EXPECTATION"},
  };
  for (auto& [text, message] : cases) {
    try {
      app::Scenario::parse(text, "bad.scn");
      ADD_FAILURE() << "no error for " << text;
    } catch (const app::ScenarioSyntaxError& e) {
      // Wrapping what() in a string compares the characters; two plain char pointers would be
      // compared by address.
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
