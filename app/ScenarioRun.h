#pragma once
// ScenarioRun: the state of one scenario script while it runs — its world, store, clock and ad
// settings, the captured log, and the commands that drive and inspect them.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Scenario.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Value.h"
#include "game/replay/CrashRecorder.h"

namespace engine {
class Registry;
class World;
class MemoryStore;
class HeadlessOutsideWorld;
class GameObject;
class Component;
struct TypeInfo;
}  // namespace engine

namespace app {

/// One scenario script being played.
class ScenarioRun {
 public:
  ScenarioRun(engine::Registry& registry, std::filesystem::path contentDir, const Scenario& scenario,
              std::ostream& out, bool verbose);
  ~ScenarioRun();
  /// Runs every command; returns the number of failed expectations and problems.
  int play();

 private:
  void execute(const ScenarioCommand& c);
  void expect(const ScenarioCommand& c);
  void newWorld();
  void applyAds(const std::string& what, const std::string& value);
  void runFrames(int frames);
  void fail(const ScenarioCommand& c, const std::string& message);
  void mismatch(const ScenarioCommand& c, const std::string& what, const std::string& wanted, const std::string& got);

  // PATH forms: /a/b, @name, Type, Type.field, Type.field[N]
  engine::GameObject* object(const std::string& path, std::string& problem);
  const engine::TypeInfo* type(const std::string& name, std::string& problem);
  engine::Component* instance(const engine::TypeInfo& t, std::string& problem);
  bool splitMember(const std::string& text, std::string& typeName, std::string& member);
  engine::Value wordValue(const ScenarioWord& w, std::string& problem);
  bool matches(const engine::Value& actual, const ScenarioWord& wanted, const ScenarioWord* tolerance,
               std::string& actualText);

  engine::Registry& registry_;
  std::filesystem::path contentDir_;
  const Scenario& scenario_;
  std::ostream& out_;
  bool verbose_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::MemoryStore> store_;
  std::unique_ptr<engine::HeadlessOutsideWorld> outside_;
  game::CrashRecorder recorder_;  // watches every world, as in the window (detached before one goes)
  std::unique_ptr<engine::World> world_;
  std::vector<engine::LogLine> log_;     // every line of every world of this run
  std::vector<bool> accounted_;          // matched by an `expect log`
  std::size_t logCursor_ = 0;
  std::vector<std::pair<std::string, std::string>> adsSettings_;  // replayed after restart-process
  std::string* quiet_ = nullptr;          // while set, a mismatch is written here, not counted
  static constexpr int kUntilLimit = 100 * engine::Time::kStepsPerSecond;  // frames a `frame until` runs at most
  double dt_ = 1.0 / engine::Time::kStepsPerSecond;  // the fixed step, in double as "dt" reads it
  std::uint32_t seed_ = 0;
  int failures_ = 0;
};

}  // namespace app
