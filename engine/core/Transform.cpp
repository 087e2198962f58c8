#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace engine {

glm::mat4 Transform::localMatrix() const {
  // translate * rotate * scale, written out: the rotation's columns scaled, the position last.
  const glm::mat3 r = glm::mat3_cast(localRotation);
  return glm::mat4(glm::vec4(r[0] * localScale.x, 0.0f), glm::vec4(r[1] * localScale.y, 0.0f),
                   glm::vec4(r[2] * localScale.z, 0.0f), glm::vec4(localPosition, 1.0f));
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
