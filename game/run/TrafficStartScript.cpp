/*
 * Counts the player's entries in a shared index and moves the run on one traffic wave accordingly.
 * The first entry brings in wave 2; later ones bring in wave 3, with level3index deciding whether
 * it must be made first.
 */
#include "game/run/TrafficStartScript.h"

#include "game/run/GamePlayHandler.h"

namespace game {

void TrafficStartScript::onStart() {
  index = 0;
  myGamePlayHandler = world().findObjectOfType<GamePlayHandler>();
}

void TrafficStartScript::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // The count is static, so entering two different triggers gives 1 and then 2.
  ++index;
  GamePlayHandler& run = *myGamePlayHandler;
  if (index == 1) {
    run.Level1Traffic->setActive(false);
    run.Level2Traffic->setActive(true);
    world().destroy(run.Level1ENV);
    return;
  }
  if (GamePlayHandler::level3index == 1) {
    log().info("helloooooooooooooo");
    run.TrafficInstantiateLevel3();
    // The first wait of the filling-in runs on this trigger; the later runs on the controller.
    startRoutine(run.LevelTHREETraffic(), "LevelTHREETraffic");
    run.Level2Traffic->setActive(false);
    world().destroy(run.Level2ENV);
    // Marks wave 3 as made, so a later entry only switches it on below.
    GamePlayHandler::level3index = 2;
    return;
  }
  world().destroy(run.Level2ENV);
  run.Level2Traffic->setActive(false);
  run.Level3Traffic->setActive(true);
}

void TrafficStartScript::reflect(Reflect<TrafficStartScript>& r) {
  r.field("myGamePlayHandler", &TrafficStartScript::myGamePlayHandler)
      .staticField("index", &TrafficStartScript::index);
}

}  // namespace game
