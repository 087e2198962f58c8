// The script registry of the game: every script class of the game, by the name scene files,
// buttons and scenario scripts use for it. Each class describes its own fields and methods in its
// reflect function; each subsystem lists its classes in its own register file.

#include "game/register.h"

namespace game {

void registerGameTypes(engine::Registry& registry) {
  registerFrontendTypes(registry);
  registerGarageTypes(registry);
  registerRunTypes(registry);
  registerVehicleTypes(registry);
  registerAdsTypes(registry);
  registerAidsTypes(registry);
}

}  // namespace game
