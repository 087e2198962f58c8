/*
 * Counts the bus's entries in a static that these triggers share, so the first since a reset
 * spawns the second environment and later ones the third. Each entry also enables the hazards
 * collected at start, skipping references that have become empty.
 */
#include "game/run/EnvSpawnScript.h"

#include "game/run/GamePlayHandler.h"
#include "game/vehicle/EnemyScript.h"

namespace game {

void EnvSpawnScript::onStart() {
  no = 0;
  myEnemyScript = world().findObjectsOfType<EnemyScript>();
}

void EnvSpawnScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  ++no;
  GamePlayHandler& run = *findScript<GamePlayHandler>("GamePlayHandler");
  if (no == 1)
    run.level2spawn();
  else
    run.level3spawn();
  for (const Ref<EnemyScript>& hazard : myEnemyScript)
    if (hazard) hazard->setEnabled(true);
}

void EnvSpawnScript::reflect(Reflect<EnvSpawnScript>& r) {
  r.field("myEnemyScript", &EnvSpawnScript::myEnemyScript).staticField("no", &EnvSpawnScript::no);
}

}  // namespace game
