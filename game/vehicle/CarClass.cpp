/*
 * Moves the bus along a copied group of waypoints. A tap advances i and picks endMarker, then each
 * frame closes part of the gap until the bus is near enough for the trails to come on. Steering
 * has its own index, j, which advances only through NextTargetcall. A taken tap clears isTapClick,
 * so further taps are ignored until the flag is set again.
 */
#include "game/vehicle/CarClass.h"

#include <algorithm>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "game/vehicle/TestLookAt.h"
#include "game/vehicle/checkPosScript.h"

namespace game {

void CarClass::onCreate() {
  isDistance = true;
  lookatscript = world().findObjectOfType<TestLookAt>();
  isSound = true;
  isTapClick = true;
  isProgressBar = true;
  TargetSpawn();
  j = 0;
}

void CarClass::TargetSpawn() {
  GameObject* route = world().loadTemplate("Targets");
  if (!route) throw std::runtime_error("the scene has no object template named \"Targets\" (the bus's route)");
  GameObject& copy = world().instantiate(*route);
  Targets = &copy;
  // The copy is a root of the scene. The bus's own parent (if any) does not move, so a waypoint
  // group placed in world space beside it drives the same.
  copy.setPosition(TargetPos->position());
  copy.setRotation(TargetPos->rotation());
}

// The sign is tested before the cast, because a negative index would turn into a huge unsigned
// value.
bool CarClass::hasWaypoint(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < Targets->childCount();
}

bool CarClass::hasNextTarget() const { return hasWaypoint(j + 1); }

void CarClass::setTrails(bool drawn) {
  lookatscript->tire1->emitting = drawn;
  lookatscript->tire2->emitting = drawn;
}

void CarClass::onTapClick() {
  if (!isTapClick) return;
  // The end of the road: no waypoint left to drive to, so the tap is not taken.
  if (!hasWaypoint(i + 1)) return;
  isTap = true;
  // Since i starts at -1, the first tap selects child 0. The check above has already made sure
  // that the new index exists.
  ++i;
  endMarker = &Targets->child(static_cast<std::size_t>(i));
  isDistance = true;
  // Only the first tap after a standstill swaps idle for moving sound; isSound is cleared below so
  // that later taps leave it playing.
  if (isSound) {
    carMovingSound->play();
    carIdleSound->stop();
    checkPosScript::isCheck = true;
  }
  isSound = false;
  setTrails(false);
  checkPosScript::isclick = true;
  isTapClick = false;
}

void CarClass::onUpdate() {
  if (!isTap) return;
  // The share applies to the remaining way, so the bus slows as it nears: speed 3 and a 0.02 s
  // frame cover 6% of the gap. The clamp to 1 keeps a long frame from overshooting the waypoint.
  const float t = std::clamp(time().deltaTime * speed, 0.0f, 1.0f);
  const glm::vec3 start = startMarker->position();
  const glm::vec3 target = endMarker->position();
  gameObject().setPosition(start + (target - start) * t);
  Distance = glm::distance(startMarker->position(), endMarker->position());
  // Distance stays below the limit on later frames, so isDistance lets the trails be switched on
  // once per leg; the next tap sets it again.
  if (Distance < kArriveDistance && isDistance) {
    setTrails(true);
    isDistance = false;
  }
}

// Requires hasNextTarget() to be true beforehand, because the raised j is used directly as the
// child index.
void CarClass::NextTargetcall() {
  ++j;
  GameObject& next = Targets->child(static_cast<std::size_t>(j));
  NextTarget = &next;
  lookatscript->NextTarget = &next;
}

void CarClass::reflect(Reflect<CarClass>& r) {
  r.order(10)
      .needsTemplate("Targets")
      .field("startMarker", &CarClass::startMarker)
      .field("endMarker", &CarClass::endMarker)
      .field("NextTarget", &CarClass::NextTarget)
      .field("speed", &CarClass::speed)
      .field("Targets", &CarClass::Targets)
      .field("lookatscript", &CarClass::lookatscript)
      .field("carMovingSound", &CarClass::carMovingSound)
      .field("carIdleSound", &CarClass::carIdleSound)
      .field("carCrashSound", &CarClass::carCrashSound)
      .field("SkidSound", &CarClass::SkidSound)
      .field("TargetPos", &CarClass::TargetPos)
      .field("ProgressBar", &CarClass::ProgressBar)
      .method("TargetSpawn", &CarClass::TargetSpawn)
      .method("onTapClick", &CarClass::onTapClick)
      .method("NextTargetcall", &CarClass::NextTargetcall)
      .staticField("isTap", &CarClass::isTap)
      .staticField("i", &CarClass::i)
      .staticField("j", &CarClass::j)
      .staticField("isSound", &CarClass::isSound)
      .staticField("isTapClick", &CarClass::isTapClick)
      .staticField("Distance", &CarClass::Distance)
      .staticField("isDistance", &CarClass::isDistance)
      .staticField("isProgressBar", &CarClass::isProgressBar);
}

}  // namespace game
