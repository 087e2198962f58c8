// Background scene loads: progress in slices (a fixed count of objects, or a time budget per
// frame), held activation at exactly 0.9, replacement of the
// running scene in the frame after the release, and a bad file ending the load with an error line.

#include "tests/engine/EngineTest.h"

#include <fstream>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoad.h"

namespace engine::tests {
namespace {

class SceneLoadTest : public EngineTest {
 protected:
  SceneLoadTest() {
    dir = std::filesystem::temp_directory_path() / ("scene-load-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "scenes.json") << R"({"scenes": ["first.json", "second.json", "broken.json"]})";
    std::ofstream(dir / "first.json") << R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "label": "old"}]}]})";
    std::string many;
    for (int i = 0; i < 400; ++i) many += std::string(i ? "," : "") + R"({"name": "Thing)" + std::to_string(i) + "\"}";
    std::ofstream(dir / "second.json") << R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "new"}]}, )" << many << "]}";
    std::ofstream(dir / "broken.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
    newWorld({dir, dir, 0});
  }
  ~SceneLoadTest() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SceneLoadTest, HeldActivationStopsAtExactlyNineTenthsThenTheSceneIsReplaced) {
  world->loadScene(0);
  frame();
  take();
  auto load = world->loadSceneAsync(1);
  load->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    frame();
    seen.push_back(load->progress());
  }
  EXPECT_EQ(seen.front(), 0.0f) << "the first slice reads and parses";
  EXPECT_GT(seen[1], 0.0f);
  EXPECT_LT(seen[1], 0.9f) << "400 objects take more than one slice";
  EXPECT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_NE(world->find("Old"), nullptr) << "the old scene runs on while the new one is held";
  EXPECT_EQ(world->find("New"), nullptr);
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), "new.onCreate") == journal.end());
  load->allowSceneActivation = true;
  frame();
  // The frame that finds the load released is still the old scene's (it is drawn first).
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(load->activatesNextFrame());
  EXPECT_TRUE(world->sceneChangeDue());
  EXPECT_GT(load->progress(), 0.9f) << "released, it is no longer the held 0.9";
  EXPECT_LT(load->progress(), 1.0f);
  EXPECT_NE(world->find("Old"), nullptr);
  EXPECT_EQ(world->find("New"), nullptr);
  frame();
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(world->sceneChangeDue());
  EXPECT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world->find("Old"), nullptr);
  EXPECT_NE(world->find("New"), nullptr);
  const auto j = take();
  EXPECT_NE(std::find(j.begin(), j.end(), "old.onDestroy"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "new.onCreate"), j.end());
}

// Without a budget the slices are counted in objects, the same on every machine; with one, a frame
// builds for as long as its budget allows.
TEST_F(SceneLoadTest, ATimeBudgetBuildsAsMuchAsFitsInAFrame) {
  struct Case {
    double budget;
    int buildingFrames;  // frames after the one that parses until the held 0.9
  };
  // 401 objects, a slice of kObjectsPerSlice a frame (more than one slice, fewer than 401)
  constexpr std::size_t kObjects = 401;
  static_assert(engine::SceneLoad::kObjectsPerSlice > 1 && engine::SceneLoad::kObjectsPerSlice < kObjects);
  const int slices = static_cast<int>((kObjects + engine::SceneLoad::kObjectsPerSlice - 1) / engine::SceneLoad::kObjectsPerSlice);
  for (const Case c : {Case{0.0, slices}, Case{60.0, 1}}) {
    world->loadScene(0);
    frame();
    world->setSceneLoadBudget(c.budget);
    auto load = world->loadSceneAsync(1);
    load->allowSceneActivation = false;
    frame();
    EXPECT_EQ(load->progress(), 0.0f) << "the first slice reads and parses";
    int frames = 0;
    while (load->progress() < 0.9f && frames < 100) {
      frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.buildingFrames) << "budget " << c.budget << " s: 401 objects";
    load->allowSceneActivation = true;
    frame();
    frame();
    EXPECT_TRUE(load->isDone());
    world->setSceneLoadBudget(0.0);
  }
}

TEST_F(SceneLoadTest, ABadSceneEndsTheLoadWithOneErrorLineAndKeepsTheRunningScene) {
  world->loadScene(0);
  auto load = world->loadSceneAsync(2);
  // Three frames, yet one error line: the failure is logged once and not again in each frame.
  frame(3);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(world->log().errorCount(), 1u);
  EXPECT_NE(world->loadError().find("broken.json: at /objects/0/components/0/type: unknown component type 'Nope'"),
            std::string::npos);
  EXPECT_NE(world->find("Old"), nullptr);
  // Only indexes 0 to 2 exist. A direct load throws, while the background load reports through
  // failed() and loadError().
  EXPECT_THROW(world->loadScene(7), SceneError);
}

}  // namespace
}  // namespace engine::tests
