// The aids scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"

#include "game/aids/LightControl.h"
#include "game/aids/ScreenShotScript.h"
#include "game/aids/cameraMove.h"

namespace game {

void registerAidsTypes(engine::Registry& registry) {
  registry.add<cameraMove>("cameraMove", &cameraMove::reflect);
  registry.add<LightControl>("LightControl", &LightControl::reflect);
  registry.add<ScreenShotScript>("ScreenShotScript", &ScreenShotScript::reflect);
}

}  // namespace game
