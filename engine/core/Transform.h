#pragma once
// The local placement of a scene object relative to its parent: position, rotation and scale.
// World placement is derived on demand by GameObject from the chain of parents.

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// Local position (world units), rotation and scale relative to the parent object.
struct Transform {
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  /// Local-to-parent matrix (translate * rotate * scale).
  glm::mat4 localMatrix() const;
  /// No rotation and unit scale: the transform only moves (group objects mostly).
  bool isTranslationOnly() const {
    // The exact bits of "no rotation, unit scale" first (what nearly every group holds, and a
    // few integer compares), then the float comparison for the rest (-0 and the like).
    static const Transform kIdentity{};
    if (std::memcmp(&localRotation, &kIdentity.localRotation, sizeof localRotation) == 0 &&
        std::memcmp(&localScale, &kIdentity.localScale, sizeof localScale) == 0)
      return true;
    return localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale == glm::vec3(1.0f);
  }
  /// No rotation (the scale may be anything).
  bool hasNoRotation() const {
    static const glm::quat kNone(1.0f, 0.0f, 0.0f, 0.0f);
    return std::memcmp(&localRotation, &kNone, sizeof localRotation) == 0 || localRotation == kNone;
  }
};

/// The rotation given by Euler angles in degrees, applied Z, then X, then Y (heading last).
glm::quat eulerDegrees(const glm::vec3& degrees);
/// The rotation whose forward (+Z) axis points along `forward` with `up` as up (left-handed:
/// +X right, +Y up, +Z forward).
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// Euler angles in degrees of a rotation, inverse of eulerDegrees.
glm::vec3 toEulerDegrees(const glm::quat& rotation);

}  // namespace engine
