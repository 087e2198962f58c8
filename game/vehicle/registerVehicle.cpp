// The vehicle scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

namespace game {

void registerVehicleTypes(engine::Registry& registry) {
  (void)registry;
}

}  // namespace game
