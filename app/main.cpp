// crosstown: the game's executable. Plays in a window by default; `--headless` runs the game
// without one; `crosstown scenario FILE...` plays scenario scripts and prints "N passed, M failed".

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Bot.h"
#include "app/CrashMap.h"
#include "app/HeadlessRunner.h"
#include "app/ReplaySummary.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/replay/ReplayFile.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneError.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/register.h"
#include "app/ResolutionControl.h"
#include "game/replay/CrashRecorder.h"
#ifdef CROSSTOWN_WITH_WINDOW
#include "app/desktop/WindowApp.h"
#endif

namespace {

// Tries XDG_DATA_HOME, then HOME, then the working directory. A variable set to the empty string
// counts as unset, since joining it would give a relative path: an empty HOME would yield
// ".local/share/crosstown" under whatever folder the game was started from.
std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crosstown";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "crosstown";
  return std::filesystem::current_path() / "crosstown-data";
}

// The first match wins: CROSSTOWN_CONTENT as given, without looking for scenes.json in it; then a
// "content" folder in the working directory, if it holds scenes.json; then the folder fixed when
// the program was built. The second is made absolute, so a later change of directory cannot move
// it.
std::filesystem::path contentDir() {
  if (const char* env = std::getenv("CROSSTOWN_CONTENT"); env && *env) return env;
  const std::filesystem::path beside = std::filesystem::path("content");
  if (std::filesystem::exists(beside / "scenes.json")) return std::filesystem::absolute(beside);
  return CROSSTOWN_CONTENT_DIR;
}

void printLine(const engine::LogLine& line) {
  if (line.level == engine::LogLine::Level::Error)
    std::cerr << "error: " << line.text << "\n";
  else
    std::cout << "log: " << line.text << "\n";
}

// Readies a new world the same way for the headless run and the window: the log's echo, the
// simulated ad services, then the loading screen (scene 0). False, with the reason printed, when
// the scene files are refused.
bool startWorld(engine::World& world, bool quiet, engine::AdFill fill, std::uint32_t seed) {
  // The echo, fill and seed are set before scene 0 loads, so they are in force for whatever
  // loading logs or asks of the ads.
  if (!quiet) world.log().setEcho(printLine);
  world.ads().setFill(fill);
  world.ads().setSeed(seed);
  try {
    world.loadScene(0);
  } catch (const engine::SceneError& e) {
    std::cerr << "crosstown: " << e.what() << "\n";
    return false;
  }
  return true;
}

