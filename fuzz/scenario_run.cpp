// Fuzz target: scenario scripts that parse, played by the scenario runner against small scenes
// (the unit tests' menu and run scenes, and the game's loading scene). Whatever an accepted script
// says, the runner must answer on its line — a failed expectation or a problem — and go on: an
// exception escaping, a crash or a sanitizer report is a bug. Scripts asking for more than ten
// seconds of frames, or for a scene by file name, are skipped: how long a script runs and which
// files it reads are its author's choice, not a fault of the runner.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "fuzz/FuzzWorld.h"

namespace {

namespace fs = std::filesystem;

// A content folder whose build list names the small scenes where they are in the source tree.
fs::path smallContent(const fs::path& dataDir) {
  const fs::path source = fs::path(CROSSTOWN_CONTENT_DIR).parent_path();
  const fs::path dir = dataDir / "content";
  fs::create_directories(dir);
  std::ofstream(dir / "scenes.json") << "{\"scenes\": [\"" << (source / "content/scenes/loading.json").string()
                                     << "\", \"" << (source / "tests/game/frontend/MainMenuScene.json").string()
                                     << "\", \"" << (source / "tests/game/run/RunScene.json").string() << "\"]}";
  return dir;
}

// Whether the script stays within ten seconds of 1/60 s frames and loads scenes by number only.
bool withinBudget(const app::Scenario& s) {
  double dt = 1.0 / engine::Time::kStepsPerSecond, frames = 0;
  for (const app::ScenarioCommand& c : s.commands) {
    const std::string& v = c.verb();
    if (v == "dt") dt = std::strtod(c.arg(0).text.c_str(), nullptr);
    if (v == "frame") frames += c.argc() ? std::strtod(c.arg(0).text.c_str(), nullptr) : 1;
    if (v == "wait") frames += std::strtod(c.arg(0).text.c_str(), nullptr) / std::clamp(dt, 1e-3, 1.0 / 3.0);
    if (v == "scene" && c.arg(0).text.find_first_not_of("-0123456789") != std::string::npos) return false;
    if (frames > 600) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzServices services(CROSSTOWN_CONTENT_DIR);
  static const fs::path content = smallContent(services.dataDir);
  app::Scenario scenario;
  try {
    scenario = app::Scenario::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
  } catch (const app::ScenarioSyntaxError&) {
    return 0;  // refused before anything runs: the parser target covers this
  }
  if (!withinBudget(scenario)) return 0;
  std::ostringstream out;
  app::ScenarioRunner runner(services.registry, content, out);
  runner.run(scenario);
  if (runner.passed() + runner.failed() != 1) __builtin_trap();
  return 0;
}
