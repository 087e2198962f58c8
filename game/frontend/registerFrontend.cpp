// The frontend scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

namespace game {

void registerFrontendTypes(engine::Registry& registry) {
  (void)registry;
}

}  // namespace game
