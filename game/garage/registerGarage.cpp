// The garage scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

#include "game/garage/BusSelectionScriptNew.h"

namespace game {

void registerGarageTypes(engine::Registry& registry) {
  registry.add<BusSelectionScriptNew>("BusSelectionScriptNew", &BusSelectionScriptNew::reflect);
}

}  // namespace game
