#include "engine/core/World.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/ads/AdServices.h"
#include "engine/core/RefRemap.h"
#include "engine/core/ScenePath.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneList.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
std::uint64_t gNextSerial = 0;  // process-wide, so no two objects of any world share a serial
// Scaled time is a sum of float steps, so it can land a hair below a due time; this slack of a
// tenth of a microsecond keeps such a wait from slipping a whole frame.
constexpr double kTimeEpsilon = 1e-7;

template <class F>
double timed(bool on, F&& f) {
  if (!on) {
    f();
    return 0.0;
  }
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Where `o` stands in scene order, as the index of each object on the way down from its root
// (the root's among the scene's roots). False when `o` is not in the running scene.
bool pathInScene(const GameObject& o, const std::vector<GameObject*>& roots, std::vector<std::size_t>& path) {
  // The walk goes upwards, so indices are collected leaf first and reversed at the end. The second
  // child of the first root gives {0, 1}.
  path.clear();
  const GameObject* at = &o;
  for (; at->parent(); at = at->parent()) {
    const auto& siblings = at->parent()->children();
    path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
  }
  const auto root = std::find(roots.begin(), roots.end(), at);
  // Templates and trees still being built end here, since their roots are not in the scene's list.
  if (root == roots.end()) return false;
  path.push_back(static_cast<std::size_t>(root - roots.begin()));
  std::reverse(path.begin(), path.end());
  return true;
}

// Pre-order list of `root` and the objects below it; with `activeOnly`, subtrees hidden by their
// own flag are left out (the root is always included).
void collectTree(GameObject& root, std::vector<GameObject*>& out, bool activeOnly) {
  out.push_back(&root);
  for (GameObject* c : root.children())
    if (!activeOnly || c->activeSelf()) collectTree(*c, out, activeOnly);
}
}  // namespace

// With no world running, an id counts as dead instead of raising an error as World::current does.
bool detail::isAlive(ObjectId id) { return gCurrent && gCurrent->isAlive(id); }

// A new world becomes the current one and remembers the one before it, so nested worlds must be
// destroyed in the reverse order of their creation. The random source reads its seed from config_,
// because the parameter has been moved from.
World::World(Registry& registry, ProgressStore& store, OutsideWorld& outside, WorldConfig config)
    : registry_(registry),
      store_(store),
      outside_(outside),
      config_(std::move(config)),
      ads_(std::make_unique<AdServices>()),
      previous_(gCurrent),
      random_(config_.seed) {
  gCurrent = this;
}

World::~World() {
  // The scene goes while this world is still the current one, because onDestroy hooks and liveness
  // checks go through gCurrent.
  clearScene();
  gCurrent = previous_;
}

World& World::current() {
  if (!gCurrent) throw std::logic_error("no world is running");
  return *gCurrent;
}

bool World::hasCurrent() { return gCurrent != nullptr; }

bool World::isAlive(ObjectId id) const {
  // Serial 0 marks an empty slot. If the object {4, 90} is freed and slot 4 is reused under serial
  // 131, the old id no longer matches and reads as dead.
  return id.serial != 0 && id.index < slots_.size() && slots_[id.index].serial == id.serial;
}

// ---- the frame -------------------------------------------------------------------------------

