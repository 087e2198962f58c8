#pragma once
// Behaviour: the base of every game script. Adds to Component the enabled flag, the per-frame and
// trigger hooks, timed routines and delayed calls, and short-hands for the world's services.
//
// Hooks (see World.h for the frame order):
//   onStart           once, at the start of the first frame in which it is enabled and active;
//   onUpdate          every frame while enabled and active in hierarchy;
//   onTriggerEnter/Exit  when a collider of its object starts/stops overlapping another in a
//                     trigger pair, whichever of the two is the trigger (delivered to the
//                     behaviours of both objects while active, enabled or not).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class ProgressStore;
class Log;
class Random;
class Input;
struct Time;
class GameObject;

/// Base of the game's scripts.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);

  bool isEnabled() const override { return enabled_; }
  /// Enables or disables the script; onEnable/onDisable follow when its object is active.
  /// Setting the value it already has does nothing.
  void setEnabled(bool enabled) override;
  /// Enabled and on an object that is active in hierarchy.
  bool isActiveAndEnabled() const;

  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  /// Starts a routine owned by this script: it runs at once up to its first wait.
  /// `name` appears in error lines ("GamePlayHandler.LevelOneTraffic: ...").
  void startRoutine(Routine routine, const std::string& name = "routine");

  /// Calls `method` on this script after `seconds` of scaled time. Runs even while the script is
  /// disabled; never cancelled; dropped only when the object is destroyed.
  template <class T>
  void invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    invokeLater([self, method] { (self->*method)(); }, seconds);
  }

 protected:
  /// Services of the world this script lives in.
  ProgressStore& store() const;
  Log& log() const;
  Random& random() const;
  Input& input() const;
  const Time& time() const;

 private:
  friend class World;
  void invokeLater(std::function<void()> call, float seconds);
  bool enabled_ = true;
  bool started_ = false;
  bool inWorld_ = false;      // registered with the world
  bool startQueued_ = false;  // waiting in the world's list of scripts to start
  // The world's list of scripts to update holds only the live ones (see World::updateMembership).
  bool updating_ = false;          // registered, has an onUpdate, enabled and active in hierarchy
  bool updateListed_ = false;      // held by the world's update list or its list of newcomers
  std::uint64_t updateSeq_ = 0;    // registration order: ties in execution order go by it
};

}  // namespace engine
