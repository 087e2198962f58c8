// crosstown in the browser: builds the game over the page's storage, canvas and sound and hands
// it to the page's animation frames. Page options: ?seed=N (random seed) and
// ?ads=always|never|flaky (simulated ad fill), as on the desktop's command line, and
// ?render-scale=auto|S (the 3D scene's resolution: following the frame rate, the default, or a
// fixed fraction S of the screen's from 0.5 to 1; ?render=full is ?render-scale=1).

#include <emscripten.h>

#include <charconv>
#include <memory>
#include <string>

#include "app/web/BrowserOutsideWorld.h"
#include "app/web/Page.h"
#include "app/web/PageHooks.h"
#include "app/web/RunWatch.h"
#include "app/web/WebApp.h"
#include "game/replay/CrashRecorder.h"
#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneError.h"
#include "app/web/BrowserStore.h"
#include "engine/store/MemoryStore.h"
#include "game/register.h"

namespace {

// Everything the page runs: made in main() and kept until the page closes.
struct Game {
  engine::Registry registry;
  std::unique_ptr<engine::ProgressStore> store;
  app::BrowserOutsideWorld outside;
  std::unique_ptr<engine::World> world;
  game::CrashRecorder recorder;  // the replay behind the dialogs; attached to the world below
  std::unique_ptr<app::WebApp> app;
  std::unique_ptr<app::RunWatch> watch;
};

void printLine(const engine::LogLine& line) {
  if (line.level == engine::LogLine::Level::Error)
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_ERROR, "error: %s", line.text.c_str());
  else
    emscripten_log(EM_LOG_CONSOLE, "log: %s", line.text.c_str());
}

}  // namespace

int main() {
  auto game = std::make_unique<Game>();
  game::registerGameTypes(game->registry);

  // The player's progress lives in the browser's storage. A browser that keeps none (storage
  // turned off, some private windows) still plays, and the player is told that nothing is kept.
  std::string storeProblem;
  app::BrowserStore* browserStore = nullptr;
  try {
    auto store = std::make_unique<app::BrowserStore>();
    browserStore = store.get();
    game->store = std::move(store);
  } catch (const engine::StoreError& e) {
    storeProblem = e.what();
    game->store = std::make_unique<engine::MemoryStore>();
  }

  std::uint32_t seed = 0;
  const std::string seedText = app::Page::option("seed");
  bool badSeed = false;
  if (!seedText.empty()) {
    const auto [end, error] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
    badSeed = error != std::errc() || end != seedText.data() + seedText.size();
    if (badSeed) seed = 0;
  }
  const std::string adsText = app::Page::option("ads");
  const auto fill = engine::parseAdFill(adsText.empty() ? "always" : adsText);

  game->world = std::make_unique<engine::World>(game->registry, *game->store, game->outside,
                                                engine::WorldConfig{"/content", "/data", seed});
  engine::World& world = *game->world;
  game->recorder.attach(world);  // the page lives as long as the world: never detached
  world.log().setEcho(printLine);
  world.log().setCapacity(20000);  // a long session in a tab must not grow without end
  game->outside.setLog(&world.log());
  world.ads().setFill(fill.value_or(engine::AdFill::Always));
  world.ads().setSeed(seed);
  if (!storeProblem.empty()) {
    // The cause goes to the log; the player reads what it means for the game.
    world.log().error(storeProblem);
    app::Page::tell("notice", "This browser keeps no progress for this page, so your progress lasts only until the page closes.");
  }
  // Storage that fills up or is taken from the game mid-play: the game goes on with its progress
  // in memory, and the player is told that what happens now will not be kept.
  if (browserStore)
    browserStore->onRefused([&world](const std::string& why) {
      world.log().error(why);
      app::Page::tell("notice", "Your progress can no longer be saved: the browser's storage is full or was "
                                "taken away. The game goes on, but what you win from now on is lost when this page closes.");
    });
  if (badSeed) world.log().error("the page option seed=" + seedText + " is not a number from 0 to 4294967295; seed 0 is used");
  if (!fill) world.log().error("the page option ads=" + adsText + " is not always, never or flaky; always is used");
  app::PageHooks::install();

  try {
    world.loadScene(0);
  } catch (const engine::SceneError& e) {
    app::Page::tell("failed", e.what());
    return 2;
  }
  const std::string render = app::Page::option("render");
  if (!render.empty() && render != "full" && render != "adaptive")
    world.log().error("the page option render=" + render + " is not full or adaptive; adaptive is used");
  app::ResolutionControl::Setting renderScale{render != "full", 1.0f};
  if (const std::string scale = app::Page::option("render-scale"); !scale.empty()) {
    if (const auto setting = app::ResolutionControl::parse(scale))
      renderScale = *setting;
    else
      world.log().error("the page option render-scale=" + scale + " is not auto or a number from 0.5 to 1; auto is used");
  }
  game->app = std::make_unique<app::WebApp>(world, game->outside, renderScale, &game->recorder);
  std::string error;
  if (!game->app->open(error)) {
    app::Page::tell("failed", error);
    return 1;
  }
  game->watch = std::make_unique<app::RunWatch>(world);
  game->watch->install();
  // The page's animation frames drive the game from here on; the page holds it until it closes.
  emscripten_set_main_loop_arg(
      [](void* running) {
        Game& game = *static_cast<Game*>(running);
        game.app->frame();
        game.watch->afterSteps();
      },
      game.release(), 0, false);
  return 0;
}
