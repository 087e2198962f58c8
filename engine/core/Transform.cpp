#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::quat eulerDegrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  // Heading (Y) outermost, then pitch (X), then roll (Z): the usual order for vehicles and cameras.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  return glm::quatLookAtLH(glm::normalize(forward), up);
}

glm::vec3 toEulerDegrees(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace engine
