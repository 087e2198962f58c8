#pragma once
// CrashRecorder: the game's flight recorder. It records the bus and the traffic nearest to it
// (the run controller's vehicles, armed or not) and the taps that sent the bus on, at every
// other frame of the world (30 a second: the replay blends between them, and the recorder stays
// a small part of the frame); when the revive countdown or the fail dialog comes up it freezes the last
// seconds as the crash's record, finds the vehicle that touched the bus and where, and plays the
// record for the view behind the dialogs until a revive or a restart takes them away.
//
// It only looks: nothing of the run, its flags or its store is changed by it, except the one
// setting of its own ("replay", on by default), which the player switches.

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/StepWatcher.h"
#include "engine/core/Time.h"
#include "engine/replay/FlightRecorder.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecord.h"

namespace engine {
class World;
}

namespace game {

class CarClass;
class EnemyScript;
class GamePlayHandler;

class CrashRecorder : public engine::StepWatcher {
 public:
  /// World units around the bus within which traffic is recorded.
  static constexpr float kRadius = 24.0f;
  /// Frames of the world per recorded frame, and the recorded frames kept (3 seconds).
  static constexpr int kStepsPerFrame = 2;
  static constexpr std::size_t kFrames = 3 * engine::Time::kStepsPerSecond / kStepsPerFrame;
  /// The whole traffic is looked over every this many frames for the vehicles that may come
  /// within the radius before the next look (those within kScanRadius): bus and vehicle together
  /// close in by well under 20 units in half a second.
  static constexpr int kScanFrames = 30;
  static constexpr float kScanRadius = kRadius + 20.0f;
  /// A bus that moved farther than this between two recorded frames was put somewhere else (a
  /// restart puts it back at the start): what was recorded before is of another place and goes.
  static constexpr float kJump = 8.0f;
  /// Most vehicles followed between two looks.
  static constexpr std::size_t kMaxFollowed = 48;
  /// Farthest the bus drives between two looks (it glides at well under 40 units a second).
  static constexpr float kBusReach = 20.0f;

  CrashRecorder();
  ~CrashRecorder() override;
  CrashRecorder(const CrashRecorder&) = delete;
  CrashRecorder& operator=(const CrashRecorder&) = delete;

  /// Watches `world`'s frames from now on and reads the player's replay setting from its store.
  /// The world must outlive the recorder, or the recorder be detached before the world goes.
  void attach(engine::World& world);
  /// Stops watching (also done when the recorder goes). Forgets the live frames and the run's
  /// objects (they belong to that world); the last crash's record stays.
  void detach();

  void afterStep(engine::World& world) override;

  // ---- the crash ------------------------------------------------------------------------------
  /// The last crash's record (empty before the first crash); it stays after the dialogs close,
  /// so it can still be saved.
  const engine::ReplayRecord& frozen() const { return frozen_; }
  /// Crashes frozen since the recorder was made.
  int crashes() const { return crashes_; }
  /// Called once per crash, just after it is frozen (the bot's crash map listens here).
  void setOnCrash(std::function<void()> onCrash) { onCrash_ = std::move(onCrash); }
  /// The revive countdown or the fail dialog is up for a frozen crash.
  bool crashShown() const { return crashShown_; }

  // ---- the view -------------------------------------------------------------------------------
  /// The view behind the dialogs shows the replay now: a crash is shown and the player wants it.
  bool replaying() const;
  /// The player's setting.
  bool viewOn() const { return viewOn_; }
  /// Switches the setting and keeps it in the store (2 on, 1 off).
  void toggleView();
  /// Moves the replay's clock on by real seconds (the window calls it once per drawn frame).
  void advanceView(double realSeconds) { player_.advance(realSeconds); }
  const engine::ReplayPlayer& player() const { return player_; }

  /// Frames held by the live ring (for tests).
  std::size_t recordedFrames() const { return recorder_.size(); }

 private:
  // A vehicle that may come within the radius before the next look over the traffic.
  struct Followed {
    engine::Ref<EnemyScript> hazard;
    const engine::TrackedShape* shape = nullptr;  // in shapes_
    float distance2 = 0.0f;
  };
  // Vehicles of the run controller's list under one parent (a traffic wave): while the parent
  // is hidden, all of them are, and the look skips them together.
  struct Wave {
    engine::Ref<engine::GameObject> parent;
    std::size_t begin = 0, end = 0;
    const EnemyScript* first = nullptr;  // the vehicle at `begin` when the waves were made
  };
  // What is known of a vehicle of the list: its box relative to its pose, measured the first
  // time it comes near, and the box round its whole path (it is never outside it), which tells
  // how many looks it can be left out of while the bus is far from that box.
  struct KnownShape {
    std::uint64_t object = 0;
    bool measured = false;
    engine::TrackedShape shape;
    bool hasPath = false;
    engine::Aabb path;
    long long skipSet = -1, skipUntil = 0;  // left out of the looks [skipSet, skipUntil)
  };
  bool findRun(engine::World& world);
  /// Looks over the traffic for the vehicles near the bus; `everything`: none left out (a crash,
  /// or the bus moved farther than a look allows for).
  void lookOverTraffic(bool everything);
  void freeze();

  engine::World* world_ = nullptr;
  engine::FlightRecorder recorder_;
  engine::ReplayRecord frozen_;
  engine::ReplayPlayer player_;
  engine::Ref<GamePlayHandler> handler_;
  engine::Ref<CarClass> car_;
  std::array<Followed, kMaxFollowed> followed_;
  std::size_t followedCount_ = 0;
  std::vector<KnownShape> shapes_;               // by the run controller's list, re-sized with it
  std::vector<Wave> waves_;                      // runs of that list, made again when it changes
  engine::TrackedShape busShape_;
  int sinceLook_ = kScanFrames;                  // frames since the last look over the traffic
  const void* lookedAtList_ = nullptr;           // the run controller's vehicle list at that look
  std::size_t lookedAtSize_ = 0;
  int lastWaypoint_ = 0;
  glm::vec3 lastBus_{0.0f};                      // where the bus was in the last recorded frame
  glm::vec3 busAtLook_{0.0f};                    // ... and at the last look over the traffic
  long long looks_ = 0;                          // looks over the traffic so far
  long long lastFullLook_ = 0;                   // the last of them that left nothing out
  int sinceRecorded_ = kStepsPerFrame;           // world frames since the last recorded one
  bool crashShown_ = false;
  bool viewOn_ = true;
  int crashes_ = 0;
  std::function<void()> onCrash_;
};

}  // namespace game
