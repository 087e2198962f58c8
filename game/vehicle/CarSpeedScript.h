#pragma once
// Sits on each bus model: when the model is shown, the bus glides at that model's rate.

#include "game/GameScript.h"

namespace game {

class CarClass;

class CarSpeedScript : public Behaviour {
 public:
  float carSpeed = 1.0f;       ///< glide rate of this model, 1/s
  Ref<CarClass> mycarclass;    ///< the bus, looked up when created

  void onCreate() override;
  /// Gives the bus this model's glide rate.
  void onEnable() override;

  static void reflect(Reflect<CarSpeedScript>& r);
};

}  // namespace game
