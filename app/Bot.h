#pragma once
// Bot: a careful player for balancing the level design. It plays through the same inputs a
// player has — pointer presses on the buttons it can see and the Space tap — and decides from what
// a player can see: where the visible vehicles are and where they are heading, where the bus is
// and the next waypoint of the road. It presses Play, taps when the next leg looks clear of
// traffic, revives by video when offered (and sometimes by diamonds), restarts, sometimes visits
// the garage to buy the next bus it can afford, and collects the daily chest.
//
// For the report only (never for its decisions) it also reads the run's internal state: the
// waypoint index of each crash, the score, the store's cash and diamonds.

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class World;
class Button;
}  // namespace engine

namespace app {

/// What a bot session did, for the closing table.
struct BotReport {
  int runs = 0;
  std::vector<int> scores;
  std::map<int, int> crashesAtWaypoint;  ///< waypoint index -> crashes there
  int revivesByVideo = 0;
  int revivesByDiamonds = 0;
  long long cashEarned = 0;
  long long diamondsEarned = 0;
  int busesOwned = 1;
  int busesBought = 0;
  int chestsCollected = 0;
  std::uint64_t frames = 0;
  double seconds = 0;  ///< wall-clock time of the session
};

/// Plays `runs` runs on a world that has loaded build scene 0 (or 1).
class Bot {
 public:
  Bot(engine::World& world, std::uint32_t seed, std::ostream& progress);
  /// Plays until `runs` runs have ended (or `maxFrames` frames have passed); returns the report.
  BotReport play(int runs, std::uint64_t maxFrames);
  /// Prints the closing table.
  static void printReport(const BotReport& report, std::ostream& out);

 private:
  enum class Place { Waiting, Menu, Garage, Chest, Run, Revive, Failed, Complete };
  Place look() const;
  void act();
  void actInMenu();
  void actInGarage();
  void actInChest();
  void actInRun();
  bool legIsClear();
  /// Presses the active button bound to `method` the way a player would (a touch on it).
  bool press(const std::string& method);
  engine::Button* visibleButton(const std::string& method) const;
  void observeTraffic();
  void noteRunEnd();
  int storedInt(const char* key) const;

  engine::World& world_;
  std::mt19937 rng_;
  std::ostream& progress_;
  BotReport report_;
  int reactionFrames_ = 0;            // frames until the bot may act again
  std::map<std::uint64_t, glm::vec3> lastSeen_, velocity_;  // vehicle object serial -> position, velocity
  bool inRun_ = false;
  bool crashNoted_ = false;
  bool diamondTried_ = false;
  int videoRevives_ = 0;
  std::uint64_t tapFrame_ = 0;
  std::map<std::uint64_t, std::pair<glm::vec3, glm::vec3>> tapSnapshot_;
  int garageSteps_ = 0;
  int chestSteps_ = 0;
  int lastScore_ = 0;
  int startCash_ = 0, startDiamonds_ = 0, spentDiamonds_ = 0, spentCash_ = 0;
  int wantGarage_ = 0, wantChest_ = 0;
};

}  // namespace app
