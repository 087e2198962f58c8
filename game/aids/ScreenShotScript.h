#pragma once
// A development aid: each press of the F key saves a screen capture as "Image" + number + ".png"
// in the player's data folder, numbered on across launches through the progress store.

#include "game/GameScript.h"

namespace game {

class ScreenShotScript : public Behaviour {
 public:
  int resolutionX = 2;  ///< size of a capture as a multiple of the screen's resolution

  /// Picks up the numbering where the last launch left it.
  void onStart() override;
  void onUpdate() override;

  static void reflect(Reflect<ScreenShotScript>& r);

 private:
  int imageName = 0;  // number of the last capture ("ImageName")
};

}  // namespace game