void World::step(float unscaledDt) {
  // 1. Clocks advance: unscaled dt clamped to 1/3 s; scaled dt = that x timeScale.
  phaseTimes_.clocks = timed(profiling_, [&] {
    const float u = std::clamp(unscaledDt, 0.0f, Time::kMaxDelta);
    time_.unscaledDeltaTime = u;
    time_.deltaTime = u * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    time_.unscaledTime += u;
    if (!audioPaused_) audioTime_ += u;
    ++time_.frameCount;
    clock_.advance(u);
    ads_->beginFrame();  // what is asked of the ad services from here on is answered next frame
  });

  // 2. onStart() of behaviours that have not started (those created during this frame wait for
  //    the next one).
  phaseTimes_.start = timed(profiling_, [&] {
    scratch_.clear();
    std::swap(scratch_, startList_);
    for (Behaviour* b : scratch_) {
      b->startQueued_ = false;
      // One that is switched off waits outside the list; enabling it queues it again.
      if (b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      guard(*b, "onStart", [&] { b->onStart(); });
      if (b->roles_ & Component::kPath) updateMembership(*b);  // started: its lane moves from now on
    }
  });

  // 3. Physics: trigger enter/exit from this step's overlaps; skipped while the game is paused.
  phaseTimes_.physics = timed(profiling_, [&] {
    if (time_.deltaTime <= 0.0f) return;
    std::vector<TriggerEvent>& entered = entered_;
    std::vector<TriggerEvent>& exited = exited_;
    physics_.step(entered, exited);
    auto deliver = [&](GameObject& object, Collider& other, bool enter) {
      if (!object.activeInHierarchy()) return;
      const auto& comps = object.components();
      for (std::size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || !object.activeInHierarchy()) continue;
        if (enter)
          guard(*b, "onTriggerEnter", [&] { b->onTriggerEnter(other); });
        else
          guard(*b, "onTriggerExit", [&] { b->onTriggerExit(other); });
      }
    };
    for (const TriggerEvent& e : entered) {
      if (!isAlive(e.objectA) || !isAlive(e.objectB)) continue;
      deliver(e.a->gameObject(), *e.b, true);
      if (isAlive(e.objectB)) deliver(e.b->gameObject(), *e.a, true);
    }
    for (const TriggerEvent& e : exited) {
      if (!isAlive(e.objectA) || !isAlive(e.objectB)) continue;
      deliver(e.a->gameObject(), *e.b, false);
      if (isAlive(e.objectB)) deliver(e.b->gameObject(), *e.a, false);
    }
  });

  // 4. Input: keys that went down, pointer presses to the topmost active button under them,
  //    shortcut keys to their buttons, queued button presses; then ad results and events.
  phaseTimes_.input = timed(profiling_, [&] {
    input_.keysDown_.clear();
    std::swap(input_.keysDown_, input_.queuedKeys_);
    // A press goes to the button drawn on top: of the live, interactable buttons that accept it
    // (the first button of its object), the one that comes last in scene order. Only the
    // buttons are looked at, not the whole tree, so a tap costs the same in a scene of thousands.
    auto topmost = [&](auto&& accept) -> Button* {
      Button* found = nullptr;
      std::vector<std::size_t>& foundPath = inputTopPath_;
      forEachBucketOf<Button>([&](const std::vector<Component*>& list, bool exact) {
        for (Component* c : list) {
          GameObject& o = c->gameObject();
          if (!o.activeInHierarchy()) continue;
          auto* b = exact ? static_cast<Button*>(c) : dynamic_cast<Button*>(c);
          if (!b || !b->interactable || o.getComponent<Button>() != b || !accept(o, *b)) continue;
          if (!pathInScene(o, roots_, inputPath_)) continue;
          if (!found || foundPath < inputPath_) {
            found = b;
            foundPath.swap(inputPath_);
          }
        }
      });
      return found;
    };
    std::vector<glm::vec2>& pointers = inputPointers_;
    pointers.clear();
    std::swap(pointers, input_.queuedPointer_);
    for (glm::vec2 p : pointers) {
      Button* b = topmost([&](GameObject& o, Button&) {
        auto* rect = o.getComponent<UIRect>();
        return rect && rect->contains(p);
      });
      if (b) pressButton(*b);
    }
    for (Key k : input_.keysDown_) {
      if (k == Key::None) continue;
      if (Button* b = topmost([&](GameObject&, Button& btn) { return btn.shortcut == k; })) pressButton(*b);
    }
    std::vector<Ref<Button>>& presses = inputPresses_;
    presses.clear();
    std::swap(presses, input_.queuedButtons_);
    for (auto& ref : presses)
      if (Button* b = ref.get()) pressButton(*b);
    ads_->deliver([&](const std::string& who, const std::function<void()>& call) { guard(who, "callback", call); });
  });

  // 5. onUpdate() of every enabled behaviour by execution order (walks a snapshot: scripts
  //    created now first update in the next frame).
  phaseTimes_.update = timed(profiling_, [&] { runUpdates(); });

  // 6. Routines and delayed calls that are due on the scaled clock.
  phaseTimes_.routines = timed(profiling_, [&] {
    runDueRoutines();
    runDueCalls();
  });

  // 7. Destroys requested during the frame take effect; a background scene load advances.
  phaseTimes_.destroy = timed(profiling_, [&] {
    flushDestroys();
    advanceSceneLoad();
  });

  // The finished frame, to a watcher that only looks (the crash recorder); outside the phases.
  if (stepWatcher_) stepWatcher_->afterStep(*this);
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& World::newObject(const std::string& name, GameObject* parent, bool pending, ObjectArena& arena) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.serial = ++gNextSerial;
  slot.object.reset(new (arena) GameObject(*this, name));
  GameObject& o = *slot.object;
  o.id_ = {index, slot.serial};
  o.pending_ = pending && !parent;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  o.refreshLive();
  return o;
}

