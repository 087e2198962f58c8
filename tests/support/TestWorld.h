#pragma once
// One headless world for a test, as every fixture builds it: a registry the test chooses, a memory
// store that outlives relaunches, a recording outside world, a log catcher, a manual clock at
// 2026-01-01 00:00, and the stepping and look-up helpers tests use. Engine level: it needs nothing
// of the game (tests/support/GameWorld.h adds the game's registry).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/ads/AdServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Value.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/LogCatcher.h"
#include "tests/support/RecordingOutsideWorld.h"

namespace testkit {

/// What a test does to every new world of a TestWorld, at its first launch and each relaunch.
using LaunchStep = std::function<void(engine::World&)>;

/// What most tests of the game want of the ad services: nothing fills until the test says so.
inline void noAdFill(engine::World& world) { world.ads().setFill(engine::AdFill::Never); }

/// A headless world and what it runs on. Not copyable (the outside world and the log are followed).
class TestWorld : public LogCatcher {
 public:
  /// Local time at which every test world starts, as the scenario runner's clock does.
  static std::uint64_t startTicks() { return engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0); }

  /// A world over `registry` (which must outlive this) made with `config` (content and data
  /// folders, seed) and then `atLaunch`, class-level flags at their start values.
  explicit TestWorld(engine::Registry& registry, engine::WorldConfig config = {}, LaunchStep atLaunch = {})
      : registry_(registry), config_(std::move(config)), atLaunch_(std::move(atLaunch)) {
    registry_.restoreStatics();
    launch(config_);
    world->clock().set(startTicks());
  }
  /// The world goes first, then the class-level flags go back to their start values for the next test.
  virtual ~TestWorld() {
    dropWorld();
    registry_.restoreStatics();
  }
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  /// Quits and starts again: a new world over the same store, class-level flags back to their start
  /// values, the clock where it was. The old world's log lines stay caught.
  void relaunch() {
    const std::uint64_t now = world->clock().nowTicks();
    dropWorld();
    registry_.restoreStatics();
    launch(config_);
    world->clock().set(now);
  }
  /// Replaces the world with a fresh one made with `config`, also for later relaunches (the old
  /// one goes first: it was the current one); the class-level flags and the store stay as they
  /// are, the clock starts anew.
  void newWorld(engine::WorldConfig config) {
    dropWorld();
    config_ = std::move(config);
    launch(config_);
    world->clock().set(startTicks());
  }

  /// Runs `n` frames of `dt` unscaled seconds.
  void frames(int n = 1, float dt = engine::Time::kFixedStep) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  /// Runs fixed steps until `s` seconds of unscaled time have passed (rounded to whole frames).
  void seconds(float s) { frames(static_cast<int>(s * engine::Time::kStepsPerSecond + 0.5f)); }

  /// The object at a scene path ("/Canvas/HUD/Score"), active or not; throws when there is none.
  engine::GameObject& object(const std::string& path) const {
    engine::GameObject* o = world->findPath(path);
    if (!o) throw std::invalid_argument("no object at " + path);
    return *o;
  }
  /// The component T on the object at `path`; throws when there is none.
  template <class T>
  T& component(const std::string& path) const {
    T* c = object(path).getComponent<T>();
    if (!c) throw std::invalid_argument("no such component on " + path);
    return *c;
  }
  /// The object's own active flag: what the game shows or hides.
  bool shown(const std::string& path) const { return object(path).activeSelf(); }
  /// Active in hierarchy (it and all its parents): what the player sees.
  bool visible(const std::string& path) const { return object(path).activeInHierarchy(); }
  std::string label(const std::string& path) const { return component<engine::TextLabel>(path).text; }
  float fill(const std::string& path) const { return component<engine::FilledImage>(path).fillAmount(); }
  bool playing(const std::string& path) const { return component<engine::AudioSource>(path).isPlaying(); }

  /// Presses the button at `path` as the player would: only while it is visible and interactable.
  /// True if it was pressed.
  bool press(const std::string& path) {
    engine::GameObject& o = object(path);
    auto* button = o.getComponent<engine::Button>();
    if (!button) throw std::invalid_argument("no button at " + path);
    if (!o.activeInHierarchy() || !button->interactable) return false;
    world->pressButton(*button);
    return true;
  }
  /// Calls a registered public method of the component T on `path` at once, as a button does.
  template <class T>
  void call(const std::string& path, const std::string& method, const engine::Value& arg = {}) {
    T& target = component<T>(path);
    world->guard(target.typeName(), method.c_str(), [&] { world->callMethod(target, method, arg); });
  }

  /// Ad-history lines of the current world equal to `text` ("InterstitialAd(unit) shown").
  long history(const std::string& text) const {
    const auto lines = world->ads().history();
    return std::count(lines.begin(), lines.end(), text);
  }
  /// Ad-history lines of the current world that start with `prefix`.
  long historyStartingWith(const std::string& prefix) const {
    const auto lines = world->ads().history();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
  }

  engine::MemoryStore store;
  RecordingOutsideWorld outside;
  std::unique_ptr<engine::World> world;

 private:
  void launch(const engine::WorldConfig& config) {
    world = std::make_unique<engine::World>(registry_, store, outside, config);
    outside.setLog(&world->log());
    follow(world->log());
    if (atLaunch_) atLaunch_(*world);
  }
  void dropWorld() {
    if (world) keep();
    else letGo();  // a test let it go itself
    outside.setLog(nullptr);
    world.reset();
  }

  engine::Registry& registry_;
  engine::WorldConfig config_;
  LaunchStep atLaunch_;
};

}  // namespace testkit
