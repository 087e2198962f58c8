/*
 * Shows the completion dialog on a change from not complete to complete, which it finds by
 * comparing this frame's two conditions with the previous frame's. A dialog closed while a
 * condition still holds therefore stays closed.
 */
#include "game/run/LevelCompleteOpener.h"

#include "game/run/GamePlayHandler.h"
#include "game/vehicle/CarClass.h"

namespace game {

void LevelCompleteOpener::onStart() {
  myGamePlayHandler = world().findObjectOfType<GamePlayHandler>();
  myCarClass = world().findObjectOfType<CarClass>();
  // Seeding from the current state keeps a condition that already holds at start from counting as
  // a change.
  wasFull_ = barIsFull();
  wasAtEnd_ = atEndOfRoad();
}

bool LevelCompleteOpener::barIsFull() const { return myGamePlayHandler->ProgresssBar->fillAmount() >= 1.0f; }

bool LevelCompleteOpener::atEndOfRoad() const {
  const CarClass& bus = *myCarClass;
  const GameObject* road = bus.Targets.get();
  if (!road || road->childCount() == 0 || !bus.endMarker) return false;
  // With five waypoints, only child 4 as endMarker, less than kArriveDistance away, counts as the
  // end.
  return bus.endMarker.get() == &road->child(road->childCount() - 1) && CarClass::Distance < CarClass::kArriveDistance;
}

void LevelCompleteOpener::onUpdate() {
  const bool full = barIsFull();
  const bool atEnd = atEndOfRoad();
  if ((full && !wasFull_) || (atEnd && !wasAtEnd_)) myGamePlayHandler->CompleteDialouge->setActive(true);
  wasFull_ = full;
  wasAtEnd_ = atEnd;
}

void LevelCompleteOpener::reflect(Reflect<LevelCompleteOpener>& r) {
  r.order(30)
      .field("myGamePlayHandler", &LevelCompleteOpener::myGamePlayHandler)
      .field("myCarClass", &LevelCompleteOpener::myCarClass);
}

}  // namespace game
