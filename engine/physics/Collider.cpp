/*
 * Works out where box and sphere volumes lie in the world and whether two of them touch. The
 * bounds are a cheap axis-aligned box for the physics step to compare first; the exact tests
 * rebuild the oriented box or sphere from the object's world matrix. Writes to the shape or the
 * switch reach the physics only while it holds the volume, which the stored indices tell.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The registration indices and the remembered body keep their fresh values. kind_ has to be
// carried here, since a box's copy constructor does not set it.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      enabled(*this, other.enabled.on_),
      kind_(other.kind_),
      center(*this, other.center) {}

void Collider::fieldWritten() {
  // A volume outside the packed array has no kept shape there to mark stale.
  if (volumeAt_.value != kNowhere) gameObject().world().physics().shapeChanged(*this);
}

void Collider::setEnabled(bool on) {
  if (enabled.on_ == on) return;
  // Written before the physics is told, because enabledChanged() reads the switch to place or drop
  // the volume.
  enabled.on_ = on;
  if (registeredAt_.value != kNowhere) gameObject().world().physics().enabledChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody>()) return rb;
  return nullptr;
}

void BoxCollider::worldBox(glm::vec3& c, glm::vec3& half, glm::mat3& axes) const {
  const glm::mat4 m = gameObject().localToWorld();
  c = glm::vec3(m * glm::vec4(center.get(), 1.0f));
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 col(m[i]);
    const float len = glm::length(col);
    // A column scaled to zero gives a zero axis instead of a division by zero;
    // OrientedBox::overlaps() skips such an axis.
    axes[i] = len > 0 ? col / len : glm::vec3(0.0f);
    // A negative size still gives a half extent of zero or more, which std::clamp in sphereBox()
    // needs for ordered bounds.
    half[i] = 0.5f * std::abs(size.get()[i]) * len;
  }
}

namespace {
// Half the box's extent along each world axis: the sum over its edges of |edge| / 2, where an
// edge is a matrix column scaled by the size (no need to split the columns into unit axes).
glm::vec3 halfExtent(const glm::mat4& m, const glm::vec3& size) {
  // Unscaled, a size of (2, 4, 2) turned 90 degrees about z gives (2, 1, 1): the long edge now
  // lies along x.
  return 0.5f * (std::abs(size.x) * glm::abs(glm::vec3(m[0])) + std::abs(size.y) * glm::abs(glm::vec3(m[1])) +
                 std::abs(size.z) * glm::abs(glm::vec3(m[2])));
}
}  // namespace

void BoxCollider::shapeFor(const Transform& t, const glm::vec3& size, const glm::vec3& center, glm::vec3& offset,
                           glm::vec3& extent) {
  const glm::mat4 m = t.localMatrix();
  // The 0 leaves the object's position out, so the offset holds while the object moves; bounds()
  // adds the origin.
  offset = glm::vec3(m * glm::vec4(center, 0.0f));
  extent = halfExtent(m, size);
}

void BoxCollider::measureShape() const {
  const Transform& t = gameObject().transform();
  shape_ = {t.localRotation, t.localScale, size.get(), center.get(), {}, {}};
  shapeFor(t, size, center, shape_.offset, shape_.extent);
}

Aabb BoxCollider::boundsBelowTurningParents() const {
  const glm::mat4 m = gameObject().localToWorld();
  const glm::vec3 c(m * glm::vec4(center.get(), 1.0f));
  const glm::vec3 ext = halfExtent(m, size.get());
  return {c - ext, c + ext};
}

void SphereCollider::worldSphere(glm::vec3& c, float& r) const {
  const glm::mat4 m = gameObject().localToWorld();
  c = glm::vec3(m * glm::vec4(center.get(), 1.0f));
  const float s = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  r = radius * s;
}

Aabb SphereCollider::worldBounds() const {
  glm::vec3 c;
  float r;
  const Transform& t = gameObject().transform();
  if (center == glm::vec3(0.0f) && gameObject().positionIfParentsOnlyMove(c)) {
    // Centred on an object whose parents only move (a pickup on the road): its axes are its own
    // rotation scaled, so their lengths are the scale's.
    r = radius * std::max({std::abs(t.localScale.x), std::abs(t.localScale.y), std::abs(t.localScale.z)});
  } else {
    worldSphere(c, r);
  }
  return {c - glm::vec3(r), c + glm::vec3(r)};
}

bool OrientedBox::overlaps(const OrientedBox& o) const {
  const glm::vec3 ha = half, hb = o.half;
  const glm::mat3 &A = axes, &B = o.axes;
  const glm::vec3 d = o.centre - centre;
  auto separated = [&](glm::vec3 axis) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return false;  // parallel edges give no axis
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ha[i] * std::abs(glm::dot(A[i], axis));
      rb += hb[i] * std::abs(glm::dot(B[i], axis));
    }
    // Both sides grow with the axis's length, so cross products need no normalising. Touching
    // counts as overlap: half extents of 0.5 each at distance 1 are not separated.
    return std::abs(glm::dot(d, axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(A[i]) || separated(B[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(A[i], B[j]))) return false;
  return true;
}

namespace {

bool boxBox(const BoxCollider& a, const BoxCollider& b) { return a.orientedBox().overlaps(b.orientedBox()); }

bool sphereBox(const SphereCollider& s, const BoxCollider& b) {
  glm::vec3 cs, cb, hb;
  float r;
  glm::mat3 B;
  s.worldSphere(cs, r);
  b.worldBox(cb, hb, B);
  const glm::vec3 d = cs - cb;
  glm::vec3 closest = cb;
  // A sphere centre 3 along an axis with half extent 1 is held at 1, leaving a gap of 2. A centre
  // inside the box leaves no gap, so it overlaps.
  for (int i = 0; i < 3; ++i) closest += B[i] * std::clamp(glm::dot(d, B[i]), -hb[i], hb[i]);
  const glm::vec3 gap = cs - closest;
  return glm::dot(gap, gap) <= r * r;
}

bool sphereSphere(const SphereCollider& a, const SphereCollider& b) {
  glm::vec3 ca, cb;
  float ra, rb;
  a.worldSphere(ca, ra);
  b.worldSphere(cb, rb);
  const glm::vec3 d = ca - cb;
  return glm::dot(d, d) <= (ra + rb) * (ra + rb);
}

}  // namespace

bool BoxCollider::overlaps(const Collider& other) const {
  if (auto* b = dynamic_cast<const BoxCollider*>(&other)) return boxBox(*this, *b);
  // The sphere is passed first, so either order of the two volumes runs the same test.
  if (auto* s = dynamic_cast<const SphereCollider*>(&other)) return sphereBox(*s, *this);
  return false;
}

bool SphereCollider::overlaps(const Collider& other) const {
  if (auto* b = dynamic_cast<const BoxCollider*>(&other)) return sphereBox(*this, *b);
  if (auto* s = dynamic_cast<const SphereCollider*>(&other)) return sphereSphere(*this, *s);
  return false;
}

}  // namespace engine
