#pragma once
// Collider: a volume on a scene object. Trigger volumes report overlaps (enter / exit) to the
// behaviours of both objects; nothing here pushes objects apart — the game only needs triggers.

#include <cstddef>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Watched.h"

namespace engine {

class Rigidbody;

/// World-space axis-aligned box.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

/// An oriented box in world space: centre, half extents along its three unit axes.
struct OrientedBox {
  glm::vec3 centre{0.0f};
  glm::vec3 half{0.5f};
  glm::mat3 axes{1.0f};
  /// Separating-axis test (15 axes).
  bool overlaps(const OrientedBox& other) const;
};

/// Base of the box and sphere volumes.
class Collider : public Component {
 public:
  /// The collider's on/off switch: reads and is written as a bool. A disabled collider overlaps
  /// nothing; switching it off ends its overlaps at once (silently), so switched on again while
  /// it still overlaps, the next physics step reports a fresh enter.
  class Switch {
   public:
    explicit Switch(Collider& owner, bool on = true) : owner_(&owner), on_(on) {}
    Switch(const Switch&) = delete;
    Switch& operator=(const Switch& other) { return *this = static_cast<bool>(other); }
    operator bool() const { return on_; }
    Switch& operator=(bool on) {
      owner_->setEnabled(on);
      return *this;
    }

   private:
    friend class Collider;
    Collider* owner_;
    bool on_;
  };

  Collider() = default;
  /// A copy carries the shape and switches, not the registration or the remembered body.
  Collider(const Collider& other);

  bool isTrigger = false;     ///< a trigger volume reports overlaps
  Switch enabled{*this};      ///< see Switch
  // center: declared last (below), next to a box's size in the line the trigger step reads.

  bool isEnabled() const override { return enabled.on_; }
  void setEnabled(bool on) override;
  /// Box of the volume in world space (for the broad phase).
  virtual Aabb worldBounds() const = 0;
  /// Exact overlap with another volume in world space.
  virtual bool overlaps(const Collider& other) const = 0;
  /// The Rigidbody on this object or its nearest ancestor that has one, or null.
  Rigidbody* attachedRigidbody() const;
  /// The same, remembered between physics steps until forgetBody() (a body came or went).
  Rigidbody* cachedRigidbody() const {
    if (!bodyKnown_.value) {
      body_ = attachedRigidbody();
      bodyKnown_.value = true;
    }
    return body_;
  }
  void forgetBody() const { bodyKnown_.value = false; }
  /// `center` or a box's `size` was written: the physics takes the volume's shape again.
  void fieldWritten();

 protected:
  /// What kind of volume this is, so the physics step can box the common one without a call.
  enum class Kind : unsigned char { Other, Box, Sphere };
  Kind kind_ = Kind::Other;

 private:
  friend class Physics;
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  /// State of one volume that a copy does not inherit: a copy looks for its own body and is
  /// registered on its own.
  template <class T, T kFresh>
  struct NotCopied {
    T value = kFresh;
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
  };
  NotCopied<bool, false> isBody_;  // held in its list of bodies' volumes
  mutable NotCopied<bool, false> bodyKnown_;
  mutable Rigidbody* body_ = nullptr;
  NotCopied<std::size_t, kNowhere> registeredAt_;  // index in the physics' list of every volume
  NotCopied<std::size_t, kNowhere> liveAt_;        // index in its list of volumes on live objects
  NotCopied<std::size_t, kNowhere> volumeAt_;      // index in its packed array of volumes it sweeps

 public:
  /// Local offset of the volume's centre. Reports its writes, so the trigger step keeps its own
  /// copy of the shape and never reads the collider for it.
  Watched<glm::vec3, Collider> center{*this, glm::vec3(0.0f)};
};

/// An oriented box: `size` in local units, centred on `center`.
class BoxCollider : public Collider {
 public:
  BoxCollider() { kind_ = Kind::Box; }
  BoxCollider(const BoxCollider& other) : Collider(other), size(*this, other.size), shape_(other.shape_) {}
  /// Local size of the box. Reports its writes, as `center` does.
  Watched<glm::vec3, Collider> size{*this, glm::vec3(1.0f)};
  /// Box of the volume in world space. Where no ancestor turns or scales, the box's shape is
  /// remembered for the object's rotation and scale, so a volume that only moves costs an add.
  Aabb worldBounds() const override { return bounds(); }
  /// The same without the virtual call (the physics step's common case).
  Aabb bounds() const {
    glm::vec3 origin;
    const GameObject& o = gameObject();
    if (!o.positionIfParentsOnlyMove(origin)) return boundsBelowTurningParents();
    const Transform& t = o.transform();
    // Compared bit for bit (a key, not a measurement): equal bits give an equal shape.
    if (std::memcmp(&shape_.rotation, &t.localRotation, sizeof shape_.rotation) != 0 ||
        std::memcmp(&shape_.scale, &t.localScale, sizeof shape_.scale) != 0 ||
        std::memcmp(&shape_.size, &size.get(), sizeof shape_.size) != 0 ||
        std::memcmp(&shape_.center, &center.get(), sizeof shape_.center) != 0)
      measureShape();
    const glm::vec3 c = origin + shape_.offset;
    return {c - shape_.extent, c + shape_.extent};
  }
  bool overlaps(const Collider& other) const override;
  /// The world box's offset from the object's origin and its half extent, for a box of `size`
  /// centred on `center` on an object placed by `t` below parents that only move.
  static void shapeFor(const Transform& t, const glm::vec3& size, const glm::vec3& center, glm::vec3& offset,
                       glm::vec3& extent);
  /// World centre, half extents (scaled) and axes of the oriented box.
  void worldBox(glm::vec3& centre, glm::vec3& half, glm::mat3& axes) const;
  OrientedBox orientedBox() const {
    OrientedBox b;
    worldBox(b.centre, b.half, b.axes);
    return b;
  }

 private:
  // The world box's shape relative to the object's origin, for the rotation, scale, size and
  // centre it was worked out for (used where no ancestor turns or scales).
  struct Shape {
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation is this: the first use works it out
    glm::vec3 scale{0.0f}, size{0.0f}, center{0.0f};
    glm::vec3 offset{0.0f}, extent{0.0f};
  };
  mutable Shape shape_;
  void measureShape() const;
  Aabb boundsBelowTurningParents() const;
};

/// A sphere of `radius` local units (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
 public:
  SphereCollider() { kind_ = Kind::Sphere; }
  float radius = 0.5f;
  Aabb worldBounds() const override;
  bool overlaps(const Collider& other) const override;
  void worldSphere(glm::vec3& centre, float& worldRadius) const;
};

}  // namespace engine
