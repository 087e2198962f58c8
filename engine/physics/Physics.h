#pragma once
// Physics: the trigger-volume step. Each step it finds the pairs of volumes that overlap, compares
// them with the previous step's pairs and reports which began (enter) and which ended (exit).
// A pair is tested when at least one volume is a trigger and at least one belongs to a Rigidbody.
//
// Broad phase: the game has a handful of bodies (the bus) among many vehicles. The volumes of live
// objects without a body are kept in one packed array (an entry joins when its volume becomes
// live and enabled, and leaves by swap-remove), so a step is one sweep over it: each entry boxed
// and held against the box around the bodies, the collider and object fetched ahead of their
// turn, and nothing more looked at unless a box touches a body. With many bodies it switches to
// sort-and-sweep along the axis of widest spread. Hidden waves are in no array and cost nothing.

#include <cstdint>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A began or ended overlap of two volumes.
struct TriggerEvent {
  Collider* a;
  Collider* b;
  ObjectId objectA;
  ObjectId objectB;
};

/// Overlap bookkeeping between steps. Owned by the World.
class Physics {
 public:
  /// Registers a collider (the World does this when it is attached) / forgets it when destroyed.
  void add(Collider& c);
  void remove(Collider& c);
  /// The World tells when a registered collider's object becomes or stops being active in
  /// hierarchy, so a step looks only at volumes of live objects (hidden waves cost nothing).
  /// Stopping ends the volume's overlaps at once.
  void setLive(Collider& c, bool live);
  /// A registered collider was switched on or off (Collider::setEnabled). Off ends its overlaps.
  void enabledChanged(Collider& c);
  /// A registered collider's `center` or box `size` was written (Collider::fieldWritten): its
  /// packed entry takes the shape again at the next step.
  void shapeChanged(const Collider& c);
  /// A Rigidbody was added or removed: colliders look for their body again at the next step.
  void bodiesChanged() { bodiesChanged_ = true; }
  /// Forgets every collider and overlap (scene replacement).
  void clear();

  /// Finds this step's overlaps; fills `entered` and `exited` (cleared first). Pairs whose volume
  /// was deactivated, disabled or destroyed are dropped silently.
  void step(std::vector<TriggerEvent>& entered, std::vector<TriggerEvent>& exited);

  std::size_t colliderCount() const { return colliders_.size(); }
  /// Volumes the next step sweeps: live, enabled, without a body (known after a step).
  std::size_t sweptCount() const { return volumes_.size(); }
  /// Body count at or below which the simple body-against-all broad phase is used.
  static constexpr std::size_t kFewBodies = 32;

 private:
  struct Entry {
    Collider* collider;
    Aabb box;
    const Rigidbody* body;  // the attached Rigidbody, or null
  };
  /// A live, enabled volume without a body, as the sweep reads it: one cache line, with the
  /// object, so its line can be fetched before its turn comes. Its collider sits at the same
  /// index of `volumeColliders_`, read only for other shapes and when a box touches a body.
  struct alignas(64) Volume {
    const GameObject* object = nullptr;
    Collider::Kind kind = Collider::Kind::Other;
    bool stale = true;  // the collider's size or centre was written since the shape was taken
    // A box's shape relative to its object's origin, for the rotation and scale it was worked
    // out for (compared bit for bit) and the collider's size and centre, which report their
    // writes (`stale`): kept here, so a step never reads the collider of a box that only moves.
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    glm::vec3 offset{0.0f}, extent{0.0f};
  };
  /// The world box of a packed volume (the same box as its collider's worldBounds()).
  static_assert(sizeof(Volume) == 64, "a packed volume is one cache line");
  static Aabb boxOf(Volume& v, const Collider& collider);
  struct Pair {
    std::uint64_t keyA, keyB;  // component serials, keyA < keyB
    TriggerEvent event;
    bool operator<(const Pair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    bool sameAs(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
  };
  void consider(const Entry& x, const Entry& y);
  template <class Index>
  static void removeAt(std::vector<Collider*>& list, Collider& c, Index index);
  /// Puts `c` in or out of the packed volumes and the bodies as its state now says.
  void place(Collider& c);
  void dropVolume(Collider& c);
  void dropBody(Collider& c);
  /// After bodies came or went: every volume looks for its body, and the arrays are made again.
  void sortOutBodies();
  /// Forgets the last step's overlaps of `c`, so that if it overlaps at the next step, it enters.
  void endOverlapsOf(const Collider& c);
  void sweep();

  std::vector<Collider*> colliders_;  // every registered volume (order is of no meaning)
  std::vector<Collider*> live_;       // those on live objects
  std::vector<Volume> volumes_;       // of live_: enabled and without a body (packed, swap-removed)
  std::vector<Collider*> volumeColliders_;  // the collider of each of volumes_, index for index
  std::vector<Collider*> bodies_;     // of live_: those that belong to a Rigidbody (a handful)
  std::vector<Entry> entries_;        // this step's boxes: the bodies' first
  std::vector<std::size_t> order_;
  std::vector<Pair> current_, previous_;
  bool bodiesChanged_ = false;
};

}  // namespace engine
