#include "game/aids/cameraMove.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void cameraMove::reflect(Reflect<cameraMove>& r) {
  r.field("rSpeed", &cameraMove::rSpeed)
      .field("mSpeed", &cameraMove::mSpeed)
      .field("X", &cameraMove::X)
      .field("Y", &cameraMove::Y);
}

void cameraMove::onUpdate() {
  // Turning is per frame and ignores the time scale; flying stops while the game is paused.
  X += input().axis("Mouse X") * rSpeed;
  Y += input().axis("Mouse Y") * rSpeed;
  Transform& t = gameObject().transform();
  t.localRotation = glm::angleAxis(glm::radians(X), glm::vec3(0.0f, 1.0f, 0.0f));
  t.localRotation = t.localRotation * glm::angleAxis(glm::radians(Y), glm::vec3(-1.0f, 0.0f, 0.0f));
  GameObject& self = gameObject();
  self.translate(self.forward() * mSpeed * input().axis("Vertical") * time().deltaTime);
  self.translate(self.right() * mSpeed * input().axis("Horizontal") * time().deltaTime);
}

}  // namespace game
