// The frontend scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

#include "game/frontend/MainMenuScript.h"

namespace game {

void registerFrontendTypes(engine::Registry& registry) {
  registry.add<MainMenuScript>("MainMenuScript", &MainMenuScript::reflect);
}

}  // namespace game
