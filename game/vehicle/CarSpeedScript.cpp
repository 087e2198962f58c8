/*
 * Copies an enabled model's carSpeed into the bus, which onCreate must have looked up before
 * onEnable writes to it.
 */
#include "game/vehicle/CarSpeedScript.h"

#include "game/vehicle/CarClass.h"

namespace game {

void CarSpeedScript::onCreate() { mycarclass = world().findObjectOfType<CarClass>(); }

void CarSpeedScript::onEnable() { mycarclass->speed = carSpeed; }

void CarSpeedScript::reflect(Reflect<CarSpeedScript>& r) {
  r.field("carSpeed", &CarSpeedScript::carSpeed).field("mycarclass", &CarSpeedScript::mycarclass);
}

}  // namespace game
