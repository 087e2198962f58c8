/*
 * Pays a score bonus when the player leaves a trigger, behind a flag that one starting edge lowers
 * for all.
 */
#include "game/vehicle/EdgeScoreScript.h"

#include "game/run/GamePlayHandler.h"
#include "game/vehicle/checkPosScript.h"

namespace game {

void EdgeScoreScript::onStart() {
  myGamePlayHandler = world().findObjectOfType<GamePlayHandler>();
  isDiamond = false;
}

void EdgeScoreScript::onTriggerExit(Collider& other) {
  if (!other.gameObject().compareTag("Player") || !isDiamond) return;
  myGamePlayHandler->TextAnimOff();
  myGamePlayHandler->TextAnimCall();
  // Only the number changes here: 5 becomes 7, and the next arrival shows 8.
  checkPosScript::CurrentScore += kEdgeBonus;
}

void EdgeScoreScript::reflect(Reflect<EdgeScoreScript>& r) {
  r.field("myGamePlayHandler", &EdgeScoreScript::myGamePlayHandler)
      .staticField("isDiamond", &EdgeScoreScript::isDiamond);
}

}  // namespace game
