#pragma once
// Bot: a careful player for balancing the level design. It plays through the same inputs a
// player has — pointer presses on the buttons it can see and the Space tap — and decides from what
// a player can see: where the visible vehicles are and how fast they move (from where it saw them
// a frame apart), where the bus is, which waypoint of the road it is driving to and how fast it
// glides (from where it saw the bus a frame apart), whether the bus takes a tap (it stands, or
// has come within the game's arrival distance of its waypoint), the buttons and dialogs on the
// screen and the numbers on their labels (diamonds on the fail dialog, cash and prices in the
// garage). It presses Play, taps when the next leg looks clear of traffic, revives by video when
// offered (and sometimes by diamonds, when the fail dialog shows at least a revive's price),
// restarts, sometimes visits the garage to buy the next bus it can afford, and collects the daily
// chest. The game's own numbers (the arrival distance, the revive's price) come from the game's
// constants.
//
// It finds what it looks at through the scene: the buttons by the method they call, the dialogs
// and the route's waypoint group through the scripts' references to them, the garage's page and
// the bus it drives (as a player remembers it) from the garage script and the store.
//
// It is careful, not perfect: it judges a gap from a look it took a moment earlier and makes up
// for only part of that moment, its tap lands a little after it decides, the room it wants
// around the bus shrinks the longer it waits at a stop, and now and then it misjudges a
// vehicle's speed or overlooks one. All of it comes from the session's seed, so runs repeat.
//
// For the report only (never for its decisions) it also reads the run's internal state: the
// waypoint index of each crash, the score, the store's cash and diamonds.
//
// It is meant to play many runs quickly, so what it looks up in the scene (its buttons, the
// traffic, the bus) is gathered once and gathered again only when the scene's objects change.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
class World;
class Button;
class GameObject;
}  // namespace engine

namespace game {
class CarClass;
class EnemyScript;
class GamePlayHandler;
class MainMenuScript;
class BusSelectionScriptNew;
}  // namespace game

namespace app {

/// What a bot session did, for the closing table.
struct BotReport {
  int runs = 0;
  std::vector<int> scores;  ///< of the runs that ended at a crash: the score the game recorded
  int roadEnds = 0;         ///< runs that drove to the last waypoint and went Home (nothing recorded)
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

  // Where a vehicle was last seen, and in which turn.
  struct Sighting {
    std::uint64_t frame = ~std::uint64_t{0};
    glm::vec3 position{0.0f};
  };
  // A traffic vehicle as the scene holds it: its hazard script, its box, every volume on it.
  struct Vehicle {
    engine::Ref<game::EnemyScript> script;
    engine::BoxCollider* box = nullptr;  // lives as long as the script's object
    std::vector<engine::Collider*> volumes;
    Sighting last;
  };
  // Vehicles under one parent: when the parent is hidden, so are all of them.
  struct VehicleGroup {
    engine::Ref<engine::GameObject> parent;  // empty for vehicles at the top of the scene
    bool hasParent = false;
    std::vector<Vehicle> vehicles;
  };
  // What the bot has seen of the bus: where it stood at its last two sightings (a frame apart),
  // the waypoint it was seen driving to, and whether it has come within the arrival distance.
  struct BusSight {
    std::uint64_t turn = ~std::uint64_t{0};  // turn of the last sighting
    glm::vec3 at{0.0f}, before{0.0f};
    bool moved = false;                       // it moved between the last two sightings
    engine::Ref<engine::GameObject> route;    // the waypoint group it drives (new at each restart)
    int heading = -1;                         // index of the waypoint it was seen driving to
    bool arrived = true;                      // ... and it has come within the arrival distance
    bool settling = false;                    // it set off for that waypoint and has not crashed since
    float glide = 0.0f;                       // share of the remaining way it covers per frame (0: not seen yet)
  };
  // A vehicle seen this turn.
  struct Live {
    const Vehicle* vehicle;
    glm::vec3 velocity;
  };
  // A vehicle that may reach the bus's way: its box now and its velocity.
  struct Follow {
    engine::OrientedBox box;
    glm::vec3 velocity;
    float reach;  // no overlap with the bus's box while the centres are farther apart than this
  };
  // A vehicle as a look caught it.
  struct Glimpse {
    engine::OrientedBox box;
    glm::vec3 velocity;
  };
  // A look at the traffic, judged `lag` frames after it was taken.
  struct Look {
    bool taken = false;
    std::vector<Glimpse> traffic;
    int lag = 0;              // frames between the look and the judgement
    float anticipation = 0;   // share of the lag the player makes up for, moving what it saw on
    bool misjudges = false;   // one vehicle near the way is judged wrongly
    bool overlooks = false;   // ... and then not seen at all (else its speed is misread)
    float speedSeen = 1;      // the misread speed as a share of the true one
    std::uint32_t which = 0;  // picks that vehicle
  };
  // What kind of player this run has.
  struct Temper {
    float carefulRoom = 1.0f;  // world units of room wanted around the bus on arriving at a stop
    float boldRoom = 0.2f;     // ... and after waiting out its patience
    float patience = 6.0f;     // seconds of waiting until it settles for the bold room
  };

