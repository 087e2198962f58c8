#pragma once
// The fixture of the run and bus tests (tests/game/run, tests/game/vehicle): a headless world over
// a memory store with the game's registry, loading the small game scene RunScene.json — the bus
// with two models, tyre trails, crash effects, sounds and pole sensor; the waypoint template
// "Targets" (six waypoints); traffic wave 1 (three vehicles) and the templates of waves 2 and 3
// (two vehicles each); one diamond, two scoring edges and the environment and traffic triggers;
// the HUD, the run's dialogs and the main menu — and short-hands for its objects, the tap / drive /
// arrive cycle, a pass through a trigger, a vehicle put on the bus and the ads' readiness.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/frontend/MainMenuScript.h"
#include "game/register.h"
#include "game/run/GamePlayHandler.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/TestLookAt.h"
#include "game/vehicle/checkPosScript.h"

namespace game::tests {

/// The game's registry, built once per process so that its remembered start values of the
/// class-level flags are the real ones (a registry built later would remember what a test left).
inline engine::Registry& gameRegistry() {
  static engine::Registry registry;
  static const bool registered = (registerGameTypes(registry), true);
  (void)registered;
  return registry;
}

class RunWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = engine::Time::kFixedStep;

  RunWorld() {
    gameRegistry().restoreStatics();
    world = std::make_unique<engine::World>(gameRegistry(), store, outside,
                                            engine::WorldConfig{CROSSTOWN_CONTENT_DIR, "/tmp", 7});
    outside.setLog(&world->log());
  }
  ~RunWorld() override {
    world.reset();
    gameRegistry().restoreStatics();
  }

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
    world->log().clear();
  }

  void frames(int n = 1, float dt = kFrame) {
    for (int k = 0; k < n; ++k) world->step(dt);
  }
  /// Runs frames of 1/60 s until `s` seconds of unscaled time have passed.
  void seconds(float s) { frames(static_cast<int>(s * engine::Time::kStepsPerSecond + 0.5f)); }

  engine::GameObject& at(const std::string& path) const {
    engine::GameObject* o = world->findPath(path);
    if (!o) throw std::invalid_argument("no object at " + path);
    return *o;
  }
  template <class T>
  T& on(const std::string& path) const {
    T* c = at(path).getComponent<T>();
    if (!c) throw std::invalid_argument("no such component on " + path);
    return *c;
  }
  bool shown(const std::string& path) const { return at(path).activeSelf(); }
  std::string label(const std::string& path) const { return on<engine::TextLabel>(path).text; }
  float fill(const std::string& path) const { return on<engine::FilledImage>(path).fillAmount(); }
  bool playing(const std::string& path) const { return on<engine::AudioSource>(path).isPlaying(); }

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

  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& l : world->log().lines())
      if (l.level == engine::LogLine::Level::Error) out.push_back(l.text);
    return out;
  }
  bool logged(const std::string& text) const {
    for (const auto& l : world->log().lines())
      if (l.text == text) return true;
    return false;
  }

  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  std::unique_ptr<engine::World> world;
};

}  // namespace game::tests
