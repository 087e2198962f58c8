#pragma once
// World: the running scene and the services around it — objects, the script lifecycle, the
// frame clock, routines and delayed calls, trigger volumes, input, the progress store, the ad
// services, the outside world, and scene loading. There is one current world; Ref handles check
// object lifetimes against it.
//
// The frame, World::step(dt), runs these phases in order (the same in the window, headless and in
// tests):
//   1. clocks advance: unscaled dt clamped to 1/3 s; scaled dt = that x timeScale; the audio
//      clock by the unscaled dt unless the audio is paused;
//   2. onStart() of behaviours that have not started;
//   3. physics step (skipped while scaled dt is 0): trigger enter/exit from the new overlaps;
//   4. input: queued UI button presses and key presses are delivered; ad results and events too;
//   5. onUpdate() of every enabled behaviour, by script execution order, ties in creation order;
//   6. routines and delayed calls that are due (scaled clock) resume / run;
//   7. destroys requested during the frame take effect (onDisable, onDestroy, handles go empty);
//      then a background scene load advances one slice, and replaces the scene in the frame after
//      the one that released it (so the releasing frame is drawn with the old scene).
// After the last phase a StepWatcher, if one is set, looks at the finished frame (it changes
// nothing in it).

#include <cstdint>
#include <exception>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/StepWatcher.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/media/RenderSettings.h"
#include "engine/nav/PathSystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Registry;
class ProgressStore;
class OutsideWorld;
class AdServices;
class SceneLoad;
class SceneDocument;
class SceneBuilder;
class Button;
struct PhaseTimes;

/// Where the world finds its content and keeps the player's files.
struct WorldConfig {
  std::filesystem::path contentDir;  ///< folder holding scenes.json and the scene files
  std::filesystem::path dataDir;     ///< the player's data folder (screen captures)
  std::uint32_t seed = 0;            ///< random seed
};

/// Time spent in each phase of the last frame, in seconds (filled when profiling is on).
struct PhaseTimes {
  double clocks = 0, start = 0, physics = 0, input = 0, update = 0, routines = 0, destroy = 0;
};