GameObject& World::createObject(const std::string& name, GameObject* parent) {
  GameObject& o = newObject(name, parent, false, *arena_);
  if (!parent) roots_.push_back(&o);
  return o;
}

// Gives the component its serial and type, then brings it into the world if its tree is already
// part of the scene. On an active object onCreate and onEnable run before this returns, after
// registration, so look-ups inside them can find the component.
void World::attachComponent(GameObject& object, Component& c) {
  c.serial_ = ++gNextSerial;
  if (!c.type_) c.type_ = registry_.find(std::type_index(typeid(c)));
  if (c.type_)
    for (auto& f : c.type_->fields) f->nameRefs(c);
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->pending_ || root->prototype_) return;  // registered when the tree joins the scene
  registerComponent(c);
  if (object.activeInHierarchy()) createAndEnable(c);
}

void World::registerComponent(Component& c) {
  byType_[c.type_].push_back(&c);
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    c.roles_ |= Component::kVolume;
    physics_.add(*col);
    if (c.gameObject().live_) physics_.setLive(*col, true);
  }
  if (dynamic_cast<Rigidbody*>(&c)) {
    c.roles_ |= Component::kBody;
    physics_.bodiesChanged();
  }
  // Plain path followers are moved by the PathSystem, all in one pass (classes made from one
  // update as scripts do).
  if (typeid(c) == typeid(PathFollower)) c.roles_ |= Component::kPath;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    c.roles_ |= Component::kScript;
    b->inWorld_ = true;
    b->startQueued_ = true;
    startList_.push_back(b);
    b->updateSeq_ = ++nextUpdateSeq_;
    updateMembership(*b);
  }
}

// Passes a change of the object's live state on to physics and to the update list. The
// static_casts rely on the role bits set in registerComponent.
void World::objectLiveChanged(GameObject& object) {
  for (auto& c : object.components_) {  // roles are known only once registered
    if (c->roles_ & Component::kVolume) physics_.setLive(static_cast<Collider&>(*c), object.live_);
    if (c->roles_ & Component::kScript) updateMembership(static_cast<Behaviour&>(*c));
  }
}

namespace {
int executionOrder(const Behaviour& b) { return b.typeInfo() ? b.typeInfo()->order : 0; }
// A script without type info is taken to have an onUpdate, so it is called rather than silently
// left out.
bool hasUpdate(const Behaviour& b) { return !b.typeInfo() || b.typeInfo()->hasUpdate; }
}  // namespace

// Lower order runs first, and equal orders run in order of registration: -10 comes before 0, and
// of two scripts at 0 the one registered earlier goes first.
bool World::updatesBefore(const Behaviour& x, const Behaviour& y) {
  const int ox = executionOrder(x), oy = executionOrder(y);
  return ox != oy ? ox < oy : x.updateSeq_ < y.updateSeq_;
}

void World::updateMembership(Behaviour& b) {
  const bool wanted = b.inWorld_ && b.enabled_ && b.gameObject().live_ && hasUpdate(b);
  if (b.roles_ & Component::kPath) {
    // Path followers run first in the update phase (the lowest execution order), so moving them
    // all at its start is the order a walk over the scripts gives them.
    b.updating_ = wanted;
    paths_.setMoving(static_cast<PathFollower&>(b), wanted && b.started_);
    return;
  }
  if (wanted == b.updating_) return;
  b.updating_ = wanted;
  if (!wanted) {
    updateListStale_ = true;  // dropped at the next tidy; the update walk skips it till then
    return;
  }
  if (b.updateListed_) return;  // still in the list (it left and came back since the last tidy)
  b.updateListed_ = true;
  updateJoiners_.push_back(&b);
  if (inUpdatePhase_ && b.started_) lateJoiners_.push_back(&b);
}

