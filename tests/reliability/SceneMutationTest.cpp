// Broken game scenes, as a bad edit or a damaged install leaves them: the headless game starts on
// a copy of the content whose game scene has one fault, and must never crash. A reference that
// names nothing, a component that is not there, a template the scripts copy that is missing and a
// copy of a shared piece whose definition is missing are refused when the loading screen loads
// the scene: exit code 2 and a message naming the file and the JSON path of the fault. A reference whose value is dropped leaves the field empty; the
// game then logs each error it meets ("Class.step: cause") or ends with a message, and goes on.
//
// The mutations are every template removed, and a sample of the scene's references (object and
// component paths in fields, arrays, button targets and button arguments), each dropped, pointed
// at a path that names nothing, and, for component paths, at a component that is not there; and
// a sample of the copies of shared pieces, each pointed at a definition that is not there.
// CROSSTOWN_MUTATION_SEED picks another sample.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/SceneError.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TempFolder.h"

#ifdef CROSSTOWN_EXECUTABLE

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Each sampled reference gives two or three mutations, each a start of the game (about 2 s here;
// the sanitizer build takes longer, and samples fewer).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSampledReferences = 35;
constexpr int kSampledCopies = 4;
#else
constexpr int kSampledReferences = 90;
constexpr int kSampledCopies = 12;
#endif

/// One fault put into the game scene.
struct Mutation {
  std::string what;         // for the report
  Json::json_pointer site;  // the value changed or removed
  enum Kind { Drop, MissingPath, MissingComponent, RemoveTemplate, MissingDefinition } kind;
  std::string templateName;  // RemoveTemplate
};

bool isReference(const Json& v) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  return (!s.empty() && s[0] == '/') || s.rfind("template:", 0) == 0;
}

/// Every reference in the scene: component fields and their array entries, button targets and
/// object arguments, in the scene's objects and its templates.
void collectReferences(const Json& object, const std::string& at, std::vector<Json::json_pointer>& out) {
  if (object.contains("components"))
    for (std::size_t c = 0; c < object["components"].size(); ++c) {
      const Json& comp = object["components"][c];
      const std::string compAt = at + "/components/" + std::to_string(c);
      for (auto it = comp.begin(); it != comp.end(); ++it) {
        const std::string fieldAt = compAt + "/" + it.key();
        if (it.key() == "onClick" && it->is_array()) {
          for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& call = (*it)[i];
            const std::string callAt = fieldAt + "/" + std::to_string(i);
            if (isReference(call.value("target", Json()))) out.emplace_back(callAt + "/target");
            if (call.contains("arg") && call["arg"].is_object() && isReference(call["arg"].value("ref", Json())))
              out.emplace_back(callAt + "/arg/ref");
          }
        } else if (isReference(*it)) {
          out.emplace_back(fieldAt);
        } else if (it->is_array()) {
          for (std::size_t i = 0; i < it->size(); ++i)
            if (isReference((*it)[i])) out.emplace_back(fieldAt + "/" + std::to_string(i));
        }
      }
    }
  if (object.contains("children"))
    for (std::size_t i = 0; i < object["children"].size(); ++i)
      collectReferences(object["children"][i], at + "/children/" + std::to_string(i), out);
}

/// Every copy of a definition ("copyOf") in the objects, the templates and the definitions.
void collectCopies(const Json& object, const std::string& at, std::vector<Json::json_pointer>& out) {
  if (object.contains("copyOf")) out.emplace_back(at + "/copyOf");
  if (object.contains("children"))
    for (std::size_t i = 0; i < object["children"].size(); ++i)
      collectCopies(object["children"][i], at + "/children/" + std::to_string(i), out);
}

