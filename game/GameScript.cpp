#include "game/GameScript.h"

namespace game {

namespace {
AudioSource* namedSource(const std::string& objectName) {
  GameObject* o = World::current().find(objectName);
  return o ? o->getComponent<AudioSource>() : nullptr;
}
}  // namespace

std::string counterText(int value) {
  // Appended, not " " + std::to_string(...): "literal" + std::string&& sets off a false -Wrestrict in GCC 12 at -O3 (an overlap in
  // std::string's insert that cannot happen).
  return std::string(" ").append(std::to_string(value));
}

void playNamedSound(const std::string& objectName) {
  if (AudioSource* s = namedSource(objectName)) s->play();
}

void stopNamedSound(const std::string& objectName) {
  if (AudioSource* s = namedSource(objectName)) s->stop();
}

void enableNamedSound(const std::string& objectName) {
  if (AudioSource* s = namedSource(objectName)) s->setEnabled(true);
}

}  // namespace game
