/*
 * Hides one environment piece when the player's collider enters; other colliders are ignored.
 */
#include "game/run/EnvOffScript.h"

namespace game {

void EnvOffScript::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag("Player")) oldEnv->setActive(false);
}

void EnvOffScript::reflect(Reflect<EnvOffScript>& r) { r.field("oldEnv", &EnvOffScript::oldEnv); }

}  // namespace game
