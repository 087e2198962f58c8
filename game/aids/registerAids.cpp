// The aids scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

namespace game {

void registerAidsTypes(engine::Registry& registry) {
  (void)registry;
}

}  // namespace game
