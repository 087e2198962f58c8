#pragma once
// Opens the level-complete dialog in the frame in which the run's progress bar becomes full (the
// bar fills only at arrivals, so the bus then stands at the waypoint it has just reached), and in
// the frame in which the bus reaches the last waypoint of its road, where there is nothing left to
// drive. The dialog's button (the run controller's CompleteresumeButtonClicked) empties the bar.

#include "game/GameScript.h"

namespace game {

class CarClass;
class GamePlayHandler;

class LevelCompleteOpener : public Behaviour {
 public:
  Ref<GamePlayHandler> myGamePlayHandler;  ///< the run controller, looked up when started
  Ref<CarClass> myCarClass;                ///< the bus, looked up when started

  void onStart() override;
  /// Runs after the arrival check, so a completing arrival opens the dialog in its own frame.
  void onUpdate() override;

  static void reflect(Reflect<LevelCompleteOpener>& r);

 private:
  bool barIsFull() const;
  bool atEndOfRoad() const;
  bool wasFull_ = false;   // the bar was full in the previous frame
  bool wasAtEnd_ = false;  // the bus was at the road's last waypoint in the previous frame
};

}  // namespace game
