// The run scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"
#include "game/run/EnvOffScript.h"
#include "game/run/EnvSpawnScript.h"
#include "game/run/GamePlayHandler.h"
#include "game/run/LevelCompleteOpener.h"
#include "game/run/PoleScript.h"
#include "game/run/TrafficStartScript.h"

namespace game {

void registerRunTypes(engine::Registry& registry) {
  registry.add<GamePlayHandler>("GamePlayHandler", &GamePlayHandler::reflect);
  registry.add<EnvSpawnScript>("EnvSpawnScript", &EnvSpawnScript::reflect);
  registry.add<TrafficStartScript>("TrafficStartScript", &TrafficStartScript::reflect);
  registry.add<EnvOffScript>("EnvOffScript", &EnvOffScript::reflect);
  registry.add<PoleScript>("PoleScript", &PoleScript::reflect);
  registry.add<LevelCompleteOpener>("LevelCompleteOpener", &LevelCompleteOpener::reflect);
}

}  // namespace game
