#pragma once
// A world for testing the game's scripts on small scenes the test writes itself: the kit's game
// world, with a content folder for the test's scene files that a relaunch loads anew. Its store
// outlives relaunches; its outside world records screen captures.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

namespace game::tests {

using Json = nlohmann::ordered_json;

/// The test's content folder; a base before the world, which is made with it.
struct ContentFolder {
  testkit::TempFolder folder;
};

/// One launch of the game at a time over a store that persists between launches.
class ScriptTestWorld : public ContentFolder, public testkit::GameWorld {
 public:
  static constexpr float kFrame = engine::Time::kFixedStep;

  ScriptTestWorld() : GameWorld(engine::WorldConfig{folder.path(), folder.path() / "data", 7}) {}

  /// Writes `content` as the content file `relative` (e.g. "scenes/game.json").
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
  /// Quits and starts the game again (see TestWorld::relaunch), and loads the last scene anew.
  void relaunch() {
    GameWorld::relaunch();
    if (!scene_.is_null()) load(scene_);
  }

 private:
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