std::vector<Mutation> mutationsOf(const Json& scene, std::uint32_t seed) {
  std::vector<Json::json_pointer> refs, copies;
  for (const char* list : {"objects", "templates"})
    for (std::size_t i = 0; i < scene[list].size(); ++i) {
      collectReferences(scene[list][i], "/" + std::string(list) + "/" + std::to_string(i), refs);
      collectCopies(scene[list][i], "/" + std::string(list) + "/" + std::to_string(i), copies);
    }
  if (scene.contains("definitions"))
    for (const auto& [id, definition] : scene["definitions"].items()) {
      collectReferences(definition, "/definitions/" + id, refs);
      collectCopies(definition, "/definitions/" + id, copies);
    }
  std::vector<Mutation> mutations;
  for (std::size_t i = 0; i < scene["templates"].size(); ++i) {
    const std::string name = scene["templates"][i]["name"];
    mutations.push_back({"template " + name + " removed", Json::json_pointer("/templates/" + std::to_string(i)),
                         Mutation::RemoveTemplate, name});
  }
  std::mt19937 rng(seed);
  std::mt19937 copyRng(seed + 1);  // its own draw, so the sample of references stays the seed's
  std::shuffle(copies.begin(), copies.end(), copyRng);
  copies.resize(std::min<std::size_t>(copies.size(), kSampledCopies));
  for (const Json::json_pointer& site : copies)
    mutations.push_back({site.to_string() + " (" + scene[site].get<std::string>() + ") copies a missing definition", site,
                         Mutation::MissingDefinition, ""});
  std::shuffle(refs.begin(), refs.end(), rng);
  refs.resize(std::min<std::size_t>(refs.size(), kSampledReferences));
  for (const Json::json_pointer& site : refs) {
    const std::string value = scene[site];
    mutations.push_back({site.to_string() + " (" + value + ") dropped", site, Mutation::Drop, ""});
    mutations.push_back({site.to_string() + " (" + value + ") names nothing", site, Mutation::MissingPath, ""});
    if (value.find('#') != std::string::npos)
      mutations.push_back({site.to_string() + " (" + value + ") names a missing component", site,
                           Mutation::MissingComponent, ""});
  }
  return mutations;
}

Json mutated(Json scene, const Mutation& m) {
  switch (m.kind) {
    case Mutation::RemoveTemplate:
      scene["templates"].erase(std::stoul(m.site.back()));
      break;
    case Mutation::Drop: {
      // A field or a button's call loses its value; an array entry becomes null (the others keep
      // their places).
      const Json::json_pointer parent = m.site.parent_pointer();
      if (scene[parent].is_array()) scene[m.site] = nullptr;
      else scene[parent].erase(m.site.back());
      break;
    }
    case Mutation::MissingPath: {
      std::string value = scene[m.site];
      const std::size_t hash = value.find('#');
      const std::string component = hash == std::string::npos ? "" : value.substr(hash);
      scene[m.site] = value.substr(0, hash) + "/NoSuchObject" + component;
      break;
    }
    case Mutation::MissingComponent: {
      std::string value = scene[m.site];
      scene[m.site] = value.substr(0, value.find('#')) + "#NoSuchComponent";
      break;
    }
    case Mutation::MissingDefinition:
      scene[m.site] = "NoSuchDefinition";
      break;
  }
  return scene;
}

/// One run of the game on a mutated copy of the content.
struct Trial {
  Mutation mutation;
  fs::path folder;
  std::unique_ptr<reliability::ChildProcess> game;
};

/// What is wrong with how the game met the mutation (nothing: "").
std::string judge(const Trial& t, const reliability::ChildExit& end) {
  const std::string err = reliability::readFile(t.folder / "stderr");
  const fs::path scene = t.folder / "content" / "scenes" / "game.json";
  const std::string refusal = "crosstown: " + scene.string() + ": at /";
  const bool refused = end.exited && end.code == 2 && err.find(refusal) != std::string::npos;
  const bool crashed = !end.exited || (end.code != 0 && end.code != 1 && end.code != 2) ||
                       err.find("terminate called") != std::string::npos || err.find("Sanitizer") != std::string::npos;
  if (crashed) return "the game crashed (" + end.describe() + "):\n" + err;
  switch (t.mutation.kind) {
    case Mutation::MissingPath:
    case Mutation::MissingComponent:
    case Mutation::MissingDefinition:
      if (!refused || err.find(refusal.substr(0, refusal.size() - 1) + t.mutation.site.to_string() + ":") == std::string::npos)
        return "expected exit code 2 and a message naming " + scene.string() + " at " + t.mutation.site.to_string() +
               ", got " + end.describe() + ":\n" + err;
      return "";
    case Mutation::RemoveTemplate:
      if (!refused || err.find(t.mutation.templateName + "'") == std::string::npos)
        return "expected exit code 2 and a message naming " + scene.string() + ", a JSON path and the template '" +
               t.mutation.templateName + "', got " + end.describe() + ":\n" + err;
      return "";
    case Mutation::Drop: {
      if (end.code == 2 && !refused) return "exit code 2 without a message naming the file and the JSON path:\n" + err;
      // Every line of the error output is the game's: a logged error or the refusal.
      static const std::regex line(
          R"((error: [A-Za-z_]+\.[A-Za-z0-9_]+: .*|error: Button '.*|error: scene load failed: .*|crosstown: .*))");
      std::size_t start = 0;
      while (start < err.size()) {
        const std::size_t end2 = err.find('\n', start);
        const std::string text = err.substr(start, end2 == std::string::npos ? std::string::npos : end2 - start);
        if (!text.empty() && !std::regex_match(text, line)) return "an error output line the game does not write: " + text;
        if (end2 == std::string::npos) break;
        start = end2 + 1;
      }
      if (end.code == 1 && err.empty()) return "exit code 1 with no error logged";
      return "";
    }
  }
  return "";
}

