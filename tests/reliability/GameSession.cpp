/*
 * Drives the real game scene without a screen: builds a world over a store that outlives it, steps
 * it frame by frame and presses its buttons by scene path. The constructor makes the world but
 * loads no scene, so the store can be filled before launch(). relaunch() replaces the world, keeps
 * the store, the clock time and the old log lines, and needs another launch(). Static game flags
 * are shared across the process, so they are restored before a world is made and after the last
 * one is gone.
 */
#include "tests/reliability/GameSession.h"

#include <unistd.h>

#include <stdexcept>

#include "engine/ads/AdServices.h"
#include "engine/core/LocalClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/register.h"
#include "game/state/StoreKeys.h"

namespace reliability {

namespace {
std::filesystem::path freshDataDir() {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         ("crosstown-reliability-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}
}  // namespace

GameSession::GameSession() : dataDir_(freshDataDir()) {
  game::registerGameTypes(registry);
  registry.restoreStatics();
  std::filesystem::create_directories(dataDir_);
  makeWorld();
  world->clock().set(engine::LocalClock::ticksOf(2026, 1, 1, 0, 0, 0));
}

void GameSession::makeWorld() {
  world = std::make_unique<engine::World>(registry, store, outside,
                                          engine::WorldConfig{CROSSTOWN_CONTENT_DIR, dataDir_, 11});
  // The log belongs to the world, so outside needs the new address each time a world is made.
  outside.setLog(&world->log());
  // No ad is ready unless a test says so: a crash opens the fail dialog, not the revive offer.
  world->ads().setFill(engine::AdFill::Never);
  world->ads().setVideoReady(false);
}

void GameSession::relaunch() {
  const std::uint64_t now = world->clock().nowTicks();
  // The log goes away with the world, so its lines are copied before the reset.
  for (const engine::LogLine& line : world->log().lines()) earlierLines_.push_back(line);
  world.reset();
  registry.restoreStatics();
  makeWorld();
  world->clock().set(now);
}

GameSession::~GameSession() {
  world.reset();
  registry.restoreStatics();
  // With an error_code, a failed removal is reported here instead of being thrown from the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void GameSession::launch() {
  world->loadScene(1);
  // The attract sequence presses Play at 0.1 s and taps until 3.4 s; the run controller restarts
  // once the second traffic wave is in place, which leaves the menu up.
  wait(4.0f);
  // Waits up to 600 more frames, 10 s, and returns without a word if the menu stays hidden, for
  // instance behind a start-up dialog; the caller has to check.
  for (int i = 0; i < 600 && !visible("/Canvas/MainMenuButtons"); ++i) frames(1);
}

void GameSession::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world->step(dt);
}

void GameSession::wait(float seconds) {
  // Adding 0.5 rounds to the nearest frame; otherwise a quotient of 239.99 for 4 s would lose one.
  const int n = static_cast<int>(seconds / kFrame + 0.5f);
  frames(n);
}

engine::GameObject& GameSession::object(const std::string& path) const {
  engine::GameObject* o = world->findPath(path);
  if (!o) throw std::invalid_argument("the game scene has no object at " + path);
  return *o;
}

bool GameSession::visible(const std::string& path) const { return object(path).activeInHierarchy(); }

bool GameSession::press(const std::string& path) {
  engine::GameObject& o = object(path);
  auto* button = o.getComponent<engine::Button>();
  if (!button) throw std::invalid_argument("no button at " + path);
  if (!o.activeInHierarchy() || !button->interactable) return false;
  world->pressButton(*button);
  return true;
}

std::string GameSession::label(const std::string& path) const {
  auto* text = object(path).getComponent<engine::TextLabel>();
  if (!text) throw std::invalid_argument("no label at " + path);
  return text->text;
}

bool GameSession::playUntilCrash(int tapEvery, float limitSeconds) {
  if (!press("/Canvas/MainMenuButtons/Play")) return false;
  const int limit = static_cast<int>(limitSeconds / kFrame);
  for (int f = 0; f < limit; ++f) {
    if (visible("/Canvas/RunDialogs/FailDialog") || visible("/Canvas/RunDialogs/ReviveDialog")) return true;
    // Taps on frames 0, 20, 40 and so on at the default rate; tapEvery must not be 0. A press on a
    // hidden button is simply refused.
    if (f % tapEvery == 0) press("/Canvas/GamePlayButtons/TapArea");
    frames(1);
  }
  return false;
}

std::vector<std::string> GameSession::errors() const {
  std::vector<std::string> out;
  // Earlier worlds come first, so the lines stay in the order they were written.
  for (const auto* lines : {&earlierLines_, &world->log().lines()})
    for (const engine::LogLine& line : *lines)
      if (line.level == engine::LogLine::Level::Error) out.push_back(line.text);
  return out;
}

int GameSession::cash() { return store.getInt(game::kUserCash, game::kUserCashDefault); }

int GameSession::diamonds() { return store.getInt(game::kDiamond, game::kDiamondDefault); }

}  // namespace reliability
