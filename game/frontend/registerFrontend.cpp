// The frontend scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LoadingStarter.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RealTimeScript.h"
#include "game/frontend/chnagequality.h"

namespace game {

void registerFrontendTypes(engine::Registry& registry) {
  registry.add<MainMenuScript>("MainMenuScript", &MainMenuScript::reflect);
  registry.add<RealTimeScript>("RealTimeScript", &RealTimeScript::reflect);
  registry.add<LoadingScreen>("LoadingScreen", &LoadingScreen::reflect);
  registry.add<LoadingStarter>("LoadingStarter", &LoadingStarter::reflect);
  registry.add<chnagequality>("chnagequality", &chnagequality::reflect);
}

}  // namespace game