TEST(SceneMutation, EveryBrokenReferenceOrMissingTemplateIsNamedAndNothingCrashes) {
  const fs::path content = CROSSTOWN_CONTENT_DIR;
  std::ifstream in(content / "scenes" / "game.json");
  const Json scene = Json::parse(in);
  std::uint32_t seed = 20260101;
  if (const char* s = std::getenv("CROSSTOWN_MUTATION_SEED")) seed = static_cast<std::uint32_t>(std::stoul(s));
  const std::vector<Mutation> mutations = mutationsOf(scene, seed);
  ASSERT_GT(mutations.size(), static_cast<std::size_t>(2 * kSampledReferences));

  testkit::TempFolder work;
  const unsigned parallel = std::max(2u, std::thread::hardware_concurrency() - 1);
  std::deque<Trial> running;
  std::vector<std::string> failures;
  int refused = 0, logged = 0, clean = 0;
  auto finishOldest = [&] {
    Trial t = std::move(running.front());
    running.pop_front();
    const reliability::ChildExit end = t.game->waitFor(std::chrono::seconds(120));
    const std::string problem = judge(t, end);
    if (!problem.empty()) failures.push_back(t.mutation.what + ": " + problem);
    refused += end.exited && end.code == 2;
    logged += end.exited && end.code == 1;
    clean += end.exited && end.code == 0;
    std::error_code ignored;
    fs::remove_all(t.folder, ignored);
  };
  for (std::size_t i = 0; i < mutations.size(); ++i) {
    if (running.size() >= parallel) finishOldest();
    Trial t{mutations[i], work.path() / std::to_string(i), nullptr};
    fs::create_directories(t.folder / "content" / "scenes");
    fs::copy_file(content / "scenes.json", t.folder / "content" / "scenes.json");
    fs::copy_file(content / "scenes" / "loading.json", t.folder / "content" / "scenes" / "loading.json");
    std::ofstream(t.folder / "content" / "scenes" / "game.json") << mutated(scene, t.mutation).dump();
    // Ten seconds of game time: the loading screen's background load of the game scene, the
    // start-up and the attract sequence.
    t.game = std::make_unique<reliability::ChildProcess>(
        std::vector<std::string>{CROSSTOWN_EXECUTABLE, "--headless", "--frames", "600", "--store", "memory",
                                 "--data-dir", (t.folder / "data").string()},
        t.folder / "stdout", t.folder / "stderr",
        std::map<std::string, std::string>{{"CROSSTOWN_CONTENT", (t.folder / "content").string()}});
    running.push_back(std::move(t));
  }
  while (!running.empty()) finishOldest();

  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::cout << "scene mutations (seed " << seed << "): " << mutations.size() << " tried; " << refused
            << " refused with the file and JSON path, " << logged << " ran on with errors logged, " << clean
            << " ran clean; " << failures.size() << " failures\n";
}

// The rule behind the template refusals, on the loader itself: a scene with a script that copies
// a template by name must hold that template.
TEST(SceneMutation, ASceneWithoutATemplateItsScriptsCopyIsRefusedNamingTheComponent) {
  testkit::GameWorld game(engine::WorldConfig{CROSSTOWN_CONTENT_DIR, fs::temp_directory_path(), 1});
  engine::World& world = *game.world;
  const std::string withoutRoute = R"({"objects": [{"name": "Bus", "components": [{"type": "CarClass"}]}]})";
  try {
    world.loadSceneText(withoutRoute, "bus.json");
    FAIL() << "a bus without its route template was loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("bus.json: at /objects/0/components/0: "));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("'Targets'"));
  }
  EXPECT_NO_THROW(world.loadSceneText(
      R"({"objects": [{"name": "Bus", "active": false, "components": [{"type": "CarClass"}]}],
          "templates": [{"name": "Targets"}]})",
      "bus.json"));
}

}  // namespace

#endif  // CROSSTOWN_EXECUTABLE
