/*
 * Deactivates touched objects tagged "pole" rather than destroying them, so they can be shown
 * again.
 */
#include "game/run/PoleScript.h"

namespace game {

void PoleScript::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag("pole")) other.gameObject().setActive(false);
}

void PoleScript::reflect(Reflect<PoleScript>&) {}

}  // namespace game