// A check for a number option that says plainly what it wants ("--runs: 0 is not a number of
// runs of 1 or more"); the library's own range check prints its bounds with 300 digits.
CLI::Validator inRange(double least, double most, std::string wanted) {
  return CLI::Validator(
      [least, most, wanted](std::string& input) -> std::string {
        double value = 0;
        if (CLI::detail::lexical_cast(input, value) && value >= least && value <= most) return {};
        return input + " is not " + wanted;
      },
      "NUMBER");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Crosstown Bus: tap to send the bus across the traffic.", "crosstown"};
  cli.set_version_flag("--version", std::string("crosstown ") + CROSSTOWN_VERSION);

  std::string dataDir = defaultDataDir().string();
  std::uint32_t seed = 0;
  std::string ads = "always";
  std::string storeKind = "file";
  bool resetProgress = false, headless = false, bot = false, profile = false, fullscreen = false, quiet = false;
  double seconds = 0;
  std::uint64_t frames = 0;
  int runs = 20;
  std::string size = "450x800";

  auto* dataDirOpt = cli.add_option("--data-dir", dataDir, "folder for the player's progress and screen captures");
  cli.add_option("--seed", seed, "random seed (environments, flicker)")->check(inRange(0, 4294967295.0, "a seed from 0 to 4294967295"));
  cli.add_option("--ads", ads, "simulated ad fill: always, never or flaky")->check(CLI::IsMember({"always", "never", "flaky"}));
  auto* storeOpt = cli.add_option("--store", storeKind, "'memory' keeps progress only for this run")->check(CLI::IsMember({"file", "memory"}));
  cli.add_flag("--reset-progress", resetProgress, "start from a fresh install's progress");
  cli.add_flag("--headless", headless, "run without a window");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "headless: seconds of game time to run")->check(inRange(0, 1e9, "a number of seconds of 0 or more"));
  auto* framesOpt = cli.add_option("--frames", frames, "headless: frames to run (60 per second)")->check(inRange(0, 1e15, "a number of frames of 0 or more"));
  secondsOpt->excludes(framesOpt);
  cli.add_flag("--bot", bot, "headless: a bot plays runs");
  cli.add_option("--runs", runs, "with --bot: runs to play")->check(inRange(1, 1e6, "a number of runs from 1 to 1000000"));
  std::string crashMapFile;
  cli.add_option("--crash-map", crashMapFile, "with --bot: write a top view of the road with the session's crashes (PNG)");
  cli.add_flag("--profile", profile, "headless: print where the frame's time goes");
  cli.add_flag("--quiet", quiet, "do not print the game's log lines");
  cli.add_option("--size", size, "window size WxH (portrait)");
  cli.add_flag("--fullscreen", fullscreen, "fill the screen");
  std::string windowScript;
  bool noVsync = false;
  cli.add_option("--window-script", windowScript, "window: drive the window by a script (tests, measurements)");
  cli.add_flag("--no-vsync", noVsync, "window: draw as fast as the machine can (measurements)");
  std::string renderScale = "auto";
  bool overdraw = false;
  cli.add_option("--render-scale", renderScale,
                 "window: the 3D scene's resolution, 'auto' (follows the frame time) or 0.5 to 1");
  cli.add_flag("--overdraw", overdraw, "window: paint each pixel by how often it was shaded");

  auto* scenarioCmd = cli.add_subcommand("scenario", "run scenario scripts headless; prints \"N passed, M failed\"");
  std::vector<std::string> scenarioFiles;
  bool verbose = false;
  scenarioCmd->add_option("FILE", scenarioFiles, "scenario scripts")->required();
  scenarioCmd->add_flag("-v,--verbose", verbose, "print the game's log lines while running");

  auto* replayCmd = cli.add_subcommand("replay", "play a saved crash replay in a window, or print its contact summary");
  std::string replayFile;
  bool replayHeadless = false;
  replayCmd->add_option("FILE", replayFile, "a replay saved with F2 (Crash<N>.replay in the data folder)")->required();
  replayCmd->add_flag("--headless", replayHeadless, "print the contact summary instead of opening a window");
  replayCmd->fallthrough();  // the window's options (--size, --data-dir, --window-script) after FILE too

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }

  const auto scaleSetting = app::ResolutionControl::parse(renderScale);
  if (!scaleSetting) {
    std::cerr << "crosstown: --render-scale expects auto or a number from 0.5 to 1, not '" << renderScale << "'\n";
    return 2;
  }

#ifdef CROSSTOWN_WITH_WINDOW
  // The window's options, the same for the game and for a saved crash's replay; none when --size
  // is not a portrait size the window can use (the message is written here).
  auto windowOptions = [&]() -> std::optional<app::WindowOptions> {
    app::WindowOptions window;
    if (std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height) != 2 || window.width < 90 || window.height < 160) {
      std::cerr << "crosstown: --size expects WIDTHxHEIGHT, e.g. 450x800\n";
      return std::nullopt;
    }
    window.fullscreen = fullscreen;
    window.dataDir = dataDir;
    window.script = windowScript;
    window.vsync = !noVsync;
    window.renderScale = *scaleSetting;
    window.overdraw = overdraw;
    return window;
  };