/// The running scene and its services. Not copyable; the newest world is the current one.
class World {
 public:
  /// The services are owned by the caller and must outlive the world.
  World(Registry& registry, ProgressStore& store, OutsideWorld& outside, WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current world (the one Ref handles check against).
  static World& current();
  static bool hasCurrent();

  // ---- the frame ----------------------------------------------------------------------------
  /// Runs one frame of `unscaledDt` real seconds (see the phase list above).
  void step(float unscaledDt);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  /// Measure each phase's duration into lastPhaseTimes() (costs two clock reads per phase).
  void setProfiling(bool on) { profiling_ = on; }
  const PhaseTimes& lastPhaseTimes() const { return phaseTimes_; }
  /// Shown every finished frame from now on (null: none). Not owned; it must outlive the world
  /// or be unset before it goes.
  void setStepWatcher(StepWatcher* watcher) { stepWatcher_ = watcher; }
  StepWatcher* stepWatcher() const { return stepWatcher_; }

  // ---- objects ------------------------------------------------------------------------------
  /// A new active object in the running scene (a root, or a child of `parent`).
  GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
  /// The first object active in hierarchy with this name, in scene order; null if none.
  GameObject* find(const std::string& name) const;
  /// An object by path, active or not: "/root/child" in the scene, "template:Name/child" in a
  /// template. Null if none.
  GameObject* findPath(const std::string& path) const;
  /// Root objects of the running scene, in scene order.
  const std::vector<GameObject*>& roots() const { return roots_; }

  /// The first live instance of T (on an object active in hierarchy), in creation order.
  template <class T>
  Ref<T> findObjectOfType() const {
    Component* best = nullptr;
    forEachBucketOf<T>([&](const std::vector<Component*>& list, bool exact) {
      for (Component* c : list) {
        if (best && c->serial() > best->serial()) return;  // a bucket is in creation order
        if ((exact || dynamic_cast<T*>(c)) && c->gameObject().activeInHierarchy()) {
          best = c;
          return;
        }
      }
    });
    return best ? Ref<T>(dynamic_cast<T*>(best)) : Ref<T>();
  }
  /// Every live instance of T, in creation order.
  template <class T>
  std::vector<Ref<T>> findObjectsOfType() const {
    std::vector<T*> found = instancesOf<T>(true);
    return std::vector<Ref<T>>(found.begin(), found.end());
  }
  /// The first live instance of exactly the registered class `type`, in creation order; or null.
  Component* firstLive(const TypeInfo& type) const;
  /// Number of live instances of exactly the registered class `type`.
  std::size_t countLive(const TypeInfo& type) const;
  /// Every instance of T in the running scene, live or not, in creation order.
  template <class T>
  std::vector<T*> allOfType() const {
    return instancesOf<T>(false);
  }

  /// The template named `name` (a prototype for copies), or null.
  GameObject* loadTemplate(const std::string& name) const;
  /// Copies `original` (a template or a scene object) as a new root of the scene, named
  /// name + "(Clone)", at the original's world position and rotation. References inside the
  /// copied tree point into the copy; onCreate/onEnable of the copy run inside this call.
  GameObject& instantiate(const GameObject& original);
  /// Asks for `object` and everything below it to be destroyed at the end of the frame.
  /// Destroying an empty handle or an object already being destroyed does nothing.
  void destroy(GameObject* object);
  void destroy(const Ref<GameObject>& object) { destroy(object.get()); }

  // ---- services -----------------------------------------------------------------------------
  Registry& registry() const { return registry_; }
  ProgressStore& store() const { return store_; }
  OutsideWorld& outside() const { return outside_; }
  AdServices& ads() const { return *ads_; }
  Input& input() { return input_; }
  Physics& physics() { return physics_; }
  /// The lanes of the moving path followers (see PathSystem).
  PathSystem& paths() { return paths_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  LocalClock& clock() { return clock_; }
  RenderSettings& renderSettings() { return renderSettings_; }
  /// The global audio pause: while true, no sound of the scene is heard.
  bool audioPaused() const { return audioPaused_; }
  void setAudioPaused(bool paused) { audioPaused_ = paused; }
  /// Seconds of sound heard so far: unscaled frame time that stands still while the audio is
  /// paused. Sources measure how far their clips have played on it.
  double audioTime() const { return audioTime_; }
  const WorldConfig& config() const { return config_; }

  // ---- scenes -------------------------------------------------------------------------------
  /// Replaces the running scene with build scene `buildIndex` at once (scenario runner, start-up).
  /// Throws SceneError with file and JSON path when the file is bad.
  void loadScene(int buildIndex);
  /// Replaces the running scene with the scene file at `file` at once.
  void loadSceneFile(const std::filesystem::path& file);
  /// Replaces the running scene with scene JSON text (tests and tools); `label` names it in messages.
  void loadSceneText(const std::string& json, const std::string& label = "scene");
  /// Starts loading build scene `buildIndex` in the background, a slice per frame.
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
  /// Number of scenes in the build list (content/scenes.json).
  int sceneCount() const;
  /// File name of the running scene ("" before the first load).
  const std::string& sceneFile() const { return sceneFile_; }
  /// A released background load replaces the scene at the end of the next step: a window draws
  /// the frame just stepped before it steps again, so the old scene's last frame is seen.
  bool sceneChangeDue() const;
  /// Why the last background load failed ("" if none did).
  const std::string& loadError() const { return loadError_; }
  /// Real seconds of building a background load may take per frame; 0 (the default) builds a
  /// fixed number of objects per frame instead (SceneLoad::kObjectsPerSlice), so headless,
  /// scenario and bot runs do the same work in the same frames on any machine. The window and
  /// the page set a budget: the loading bar then shows the real work, and a slow frame does
  /// not stretch the load.
  void setSceneLoadBudget(double seconds) { sceneLoadBudget_ = seconds > 0.0 ? seconds : 0.0; }
  double sceneLoadBudget() const { return sceneLoadBudget_; }

  // ---- the script-error boundary ------------------------------------------------------------
  /// Runs `call`; a MissingReference, out-of-range access or other exception is reported as one
  /// error line "Class.step: cause" and swallowed, so the next callback still runs.
  template <class F>
  bool guard(const std::string& who, const char* step, F&& call) {
    try {
      call();
      return true;
    } catch (...) {
      reportScriptError(who, step, std::current_exception());
      return false;
    }
  }
  void reportScriptError(const std::string& who, const char* step, std::exception_ptr error);
  /// The same boundary around a hook of `who`; its class name is only spelled out when the call
  /// fails, so the frame's thousands of hooks build no strings.
  template <class F>
  bool guard(const Component& who, const char* step, F&& call) {
    const TypeInfo* type = who.typeInfo();
    if (!type) return guard(who.typeName(), step, std::forward<F>(call));  // unregistered test classes
    try {
      call();
      return true;
    } catch (...) {
      reportScriptError(*type, step, std::current_exception());
      return false;
    }
  }
  void reportScriptError(const TypeInfo& type, const char* step, std::exception_ptr error);

  /// Presses a button now: runs each bound call in the error boundary.
  void pressButton(Button& button);
  /// Runs a registered public method by name with an optional argument (buttons, scenarios).
  /// Throws std::invalid_argument when the method is unknown or the argument does not fit.
  void callMethod(Component& target, const std::string& method, const struct Value& arg);

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class AudioSource;
  friend class SceneBuilder;
  friend class SceneLoad;
  friend struct WaitSeconds;
  friend struct NextFrame;

  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint64_t serial = 0;
  };

  // Components are kept in one bucket per registered class (creation order within a bucket), so
  // a look-up by class tests one instance per bucket instead of casting every component.
  template <class T, class F>
  void forEachBucketOf(F&& visit) const {
    for (const auto& [type, list] : byType_) {
      if (list.empty()) continue;
      if (type == nullptr) visit(list, false);  // unregistered classes: test each one
      else if (dynamic_cast<T*>(list.front())) visit(list, true);
    }
  }
  template <class T>
  std::vector<T*> instancesOf(bool liveOnly) const {
    std::vector<T*> out;
    int buckets = 0;
    forEachBucketOf<T>([&](const std::vector<Component*>& list, bool exact) {
      ++buckets;
      for (Component* c : list) {
        if (liveOnly && !c->gameObject().activeInHierarchy()) continue;
        // A bucket holds one class: once its first member is a T, so is every other one.
        if (exact)
          out.push_back(static_cast<T*>(c));
        else if (T* t = dynamic_cast<T*>(c))
          out.push_back(t);
      }
    });
    if (buckets > 1)  // each bucket is in creation order already
      std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->serial() < b->serial(); });
    return out;
  }
  struct RunningRoutine {
    Routine::Handle handle;
    Behaviour* owner;
    ObjectId ownerId;
    std::string name;
    bool running = false;
    bool cancelled = false;
  };
  struct DelayedCall {
    Behaviour* owner;
    ObjectId ownerId;
    double dueAt;
    std::function<void()> call;
    bool done;
  };

  // object table
  /// A new object in `arena` (the running scene's, or the one a SceneBuilder builds into).
  GameObject& newObject(const std::string& name, GameObject* parent, bool pending, ObjectArena& arena);
  void attachComponent(GameObject& object, Component& component);
  void registerComponent(Component& component);
  void registerTree(GameObject& root);
  /// `object` became or stopped being active in hierarchy (called by GameObject as it changes).
  void objectLiveChanged(GameObject& object);
  /// Puts `b` in or out of the list of scripts to update as its state now says.
  void updateMembership(Behaviour& b);
  /// Drops scripts that left the update list and merges those that joined, in execution order.
  void tidyUpdates();
  void runUpdates();
  void queueLateJoiners(const Behaviour& current);
  /// Update order: execution order, then registration.
  static bool updatesBefore(const Behaviour& x, const Behaviour& y);
  bool isAlive(ObjectId id) const;
  friend bool detail::isAlive(ObjectId id);

  // lifecycle
  void activateTree(GameObject& root);
  void deactivateTree(GameObject& root);
  void createAndEnable(Component& c);
  void behaviourEnabledChanged(Behaviour& b);
  /// A component with a switch of its own (not a script) was switched: onEnable / onDisable as
  /// for a script, once the component has been created on an active object.
  void componentEnabledChanged(Component& c);
  void stopRoutinesOf(const GameObject& object);
  void flushDestroys();
  void freeTrees(const std::vector<GameObject*>& doomedRoots);
  void clearScene();

  // routines
  void startRoutine(Behaviour& owner, Routine routine, const std::string& name);
  void resumeRoutine(RunningRoutine& r);
  void runDueRoutines();
  void invokeLater(Behaviour& owner, std::function<void()> call, float seconds);
  void runDueCalls();

  // scenes
  std::filesystem::path scenePath(int buildIndex) const;
  void replaceScene(SceneBuilder& builder, const std::string& file);
  void advanceSceneLoad();

  Registry& registry_;
  ProgressStore& store_;
  OutsideWorld& outside_;
  WorldConfig config_;
  std::unique_ptr<AdServices> ads_;
  World* previous_ = nullptr;

  // The running scene's objects and components (declared before the object table, so it outlives
  // every object); a scene replacement brings the new scene's arena and drops the old one.
  std::unique_ptr<ObjectArena> arena_ = std::make_unique<ObjectArena>();
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> templates_;
  std::unordered_map<const TypeInfo*, std::vector<Component*>> byType_;  // see forEachBucketOf
  // Scripts to update: the live ones with an onUpdate, by execution order, then registration.
  // Leaving marks a script (updating_ false) and it is dropped at the next tidy; joining scripts
  // wait in updateJoiners_ until then. The list does not change during the update phase, which
  // walks it as its snapshot; a started script shown during that phase that comes later in the
  // order still updates in it, as it would in a walk over every script (lateJoiners_).
  std::vector<Behaviour*> updateList_;
  std::vector<Behaviour*> updateJoiners_;
  std::vector<Behaviour*> updateMerge_;
  std::vector<Behaviour*> lateJoiners_;
  std::vector<Behaviour*> lateQueue_;
  bool updateListStale_ = false;
  bool inUpdatePhase_ = false;
  std::uint64_t nextUpdateSeq_ = 0;
  std::vector<Behaviour*> startList_;     // created, not yet started
  std::vector<Behaviour*> scratch_;       // snapshot buffer, reused every frame
  std::vector<GameObject*> destroyQueue_;
  std::vector<std::size_t> inputPath_, inputTopPath_;  // the input phase's buffers, reused every frame
  std::vector<glm::vec2> inputPointers_;
  std::vector<Ref<Button>> inputPresses_;
  std::vector<TriggerEvent> entered_, exited_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<DelayedCall> delayed_;

  Time time_;
  PhaseTimes phaseTimes_;
  bool profiling_ = false;
  StepWatcher* stepWatcher_ = nullptr;
  Input input_;
  Physics physics_;
  PathSystem paths_;
  Log log_;
  Random random_;
  LocalClock clock_;
  RenderSettings renderSettings_;
  bool audioPaused_ = false;
  double audioTime_ = 0.0;
  std::string sceneFile_;
  std::string loadError_;
  std::shared_ptr<SceneLoad> pendingLoad_;
  double sceneLoadBudget_ = 0.0;
};

}  // namespace engine
