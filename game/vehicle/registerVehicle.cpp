// The vehicle scripts of the game, registered for scene files, buttons and scenario scripts.

#include "game/register.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/CarSpeedScript.h"
#include "game/vehicle/DiamondScript.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/EnemyScript.h"
#include "game/vehicle/ParticleScript.h"
#include "game/vehicle/TestLookAt.h"
#include "game/vehicle/checkPosScript.h"

namespace game {

// Ties each script type to a name string and to the reflect function that lists its fields and
// methods. Content refers to the string, so a C++ class can be renamed freely while its string
// stays the same. A new vehicle script needs its own line here before it can be used by name.
void registerVehicleTypes(engine::Registry& registry) {
  registry.add<CarClass>("CarClass", &CarClass::reflect);
  registry.add<CarSpeedScript>("CarSpeedScript", &CarSpeedScript::reflect);
  registry.add<TestLookAt>("TestLookAt", &TestLookAt::reflect);
  registry.add<checkPosScript>("checkPosScript", &checkPosScript::reflect);
  registry.add<EnemyScript>("EnemyScript", &EnemyScript::reflect);
  registry.add<EdgeScoreScript>("EdgeScoreScript", &EdgeScoreScript::reflect);
  registry.add<DiamondScript>("DiamondScript", &DiamondScript::reflect);
  registry.add<ParticleScript>("ParticleScript", &ParticleScript::reflect);
}

}  // namespace game
