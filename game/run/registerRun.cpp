// The run scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

namespace game {

void registerRunTypes(engine::Registry& registry) {
  (void)registry;
}

}  // namespace game
