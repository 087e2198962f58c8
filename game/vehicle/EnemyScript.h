#pragma once
// The hazard on a traffic vehicle: while armed, touching the bus crashes it and fails the run.

#include "game/GameScript.h"

namespace game {

class CarClass;
class GamePlayHandler;

class EnemyScript : public Behaviour {
 public:
  bool isFail = false;                 ///< armed: touching the bus fails the run
  Ref<CarClass> mycarclass;            ///< the bus, looked up when created
  Ref<GamePlayHandler> myGamePlayclass; ///< the run controller, looked up when created

  void onCreate() override;
  /// A vehicle that is switched on is harmless until the run controller arms it.
  void onEnable() override;
  void onTriggerEnter(Collider& other) override;
  /// The crash: the bus stops with its crash sound, edge scoring stops, the run fails.
  void GameFail();

  static void reflect(Reflect<EnemyScript>& r);
};

}  // namespace game