  // The scene objects the bot looks at, gathered when the scene's roots change.
  struct SceneIndex {
    std::size_t rootCount = 0;
    engine::Ref<engine::GameObject> lastRoot;
    std::vector<engine::Ref<engine::Button>> buttons;  // every button, in creation order
    std::map<std::string, std::vector<engine::Ref<engine::Button>>, std::less<>> byMethod;
    std::vector<engine::Ref<game::GamePlayHandler>> handlers;
    std::vector<engine::Ref<game::MainMenuScript>> menus;
    std::vector<engine::Ref<game::BusSelectionScriptNew>> garages;
    std::vector<engine::Ref<game::CarClass>> cars;
    std::vector<VehicleGroup> traffic;
  };

  Place look() const;
  void act();
  void actInMenu();
  void actInGarage();
  void actInChest();
  void actInRun();
  /// Whether the next leg looks clear in `look`, wanting `room` world units around the bus.
  bool legIsClear(const Look& look, float room);
  void takeLook();
  void newTemper();
  /// Presses the active button bound to `method` the way a player would (a touch on it).
  bool press(std::string_view method);
  engine::Button* visibleButton(std::string_view method) const;
  /// A touch at `point` in the UI layout, or the Space tap without one, as the player's input:
  /// the next frame's input phase gives it to the button on top.
  void touch(std::optional<glm::vec2> point);
  void observeTraffic();
  /// Looks at the bus: where it is, whether it moved, which waypoint it drives to, how fast.
  void observeBus();
  /// The bus takes a tap, as the screen shows it: it stands, or it has come within the arrival
  /// distance of the waypoint it drove to.
  bool busTakesTaps() const;
  /// Index of the waypoint the next tap sends the bus to.
  int nextWaypoint() const { return bus_.arrived ? bus_.heading + 1 : bus_.heading; }
  /// The number a counter label shows (" 40" or "40"); 0 for a label without one.
  static int labelNumber(const std::string& text);
  /// Gathers the scene index again when the scene's roots have changed since the last look.
  void refreshIndex();
  template <class T>
  static engine::Ref<T> firstLive(const std::vector<engine::Ref<T>>& all);
  void noteRunEnd();
  int storedInt(const char* key) const;

  engine::World& world_;
  std::mt19937 rng_;
  std::ostream& progress_;
  BotReport report_;
  int reactionFrames_ = 0;  // frames until the bot may act again
  SceneIndex index_;
  std::uint64_t iteration_ = 0;        // the bot's look-act-step turns so far
  std::vector<Live> live_;             // the vehicles seen in the last look at the traffic
  std::uint64_t liveAt_ = ~std::uint64_t{0};  // the turn of that look
  std::uint64_t liveBefore_ = ~std::uint64_t{0};  // the turn of the one before it
  std::vector<Follow> follow_;         // reused by legIsClear
  std::vector<glm::vec3> glide_, stay_; // reused by legIsClear: the bus box's centre frame by frame
  BusSight bus_;
  Look look_;
  Temper temper_;
  bool tapDue_ = false;                // decided to go: the tap lands when the reaction is over
  bool wasReady_ = false;              // the bus took taps at the last turn that acted
  std::uint64_t readySince_ = 0;       // turn the bus became ready at this stop
  bool inRun_ = false;
  bool crashNoted_ = false;
  bool diamondTried_ = false;
  int videoRevives_ = 0;
  engine::Ref<engine::GameObject> chestPressed_;  // the reward button last touched: collected once it hides
  int garageSteps_ = 0;
  int chestSteps_ = 0;
  int lastScore_ = 0;
  int startCash_ = 0, startDiamonds_ = 0, spentDiamonds_ = 0, spentCash_ = 0;
  int wantGarage_ = 0, wantChest_ = 0;
};

}  // namespace app
