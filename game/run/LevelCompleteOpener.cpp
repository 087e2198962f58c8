#include "game/run/LevelCompleteOpener.h"

#include "game/run/GamePlayHandler.h"

namespace game {

void LevelCompleteOpener::onStart() {
  myGamePlayHandler = world().findObjectOfType<GamePlayHandler>();
  wasFull_ = isFull();
}

bool LevelCompleteOpener::isFull() const { return myGamePlayHandler->ProgresssBar->fillAmount() >= 1.0f; }

void LevelCompleteOpener::onUpdate() {
  const bool full = isFull();
  if (full && !wasFull_) myGamePlayHandler->CompleteDialouge->setActive(true);
  wasFull_ = full;
}

void LevelCompleteOpener::reflect(Reflect<LevelCompleteOpener>& r) {
  r.order(30).field("myGamePlayHandler", &LevelCompleteOpener::myGamePlayHandler);
}

}  // namespace game
