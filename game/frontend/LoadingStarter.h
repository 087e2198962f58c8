#pragma once
// Starts the loading screen as soon as the loading scene starts: the scene's start trigger for
// LoadingScreen.loadingscreen.

#include "game/GameScript.h"
#include "game/frontend/LoadingScreen.h"

namespace game {

class LoadingStarter : public Behaviour {
 public:
  /// The loading screen to start; when the scene leaves it empty, the scene's single LoadingScreen.
  Ref<LoadingScreen> loadingScreen;

  void onStart() override;

  static void reflect(Reflect<LoadingStarter>& r);
};

}  // namespace game
