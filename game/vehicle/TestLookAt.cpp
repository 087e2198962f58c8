#include "game/vehicle/TestLookAt.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

void TestLookAt::onEnable() {
  tire1->clear();
  tire2->clear();
  tire1->emitting = true;
  tire2->emitting = true;
  NextTarget = &Targets->child(static_cast<std::size_t>(j));
}

void TestLookAt::onUpdate() {
  const glm::vec3 d = NextTarget->position() - gameObject().position();
  const glm::vec3 heading(d.x, 0.0f, d.z);
  // A target straight above or below gives no heading to follow: keep the current one.
  if (glm::dot(heading, heading) <= 1e-12f) return;
  const glm::quat desired = lookRotation(heading, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat current = gameObject().rotation();
  const float maxTurn = time().deltaTime * m_Speed;
  // Angle between the two headings, in degrees (either sign of the quaternion is the same turn).
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, desired)));
  const float angle = glm::degrees(2.0f * std::acos(cosHalf));
  if (angle == 0.0f) {
    gameObject().setRotation(desired);
    return;
  }
  gameObject().setRotation(glm::slerp(current, desired, std::min(1.0f, maxTurn / angle)));
}

void TestLookAt::reflect(Reflect<TestLookAt>& r) {
  r.order(15)
      .field("m_Speed", &TestLookAt::m_Speed)
      .field("Targets", &TestLookAt::Targets)
      .field("NextTarget", &TestLookAt::NextTarget)
      .field("tire1", &TestLookAt::tire1)
      .field("tire2", &TestLookAt::tire2)
      .staticField("j", &TestLookAt::j);
}

}  // namespace game
