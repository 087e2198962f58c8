/*
 * Adds a picked-up diamond to the stored count and hides its object. The gate is one flag for the
 * whole class, so a single diamond's onStart shuts it for all of them.
 */
#include "game/vehicle/DiamondScript.h"

#include <string>

#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"

namespace game {

void DiamondScript::onStart() {
  myGamePlayHandler = world().findObjectOfType<GamePlayHandler>();
  isDiamond = false;
}

void DiamondScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player") || !isDiamond) return;
  myGamePlayHandler->DiamondAnimCall();
  playNamedSound("diamond");
  // Starts from the stored count, not this object's field, so other diamonds' pickups are
  // included: 7 stored becomes 8.
  diamondCol = addToCount(store().getInt(kDiamond, kDiamondDefault), 1);
  // The HUD shows the new count without the leading space the other counters carry.
  myGamePlayHandler->DiamondText->text = std::to_string(diamondCol);
  store().setInt(kDiamond, diamondCol);
  gameObject().setActive(false);
}

void DiamondScript::reflect(Reflect<DiamondScript>& r) {
  r.field("diamondCol", &DiamondScript::diamondCol)
      .field("myGamePlayHandler", &DiamondScript::myGamePlayHandler)
      .staticField("isDiamond", &DiamondScript::isDiamond);
}

}  // namespace game
