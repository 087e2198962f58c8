#pragma once
// Collider: a volume on a scene object. Trigger volumes report overlaps (enter / exit) to the
// behaviours of both objects; nothing here pushes objects apart — the game only needs triggers.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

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
  bool isTrigger = false;     ///< a trigger volume reports overlaps
  bool enabled = true;        ///< a disabled collider overlaps nothing
  glm::vec3 center{0.0f};     ///< local offset of the volume's centre

  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override { enabled = on; }
  /// Box of the volume in world space (for the broad phase).
  virtual Aabb worldBounds() const = 0;
  /// Exact overlap with another volume in world space.
  virtual bool overlaps(const Collider& other) const = 0;
  /// The Rigidbody on this object or its nearest ancestor that has one, or null.
  Rigidbody* attachedRigidbody() const;
  /// The same, remembered between physics steps until forgetBody() (a body came or went).
  Rigidbody* cachedRigidbody() const {
    if (!bodyKnown_) {
      body_ = attachedRigidbody();
      bodyKnown_ = true;
    }
    return body_;
  }
  void forgetBody() const { bodyKnown_ = false; }

 private:
  mutable Rigidbody* body_ = nullptr;
  mutable bool bodyKnown_ = false;
};

/// An oriented box: `size` in local units, centred on `center`.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  Aabb worldBounds() const override;
  bool overlaps(const Collider& other) const override;
  /// World centre, half extents (scaled) and axes of the oriented box.
  void worldBox(glm::vec3& centre, glm::vec3& half, glm::mat3& axes) const;
  OrientedBox orientedBox() const {
    OrientedBox b;
    worldBox(b.centre, b.half, b.axes);
    return b;
  }
};

/// A sphere of `radius` local units (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Aabb worldBounds() const override;
  bool overlaps(const Collider& other) const override;
  void worldSphere(glm::vec3& centre, float& worldRadius) const;
};

}  // namespace engine
