#pragma once
// Opens the level-complete dialog in the frame in which the run's progress bar becomes full. The
// bar fills only at arrivals, so the bus then stands at the waypoint it has just reached. The
// dialog's button (the run controller's CompleteresumeButtonClicked) empties the bar again.

#include "game/GameScript.h"

namespace game {

class GamePlayHandler;

class LevelCompleteOpener : public Behaviour {
 public:
  Ref<GamePlayHandler> myGamePlayHandler;  ///< the run controller, looked up when started

  void onStart() override;
  /// Runs after the arrival check, so a completing arrival opens the dialog in its own frame.
  void onUpdate() override;

  static void reflect(Reflect<LevelCompleteOpener>& r);

 private:
  bool isFull() const;
  bool wasFull_ = false;  // the bar was full in the previous frame
};

}  // namespace game
