#include "game/vehicle/checkPosScript.h"

#include <string>

#include "game/vehicle/CarClass.h"

namespace game {

void checkPosScript::onCreate() {
  myCarClass = world().findObjectOfType<CarClass>();
  isclick = false;
}

void checkPosScript::onUpdate() {
  if (!(CarClass::Distance < CarClass::kArriveDistance)) return;
  if (!(isclick && isCheck)) return;
  // At the last waypoint of the road there is nothing to steer towards: nothing is counted, but
  // the leg's check is over. Left pending, it would count a free arrival at the start of the
  // next run (a restart keeps the leftover distance and flags) and put steering one ahead.
  if (!myCarClass->hasNextTarget()) {
    isCheck = false;
    return;
  }
  ScriptEnable();
  isCheck = false;
}

void checkPosScript::ScriptEnable() {
  if (!myCarClass->hasNextTarget()) return;
  CarClass& bus = *myCarClass;
  bus.NextTargetcall();
  ++CurrentScore;
  CurrentScoreText->text = std::to_string(CurrentScore);
  bus.setEnabled(true);
  CarClass::isTapClick = true;
  bus.SkidSound->play();
  CarClass::isSound = true;
  bus.carIdleSound->play();
  if (CarClass::isProgressBar)
    bus.ProgressBar->setFillAmount(bus.ProgressBar->fillAmount() + kProgressPerArrival);
  isclick = false;
}

void checkPosScript::reflect(Reflect<checkPosScript>& r) {
  r.order(20)
      .field("myCarClass", &checkPosScript::myCarClass)
      .field("CurrentScoreText", &checkPosScript::CurrentScoreText)
      .method("ScriptEnable", &checkPosScript::ScriptEnable)
      .staticField("isclick", &checkPosScript::isclick)
      .staticField("CurrentScore", &checkPosScript::CurrentScore)
      .staticField("isCheck", &checkPosScript::isCheck);
}

}  // namespace game