#endif

  // A saved crash: read whole before anything is drawn; a bad file is one line and exit code 2.
  if (*replayCmd) {
    engine::ReplayRecord record;
    try {
      record = engine::ReplayFile::read(replayFile);
    } catch (const engine::ReplayFileError& e) {
      std::cerr << "crosstown replay: " << e.what() << "\n";
      return 2;
    }
    if (replayHeadless || headless) {
      app::ReplaySummary::print(record, replayFile, std::cout);
      return 0;
    }
#ifdef CROSSTOWN_WITH_WINDOW
    const auto window = windowOptions();
    if (!window) return 2;
    return app::runReplayWindow(record, replayFile, *window);
#else
    std::cerr << "crosstown: this build has no window; use crosstown replay FILE --headless\n";
    return 2;
#endif
  }

  // The crash map's file is checked before the bot starts: a long session must not end in a
  // picture that cannot be written.
  if (!crashMapFile.empty()) {
    if (!bot || !headless) {
      std::cerr << "crosstown: --crash-map goes with --headless --bot\n";
      return 2;
    }
    if (const std::string why = app::CrashMap::cannotWrite(crashMapFile); !why.empty()) {
      std::cerr << "crosstown: " << why << "\n";
      return 2;
    }
  }

  engine::Registry registry;
  game::registerGameTypes(registry);

  // Scenario scripts: parse them all first, so a typo stops the run before anything plays.
  if (*scenarioCmd) {
    std::vector<app::Scenario> scenarios;
    try {
      for (const std::string& f : scenarioFiles) scenarios.push_back(app::Scenario::load(f));
    } catch (const app::ScenarioSyntaxError& e) {
      std::cerr << e.what() << "\n";
      return 2;
    }
    app::ScenarioRunner runner(registry, contentDir(), std::cout);
    runner.setVerbose(verbose);
    for (const app::Scenario& s : scenarios) runner.run(s);
    std::cout << runner.passed() << " passed, " << runner.failed() << " failed\n";
    return runner.failed() == 0 ? 0 : 1;
  }

  // A bot session plays on the player's own progress only when told to: without a data folder
  // (or an explicit --store) it would take their daily chest and change their cash and best.
  if (bot && headless && !dataDirOpt->count() && !storeOpt->count()) {
    storeKind = "memory";
    std::cout << "bot: plays on a memory store (give --data-dir to play on a folder's progress)\n";
  }

  // The player's progress: an SQLite file in the data folder, or memory for this run only.
  std::unique_ptr<engine::ProgressStore> store;
  try {
    if (storeKind == "memory")
      store = std::make_unique<engine::MemoryStore>();
    else
      store = std::make_unique<engine::SqliteStore>(std::filesystem::path(dataDir) / "progress.db");
    if (resetProgress) store->clear();
  } catch (const engine::StoreError& e) {
    std::cerr << "crosstown: " << e.what() << "\n";
    return 2;
  }
  std::error_code ec;
  // A folder made here is the player's own (owner-only); one that already exists, such as a
  // folder named with --data-dir, keeps the rights it has.
  if (std::filesystem::create_directories(dataDir, ec))
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);

  const engine::WorldConfig config{contentDir(), dataDir, seed};
  const auto fill = engine::parseAdFill(ads).value_or(engine::AdFill::Always);

  if (headless) {
    engine::HeadlessOutsideWorld outside;
    engine::World world(registry, *store, outside, config);
    outside.setLog(&world.log());
    game::CrashRecorder recorder;  // made after the world: it lets go of it first
    recorder.attach(world);
    if (!startWorld(world, quiet, fill, seed)) return 2;
    if (bot) {
      app::CrashMap crashMap;
      if (!crashMapFile.empty()) recorder.setOnCrash([&] { crashMap.note(world, recorder); });
      world.log().setEcho(quiet ? std::function<void(const engine::LogLine&)>() : [](const engine::LogLine& line) {
        if (line.level == engine::LogLine::Level::Error) printLine(line);
      });
      app::Bot player(world, seed, std::cout);
      const std::uint64_t limit = framesOpt->count() ? frames : static_cast<std::uint64_t>(runs) * engine::Time::kStepsPerSecond * 60 * 10;
      const app::BotReport report = player.play(runs, limit);
      app::Bot::printReport(report, std::cout);
      if (!crashMapFile.empty()) {
        std::string error;
        if (!crashMap.write(world, crashMapFile, error)) {
          std::cerr << "crosstown: " << error << "\n";
          return 2;
        }
        std::cout << "crash map of " << crashMap.crashes() << " crashes written to " << crashMapFile << "\n"
                  << crashMap.closeness() << "\n";
      }
      const std::size_t errors = world.log().errorCount();
      if (errors > 0) std::cout << errors << (errors == 1 ? " error log line" : " error log lines") << " written\n";
      return errors > 0 ? 1 : 0;
    }
    app::HeadlessOptions options;
    options.frames = framesOpt->count() ? frames : static_cast<std::uint64_t>((secondsOpt->count() ? seconds : 30.0) * engine::Time::kStepsPerSecond + 0.5);
    options.profile = profile;
    const int code = app::runHeadless(world, options, std::cout);
    if (!world.loadError().empty()) std::cerr << "crosstown: " << world.loadError() << "\n";
    return code;
  }

#ifdef CROSSTOWN_WITH_WINDOW
  auto window = windowOptions();
  if (!window) return 2;
  app::DesktopOutsideWorld outside;
  engine::World world(registry, *store, outside, config);
  game::CrashRecorder recorder;  // made after the world: it lets go of it first
  recorder.attach(world);
  window->recorder = &recorder;
  if (!startWorld(world, quiet, fill, seed)) return 2;
  return app::runWindow(world, outside, *window);
#else
  std::cerr << "crosstown: this build has no window; use --headless\n";
  return 2;
#endif
}
