#pragma once
// A free-fly view for looking around the scene: the mouse axes turn the object it sits on, the
// movement axes fly it along its own forward and right directions.

#include "game/GameScript.h"

namespace game {

class cameraMove : public Behaviour {
 public:
  float rSpeed = 3.0f;   ///< degrees of turn per unit of mouse-axis input, per frame
  float mSpeed = 20.0f;  ///< flying speed in world units per second at full axis input
  float X = 0.0f;        ///< accumulated heading, degrees about the up axis
  float Y = 0.0f;        ///< accumulated pitch, degrees about the left axis (unlimited)

  /// Rewrites the rotation from X and Y every frame, then flies on the scaled frame time.
  void onUpdate() override;

  static void reflect(Reflect<cameraMove>& r);
};

}  // namespace game