// Brings the update list up to date before a walk: entries that left are removed, then the joiners
// are sorted and put in. The list must already be sorted by updatesBefore for both ways of
// inserting.
void World::tidyUpdates() {
  auto before = [](const Behaviour* x, const Behaviour* y) { return updatesBefore(*x, *y); };
  // Besides testing, this clears updateListed_ on each entry it drops; otherwise updateMembership
  // would take the script for listed and never add it again.
  auto gone = [](Behaviour* b) {
    if (b->updating_) return false;
    b->updateListed_ = false;
    return true;
  };
  if (updateListStale_) {
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), gone), updateList_.end());
    updateListStale_ = false;
  }
  if (updateJoiners_.empty()) return;
  updateJoiners_.erase(std::remove_if(updateJoiners_.begin(), updateJoiners_.end(), gone), updateJoiners_.end());
  std::sort(updateJoiners_.begin(), updateJoiners_.end(), before);
  // Up to 8 joiners are inserted singly, each by binary search and a shift of the tail. From 9 on,
  // one pass over both sorted lists replaces the repeated shifting.
  if (updateJoiners_.size() <= 8) {  // a vehicle or two switched on: put each in its place
    for (Behaviour* b : updateJoiners_) updateList_.insert(std::upper_bound(updateList_.begin(), updateList_.end(), b, before), b);
  } else {  // a wave shown at once: one merge, into a buffer kept for the next time
    updateMerge_.resize(updateList_.size() + updateJoiners_.size());
    std::merge(updateList_.begin(), updateList_.end(), updateJoiners_.begin(), updateJoiners_.end(), updateMerge_.begin(), before);
    std::swap(updateList_, updateMerge_);
  }
  updateJoiners_.clear();
}

void World::runUpdates() {
  // The list is this phase's snapshot: scripts created now first update in the next frame.
  paths_.moveAll(time_.deltaTime, time_.time);
  tidyUpdates();
  inUpdatePhase_ = true;
  auto run = [&](Behaviour* b) {
    if (b->started_ && b->updating_) guard(*b, "onUpdate", [&] { b->onUpdate(); });
    if (!lateJoiners_.empty()) queueLateJoiners(*b);
  };
  const std::size_t count = updateList_.size();
  std::size_t late = 0;
  for (std::size_t next = 0; next < count;) {
    if (late < lateQueue_.size() && updatesBefore(*lateQueue_[late], *updateList_[next]))
      run(lateQueue_[late++]);
    else
      run(updateList_[next++]);
  }
  while (late < lateQueue_.size()) run(lateQueue_[late++]);
  inUpdatePhase_ = false;
  lateQueue_.clear();
}

// If a script of order 5 switches on one of order 3 and one of order 8, the second still updates
// in this phase and the first begins in the next frame.
void World::queueLateJoiners(const Behaviour& current) {
  // Shown by the script that just ran: those after it in the order still update in this phase.
  for (Behaviour* j : lateJoiners_)
    if (updatesBefore(current, *j)) {
      // The new entry sorts after the script that just ran, so it lands at or behind the walk's
      // position and is not missed.
      auto at = std::upper_bound(lateQueue_.begin(), lateQueue_.end(), j,
                                 [](const Behaviour* x, const Behaviour* y) { return updatesBefore(*x, *y); });
      lateQueue_.insert(at, j);
    }
  lateJoiners_.clear();
}

// Registers inactive objects as well; the look-ups by type test activity themselves. No hook runs
// here, so the whole tree is known before the first one does.
void World::registerTree(GameObject& root) {
  std::vector<GameObject*> all;
  collectTree(root, all, false);
  for (GameObject* o : all)
    for (auto& c : o->components_) registerComponent(*c);
}

GameObject* World::find(const std::string& name) const {
  // The stack takes roots and children in reverse, so they are popped in scene order and the first
  // match is the earliest. An inactive object is dropped with everything below it.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf()) continue;
    if (o->name() == name && !o->destroying_) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

GameObject* World::findPath(const std::string& path) const { return findByPath(roots_, templates_, path); }

// Looks in the list of exactly this type, so a derived type is not found through its base. The
// first live component in order of registration wins, whatever its place in the scene.
Component* World::firstLive(const TypeInfo& type) const {
  auto it = byType_.find(&type);
  if (it == byType_.end()) return nullptr;
  for (Component* c : it->second)
    if (c->gameObject().activeInHierarchy()) return c;
  return nullptr;
}

std::size_t World::countLive(const TypeInfo& type) const {
  auto it = byType_.find(&type);
  if (it == byType_.end()) return 0;
  return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                [](Component* c) { return c->gameObject().activeInHierarchy(); }));
}

GameObject* World::loadTemplate(const std::string& name) const {
  for (GameObject* t : templates_)
    if (t->name() == name) return t;
  return nullptr;
}

