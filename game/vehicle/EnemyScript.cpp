/*
 * Turns the player's touch on an armed vehicle into one failed run. onCreate finds the bus and the
 * run controller that GameFail works on, and onEnable disarms, so arming has to come after
 * switching on.
 */
#include "game/vehicle/EnemyScript.h"

#include "game/run/GamePlayHandler.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/ParticleScript.h"

namespace game {

void EnemyScript::onCreate() {
  myGamePlayclass = world().findObjectOfType<GamePlayHandler>();
  mycarclass = world().findObjectOfType<CarClass>();
}

void EnemyScript::onEnable() { isFail = false; }

void EnemyScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player") || !isFail) return;
  CarClass::isProgressBar = false;
  findScript<ParticleScript>("ParticleScript")->crashParticleEmitter();
  GameFail();
  // Disarming makes the crash one-shot: a further touch of this vehicle returns at the guard until
  // isFail is set again.
  isFail = false;
}

void EnemyScript::GameFail() {
  mycarclass->carIdleSound->stop();
  mycarclass->carCrashSound->play();
  CarClass::isTap = false;
  EdgeScoreScript::isDiamond = false;
  myGamePlayclass->ShowGameFail();
}

void EnemyScript::reflect(Reflect<EnemyScript>& r) {
  r.field("isFail", &EnemyScript::isFail)
      .field("mycarclass", &EnemyScript::mycarclass)
      .field("myGamePlayclass", &EnemyScript::myGamePlayclass)
      .method("GameFail", &EnemyScript::GameFail);
}

}  // namespace game
