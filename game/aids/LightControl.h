#pragma once
// A flickering light: the Light on the same object gets a new random intensity every frame.

#include "game/GameScript.h"

namespace game {

class LightControl : public Behaviour {
 public:
  /// Lowest and highest intensity of the flicker.
  static constexpr float kMinIntensity = 4.0f;
  static constexpr float kMaxIntensity = 5.0f;

  float nRand = 0.0f;  ///< the intensity given to the light in the current frame

  void onUpdate() override;

  static void reflect(Reflect<LightControl>& r);
};

}  // namespace game