GameObject& World::instantiate(const GameObject& original) {
  RefRemap remap;
  std::vector<Component*> copies;
  // Build the copy as a pending tree so no hook runs before every reference is in place.
  std::function<GameObject&(const GameObject&, GameObject*)> copyTree = [&](const GameObject& src,
                                                                             GameObject* parent) -> GameObject& {
    GameObject& o = newObject(parent ? src.name() : src.name() + "(Clone)", parent, true, *arena_);
    o.tag_ = src.tag_;
    o.activeSelf_ = src.activeSelf_;
    o.transform_ = src.transform_;
    remap.add(src, o);
    for (auto& c : src.components_) {
      const Component& part = *c;  // typeid of a named reference: no call inside typeid's operand
      const TypeInfo* info = c->type_ ? c->type_ : registry_.find(std::type_index(typeid(part)));
      if (!info)
        throw std::logic_error("cannot copy '" + src.name() + "': its " + c->typeName() + " is not registered");
      std::unique_ptr<Component> copy = info->cloneIn(*c, *arena_);
      copy->type_ = info;
      copy->object_ = &o;
      copy->serial_ = ++gNextSerial;
      remap.add(*c, *copy);
      copies.push_back(copy.get());
      o.components_.push_back(std::move(copy));
    }
    for (GameObject* child : src.children_) copyTree(*child, &o);
    return o;
  };
  GameObject& root = copyTree(original, nullptr);
  root.transform_.localPosition = original.position();
  root.transform_.localRotation = original.rotation();
  for (Component* c : copies) {
    for (auto& f : c->type_->fields) f->remap(*c, remap);
    c->remapRefs(remap);
  }
  root.pending_ = false;
  root.refreshLive();
  roots_.push_back(&root);
  registerTree(root);
  if (root.activeInHierarchy()) activateTree(root);
  return root;
}

// Only marks and queues; the memory stays valid until flushDestroys. The whole tree is marked at
// once, so path and name look-ups pass it over from now on, and a further request for a marked
// object returns early.
void World::destroy(GameObject* object) {
  if (!object || object->destroying_ || !isAlive(object->id_)) return;
  if (object->isTemplate()) return;  // templates live as long as their scene
  std::vector<GameObject*> tree;
  collectTree(*object, tree, false);
  for (GameObject* o : tree) o->destroying_ = true;
  destroyQueue_.push_back(object);
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::createAndEnable(Component& c) {
  GameObject& o = c.gameObject();
  if (!c.created_) {
    // Both flags are set before their hooks, so a hook that toggles its own component does not
    // make the same call happen again.
    c.created_ = true;
    guard(c, "onCreate", [&] { c.onCreate(); });
  }
  // Asked after onCreate, which may have disabled the component or deactivated its object;
  // onEnable then waits for the next activation.
  if (c.isEnabled() && !c.enableNotified_ && o.activeInHierarchy()) {
    c.enableNotified_ = true;
    // Applies to a script whose start entry was used up while it was switched off.
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && b->inWorld_ && !b->started_ && !b->startQueued_) {
      b->startQueued_ = true;  // it starts at the beginning of the next frame
      startList_.push_back(b);
    }
    guard(c, "onEnable", [&] { c.onEnable(); });
  }
}

// Parents come before their children. A component added by a hook may be met again by the index
// loop, but its created and notified flags turn the second visit into nothing.
void World::activateTree(GameObject& root) {
  std::vector<GameObject*> tree;
  collectTree(root, tree, true);
  for (GameObject* o : tree) {
    if (!o->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      if (!o->activeInHierarchy()) break;
      createAndEnable(*o->components_[i]);
    }
  }
}

void World::deactivateTree(GameObject& root) {
  std::vector<GameObject*> tree;
  collectTree(root, tree, true);
  for (GameObject* o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Only components that were told onEnable are told onDisable, which keeps the two calls
      // paired.
      if (!c.enableNotified_) continue;
      c.enableNotified_ = false;
      guard(c, "onDisable", [&] { c.onDisable(); });
    }
    stopRoutinesOf(*o);
  }
}

void World::behaviourEnabledChanged(Behaviour& b) {
  // Done before the activity test, so the update list reflects the flag even when no hook is due.
  // On an inactive object the hooks wait for activateTree.
  updateMembership(b);
  if (!b.gameObject().activeInHierarchy()) return;
  if (b.enabled_) {
    createAndEnable(b);

  } else if (b.enableNotified_) {
    b.enableNotified_ = false;
    guard(b, "onDisable", [&] { b.onDisable(); });
  }
}

