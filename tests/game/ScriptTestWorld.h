#pragma once
// A world for testing the game's scripts on small scenes the test writes itself: the game's script
// registry, a memory store that outlives relaunches, a headless outside world that records screen
// captures, a content folder for the test's scene files, and a manual clock at 2026-01-01 00:00.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/register.h"
#include "tests/support/TempFolder.h"

namespace game::tests {

using Json = nlohmann::ordered_json;

/// The headless outside world, also remembering each capture asked for.
class RecordingOutsideWorld : public engine::HeadlessOutsideWorld {
 public:
  struct Capture {
    std::filesystem::path file;
    int factor;
  };
  bool captureScreen(const std::filesystem::path& file, int factor) override {
    captures.push_back({file, factor});
    return HeadlessOutsideWorld::captureScreen(file, factor);
  }
  std::vector<Capture> captures;
};

/// One launch of the game at a time over a store that persists between launches.
class ScriptTestWorld {
 public:
  static constexpr float kFrame = engine::Time::kFixedStep;

  ScriptTestWorld() {
    game::registerGameTypes(registry);
    registry.restoreStatics();
    launch();
  }

  /// Writes `scene` as the content file `relative` (e.g. "scenes/game.json").
  void writeFile(const std::string& relative, const Json& content) {
    const std::filesystem::path file = folder.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content.dump(2);
  }
  /// Writes `scene` and loads it into the running world, as a launch does.
  void load(const Json& scene) {
    writeFile("scene.json", scene);
    scene_ = scene;
    world->loadSceneFile(folder.path() / "scene.json");
  }
  /// Quits and starts the game again: a new world over the same store, class-level flags back to
  /// their start values, the clock where it was, and the last scene loaded anew.
  void relaunch() {
    const std::uint64_t now = world->clock().nowTicks();
    world.reset();
    registry.restoreStatics();
    launch();
    world->clock().set(now);
    if (!scene_.is_null()) load(scene_);
  }

  /// Runs `n` frames of `dt` seconds.
  void frames(int n = 1, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }

  /// The object at a scene path ("/Garage/BuyButton"), active or not; fails the test when absent.
  engine::GameObject& object(const std::string& path) const {
    engine::GameObject* o = world->findPath(path);
    if (!o) throw std::invalid_argument("no object at " + path);
    return *o;
  }
  template <class T>
  T& component(const std::string& path) const {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::invalid_argument("no such component on " + path);
    return *c;
  }
  /// Calls a registered public method of the component T on `path`, as a button does.
  template <class T>
  void call(const std::string& path, const std::string& method, const engine::Value& arg = {}) {
    T& target = component<T>(path);
    world->guard(target.typeName(), method.c_str(), [&] { world->callMethod(target, method, arg); });
  }
  bool active(const std::string& path) const { return object(path).activeSelf(); }

  /// The log and error-log lines written so far, oldest first.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : world->log().lines()) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : world->log().lines())
      if (l.level == engine::LogLine::Level::Error) out.push_back(l.text);
    return out;
  }

  testkit::TempFolder folder;
  engine::Registry registry;
  engine::MemoryStore store;
  RecordingOutsideWorld outside;
  std::unique_ptr<engine::World> world;

 private:
  void launch() {
    world = std::make_unique<engine::World>(registry, store, outside,
                                            engine::WorldConfig{folder.path(), folder.path() / "data", 7});
    outside.setLog(&world->log());
    world->clock().set(engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0));
  }
  Json scene_;
};

/// A scene object for a JSON scene: { "name": name, "components": [...], "children": [...] }.
inline Json object(const std::string& name, Json components = Json::array(), Json children = Json::array(),
                   bool active = true) {
  Json o = {{"name", name}};
  if (!active) o["active"] = false;
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

/// A scene with these root objects.
inline Json scene(Json roots) { return Json{{"objects", std::move(roots)}}; }

}  // namespace game::tests
