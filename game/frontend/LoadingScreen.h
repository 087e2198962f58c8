#pragma once
// The loading screen: loads the game scene (build scene 1) in the background behind a progress
// bar and a percentage, and lets the new scene replace this one once it is fully loaded.

#include <memory>

#include "engine/scene/SceneLoad.h"
#include "game/GameScript.h"

namespace game {

class LoadingScreen : public Behaviour {
 public:
  /// Build scene the loading screen loads: the game scene.
  static constexpr int kGameScene = 1;
  /// Progress a held-back load reports once the scene is built; activation is released then.
  static constexpr float kHeldProgress = 0.9f;

  Ref<GameObject> loadingScreenobj;  ///< the loading screen's panel
  Ref<FilledImage> slider;           ///< the progress bar, 0 to 1
  Ref<TextLabel> counter;            ///< the percentage, "38%"
  /// The load in progress (set by the routine); shared with the world, which advances it.
  std::shared_ptr<SceneLoad> async;

  /// Shows the panel and starts loading the game scene.
  void loadingscreen();
  /// Follows the load a frame at a time until the new scene has replaced this one.
  Routine Loading();

  /// The label of a bar filled to `fill`: the nearest whole percent (halfway to the even
  /// neighbour) and "%".
  static std::string percentText(float fill);

  static void reflect(Reflect<LoadingScreen>& r);
};

}  // namespace game