void World::componentEnabledChanged(Component& c) {
  if (!c.created_ || !c.gameObject().activeInHierarchy()) return;  // its object's activation will tell it
  if (c.isEnabled()) {
    createAndEnable(c);
  } else if (c.enableNotified_) {
    c.enableNotified_ = false;
    guard(c, "onDisable", [&] { c.onDisable(); });
  }
}

void World::flushDestroys() {
  if (destroyQueue_.empty()) return;
  // a. Hooks: onDisable for what was live, then onDestroy; these may ask for more destroys.
  std::vector<GameObject*> doomed;
  // Taking the queue as a batch lets hooks request more destroys, which the next round handles.
  // Nothing is freed until every round is done, so hooks can still reach other doomed objects.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> batch;
    std::swap(batch, destroyQueue_);
    for (GameObject* root : batch) {
      if (root->activeInHierarchy()) deactivateTree(*root);
      std::vector<GameObject*> tree;
      collectTree(*root, tree, false);
      for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
          Component& c = *o->components_[i];
          // A component that never had onCreate, for example on an object that was never active,
          // gets no onDestroy either.
          if (c.created_) guard(c, "onDestroy", [&] { c.onDestroy(); });
        }
        stopRoutinesOf(*o);
      }
      doomed.push_back(root);
    }
  }
  freeTrees(doomed);
}

void World::freeTrees(const std::vector<GameObject*>& doomedRoots) {
  // b. Forget every component of the doomed trees in one pass over each list.
  std::vector<GameObject*> all;
  for (GameObject* r : doomedRoots) collectTree(*r, all, false);
  for (GameObject* o : all) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      if (c->roles_ & Component::kVolume) physics_.remove(static_cast<Collider&>(*c));
      if (c->roles_ & Component::kBody) physics_.bodiesChanged();
      if (c->roles_ & Component::kPath) paths_.setMoving(static_cast<PathFollower&>(*c), false);
    }
  }
  auto dying = [](const Component* c) { return c->gameObject().destroying_; };
  for (auto& [type, list] : byType_) list.erase(std::remove_if(list.begin(), list.end(), dying), list.end());
  updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(), dying), updateList_.end());
  updateJoiners_.erase(std::remove_if(updateJoiners_.begin(), updateJoiners_.end(), dying), updateJoiners_.end());
  startList_.erase(std::remove_if(startList_.begin(), startList_.end(), dying), startList_.end());
  input_.queuedButtons_.erase(
      std::remove_if(input_.queuedButtons_.begin(), input_.queuedButtons_.end(), [](auto& r) { return !r.get() || r.get()->gameObject().destroying_; }),
      input_.queuedButtons_.end());
  // c. Unlink and free; handles read empty from here on.
  for (GameObject* r : doomedRoots) {
    if (GameObject* p = r->parent_) {
      auto& sib = p->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), r), sib.end());
    } else {
      roots_.erase(std::remove(roots_.begin(), roots_.end(), r), roots_.end());
      templates_.erase(std::remove(templates_.begin(), templates_.end(), r), templates_.end());
    }
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const std::uint32_t index = (*it)->id_.index;
    slots_[index].serial = 0;
    slots_[index].object.reset();
    freeSlots_.push_back(index);
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) { return !isAlive(d.ownerId); }),
                 delayed_.end());
}

void World::clearScene() {
  if (pendingLoad_) pendingLoad_->abandon();
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroy(r);
  flushDestroys();
  freeTrees(std::vector<GameObject*>(templates_));
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  delayed_.clear();
  physics_.clear();
  paths_.clear();
  input_.queuedButtons_.clear();
  ads_->dropPending();
}

// ---- routines and delayed calls --------------------------------------------------------------

void World::startRoutine(Behaviour& owner, Routine routine, const std::string& name) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.gameObject().activeInHierarchy()) {
    h.destroy();
    log_.error(owner.typeName() + "." + name + ": cannot start a routine on an inactive object '" +
               owner.gameObject().name() + "'");
    return;
  }
  // Held by pointer, so the entry keeps its address if the routine starts others and the list
  // grows while it runs.
  routines_.push_back(std::make_unique<RunningRoutine>(RunningRoutine{h, &owner, owner.gameObject().id(), name}));
  resumeRoutine(*routines_.back());
}

