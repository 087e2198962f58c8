#pragma once
// The fixture of the run and bus tests (tests/game/run, tests/game/vehicle): the kit's game world
// (tests/support/GameWorld.h), loading the small game scene RunScene.json — the bus
// with two models, tyre trails, crash effects, sounds and pole sensor; the waypoint template
// "Targets" (six waypoints); traffic wave 1 (three vehicles) and the templates of waves 2 and 3
// (two vehicles each); one diamond, two scoring edges and the environment and traffic triggers;
// the HUD, the run's dialogs and the main menu — and short-hands for its objects, the tap / drive /
// arrive cycle, a pass through a trigger, a vehicle put on the bus and the ads' readiness.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ads/AdServices.h"
#include "game/frontend/MainMenuScript.h"
#include "game/run/GamePlayHandler.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/TestLookAt.h"
#include "game/vehicle/checkPosScript.h"
#include "tests/support/GameWorld.h"

namespace game::tests {

class RunWorld : public ::testing::Test, protected testkit::GameWorld {
 protected:
  RunWorld() : GameWorld(engine::WorldConfig{CROSSTOWN_CONTENT_DIR, std::filesystem::temp_directory_path(), 7}) {}

  /// Loads the small game scene, as a launch does.
  void load() { world->loadSceneFile(std::string(CROSSTOWN_TEST_DIR) + "/game/run/RunScene.json"); }
  /// Loads the scene and lets the start-up finish (autoplay, wave 2 filled in), then prepares a
  /// fresh run with the restart and starts it with Play. The log starts empty afterwards.
  void startRun() {
    load();
    seconds(4.0f);
    handler().RestartBtnClicked();
    menu().PlayButtonClicked();
    frames(1);
    clearLog();
  }

  engine::GameObject& at(const std::string& path) const { return object(path); }
  template <class T>
  T& on(const std::string& path) const {
    return component<T>(path);
  }

  GamePlayHandler& handler() const { return on<GamePlayHandler>("/Game"); }
  CarClass& bus() const { return on<CarClass>("/Bus"); }
  TestLookAt& steering() const { return on<TestLookAt>("/Bus"); }
  checkPosScript& check() const { return on<checkPosScript>("/Check"); }
  MainMenuScript& menu() const { return on<MainMenuScript>("/MainMenu"); }
  engine::GameObject& waypoint(int index) const { return bus().Targets->child(static_cast<std::size_t>(index)); }

  /// The player's tap, then frames until the bus has arrived (taps accepted again); false if it
  /// did not arrive within 10 s.
  bool tapAndArrive() {
    bus().onTapClick();
    for (int k = 0; k < 600; ++k) {
      frames(1);
      if (CarClass::isTapClick) return true;
    }
    return false;
  }
  /// Moves the bus into the trigger volume at `path` for a frame, then back where it was for one.
  void passThrough(const std::string& path) {
    const glm::vec3 back = at("/Bus").position();
    at("/Bus").setPosition(at(path).position());
    frames(1);
    at("/Bus").setPosition(back);
    frames(1);
  }
  /// Puts a traffic vehicle on the bus; the overlap begins in the next frame's physics step.
  void hitBusWith(const std::string& vehicle) { at(vehicle).setPosition(at("/Bus").position()); }
  /// Ads: the rewarded video ready or not, and the primary network's rewarded ad with it.
  void adsReady(bool ready) {
    world->ads().setVideoReady(ready);
    world->ads().setPrimaryRewardedFill(ready);
  }
};

}  // namespace game::tests
