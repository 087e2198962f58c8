#pragma once
// SceneList: the build's scenes in order (0 the loading scene, 1 the game scene), read from the
// content file scenes.json: { "scenes": ["scenes/loading.json", "scenes/game.json"] }.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class SceneList {
 public:
  /// Scene files relative to `contentDir`. Throws SceneError when scenes.json is missing or bad.
  static std::vector<std::string> load(const std::filesystem::path& contentDir);
};

}  // namespace engine