void World::resumeRoutine(RunningRoutine& r) {
  // A frame must not be destroyed while it is executing. This flag makes stopRoutinesOf only set
  // cancelled, and the frame is destroyed below once control is back.
  r.running = true;
  r.handle.resume();
  r.running = false;
  auto& promise = r.handle.promise();
  if (promise.error) {
    reportScriptError(r.owner->typeName(), r.name.c_str(), promise.error);
    promise.error = nullptr;
    r.cancelled = true;
  }
  // A finished routine stays suspended at its end, so its frame has to be destroyed by hand. The
  // empty handle marks the entry for removal in runDueRoutines.
  if (r.cancelled || r.handle.done()) {
    r.handle.destroy();
    r.handle = {};
  }
}

void World::stopRoutinesOf(const GameObject& object) {
  for (auto& r : routines_) {
    if (!r->handle || !(r->ownerId == object.id())) continue;
    if (r->running) {
      r->cancelled = true;  // its own step deactivated it: stop once that step suspends
    } else {
      r->handle.destroy();
      r->handle = {};
    }
  }
}

void World::runDueRoutines() {
  // Routines started during this walk have just run to their first wait, so they are left for the
  // next frame.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RunningRoutine& r = *routines_[i];
    if (!r.handle || r.cancelled) continue;
    const RoutineWait& w = r.handle.promise().wait;
    // A wake time of 2.0 is met at 1.99999995, thanks to the slack. A frame wait with afterFrame
    // 10 is over from frame 11 on, even while scaled time stands still.
    const bool due = w.kind == RoutineWait::Kind::Seconds ? time_.time + kTimeEpsilon >= w.wakeAt
                                                          : time_.frameCount > w.afterFrame;
    if (due) resumeRoutine(r);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->handle; }), routines_.end());
}

// Due on the scaled clock, so a pause holds the call back. The owner's id is kept beside the
// pointer to tell later whether the object still exists; an inactive owner does not stop the call.
void World::invokeLater(Behaviour& owner, std::function<void()> call, float seconds) {
  delayed_.push_back({&owner, owner.gameObject().id(), time_.time + seconds, std::move(call), false});
}

void World::runDueCalls() {
  // Calls added by a call wait for the next frame, even with a delay of 0. Those due together run
  // in the order they were requested, not by due time.
  const std::size_t n = delayed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (delayed_[i].done || time_.time + kTimeEpsilon < delayed_[i].dueAt) continue;
    delayed_[i].done = true;
    if (!isAlive(delayed_[i].ownerId)) continue;
    // Moved out before it runs, because the call may request another one and so reallocate the
    // list that holds it.
    std::function<void()> call = std::move(delayed_[i].call);
    guard(*delayed_[i].owner, "delayed call", call);
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) { return d.done || !isAlive(d.ownerId); }),
                 delayed_.end());
}

// ---- errors, buttons, methods ----------------------------------------------------------------

void World::reportScriptError(const std::string& who, const char* step, std::exception_ptr error) {
  // The exception is thrown again just to sort it by type. The out_of_range clause stands ahead of
  // std::exception, its base, or the prefix would never be added; the last clause takes throws of
  // other types.
  std::string cause;
  try {
    std::rethrow_exception(error);
  } catch (const MissingReference& e) {
    cause = e.what();
  } catch (const std::out_of_range& e) {
    cause = std::string("index out of range: ") + e.what();
  } catch (const std::exception& e) {
    cause = e.what();
  } catch (...) {
    cause = "unknown exception";
  }
  log_.error(who + "." + step + ": " + cause);
}

void World::reportScriptError(const TypeInfo& type, const char* step, std::exception_ptr error) {
  reportScriptError(type.name, step, std::move(error));
}

void World::pressButton(Button& button) {
  // Queued presses come here without the search for the topmost button, so activity and
  // interactability are tested again.
  if (!button.gameObject().activeInHierarchy() || !button.interactable) return;
  ++button.pressCount;
  const std::vector<ButtonCall> calls = button.onClick;  // a handler may rebind the button
  for (const ButtonCall& call : calls) {
    // Each target is resolved when its turn comes, so one that an earlier call removed is logged
    // and the remaining calls still go ahead.
    Component* target = call.target.get();
    if (!target) {
      log_.error("Button '" + button.gameObject().path() + "': the target of " + call.method + " is gone");
      continue;
    }
    guard(target->typeName(), call.method.c_str(), [&] { callMethod(*target, call.method, call.argument); });
  }
}

