#include "tests/reliability/GameSession.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "engine/ads/AdServices.h"
#include "engine/core/Time.h"
#include "game/state/StoreKeys.h"

namespace reliability {

namespace {
std::filesystem::path freshDataDir() {
  static int counter = 0;
  return std::filesystem::temp_directory_path() /
         ("crosstown-reliability-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// No ad is ready unless a test says so: a crash opens the fail dialog, not the revive offer.
void noAds(engine::World& world) {
  world.ads().setFill(engine::AdFill::Never);
  world.ads().setVideoReady(false);
}
}  // namespace

GameSession::GameSession()
    : GameWorld(engine::WorldConfig{CROSSTOWN_CONTENT_DIR, freshDataDir(), 11}, noAds),
      dataDir_(world->config().dataDir) {
  outside.capturesSucceed = true;
  std::filesystem::create_directories(dataDir_);
}

GameSession::~GameSession() {
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void GameSession::launch() {
  world->loadScene(1);
  // The attract sequence presses Play at 0.1 s and taps until 3.4 s; the run controller restarts
  // once the second traffic wave is in place, which leaves the menu up.
  seconds(4.0f);
  for (int i = 0; i < 600 && !visible("/Canvas/MainMenuButtons"); ++i) frames(1);
}

bool GameSession::playUntilCrash(int tapEvery, float limitSeconds) {
  if (!press("/Canvas/MainMenuButtons/Play")) return false;
  const int limit = static_cast<int>(limitSeconds / engine::Time::kFixedStep);
  for (int f = 0; f < limit; ++f) {
    if (visible("/Canvas/RunDialogs/FailDialog") || visible("/Canvas/RunDialogs/ReviveDialog")) return true;
    if (f % tapEvery == 0) press("/Canvas/GamePlayButtons/TapArea");
    frames(1);
  }
  return false;
}

int GameSession::cash() { return store.getInt(game::kUserCash, game::kUserCashDefault); }

int GameSession::diamonds() { return store.getInt(game::kDiamond, game::kDiamondDefault); }

}  // namespace reliability