// Looks the method up by name and throws invalid_argument for an unregistered component or an
// unknown method. pressButton calls this inside guard, under the target's and the method's names.
void World::callMethod(Component& target, const std::string& method, const Value& arg) {
  const TypeInfo* info = target.typeInfo();
  if (!info) throw std::invalid_argument(target.typeName() + " is not a registered script");
  const MethodInfo* m = info->method(method);
  if (!m) throw std::invalid_argument(info->name + " has no public method '" + method + "'");
  m->call(target, arg);
}

// ---- scenes ----------------------------------------------------------------------------------

int World::sceneCount() const { return static_cast<int>(SceneList::load(config_.contentDir).size()); }

std::filesystem::path World::scenePath(int buildIndex) const {
  const auto list = SceneList::load(config_.contentDir);
  // Numbers start at 0: with 3 scenes in the list, 0 to 2 are accepted and 3 throws.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
    throw SceneError("scene number " + std::to_string(buildIndex) + " is not in the build list (" +
                     std::to_string(list.size()) + " scenes)");
  return config_.contentDir / list[static_cast<std::size_t>(buildIndex)];
}

void World::loadScene(int buildIndex) { loadSceneFile(scenePath(buildIndex)); }

void World::loadSceneFile(const std::filesystem::path& file) {
  // Parsing and building come before replaceScene, so a file that fails there raises its error
  // while the running scene is still untouched.
  auto document = SceneDocument::parseFile(file);
  SceneBuilder builder(*this, *document, file.string());
  // The largest size_t serves as "no limit", so the whole scene is built in this one call.
  builder.buildSome(static_cast<std::size_t>(-1));
  replaceScene(builder, file.filename().string());
}

void World::loadSceneText(const std::string& json, const std::string& label) {
  auto document = SceneDocument::parseText(json, label);
  SceneBuilder builder(*this, *document, label);
  builder.buildSome(static_cast<std::size_t>(-1));
  replaceScene(builder, label);
}

// A number outside the build list throws here; the rest of the work happens a part at a time at
// the end of each frame. A later request takes the place of one still pending.
std::shared_ptr<SceneLoad> World::loadSceneAsync(int buildIndex) {
  pendingLoad_ = std::make_shared<SceneLoad>(*this, scenePath(buildIndex));
  return pendingLoad_;
}

bool World::sceneChangeDue() const { return pendingLoad_ && pendingLoad_->activatesNextFrame(); }

void World::advanceSceneLoad() {
  if (!pendingLoad_) return;
  // This second owner keeps the load alive after the member is reset.
  std::shared_ptr<SceneLoad> load = pendingLoad_;
  try {
    if (load->advance()) {
      // Reset before the swap, or clearScene would abandon the very load being installed. It also
      // leaves the member free for a hook of the new scene that starts another load.
      pendingLoad_.reset();
      replaceScene(load->builder(), load->file().filename().string());
      load->finish();
    }
  } catch (const SceneError& e) {
    // When advance fails, the scene on show has not been touched and stays. The message goes to
    // the load's holder, to loadError_ and to the log.
    pendingLoad_.reset();
    load->fail(e.what());
    loadError_ = e.what();
    log_.error(std::string("scene load failed: ") + e.what());
  }
}

void World::replaceScene(SceneBuilder& builder, const std::string& file) {
  // The new scene's memory becomes the world's (objects made while the old scene goes, by its
  // scripts' last hooks, belong with the new one); the old scene's goes back in one piece once
  // its objects are gone.
  std::unique_ptr<ObjectArena> previous = std::exchange(arena_, builder.takeArena());
  clearScene();
  previous.reset();
  store_.checkpoint();  // a scene change is a quiet moment for the store's log
  sceneFile_ = file;
  renderSettings_ = builder.settings();
  templates_ = builder.templates();
  roots_ = builder.roots();
  builder.release();
  for (GameObject* r : roots_) {
    r->pending_ = false;
    r->refreshLive();
  }
  // Every component is known before any hook runs, so look-ups in onCreate find the whole scene.
  for (GameObject* r : roots_) registerTree(*r);
  for (GameObject* r : std::vector<GameObject*>(roots_))
    if (isAlive(r->id_) && r->activeInHierarchy()) activateTree(*r);
}

}  // namespace engine
