/*
 * Each sound helper looks up its scene object by name again on every call, and does nothing when
 * the object or its AudioSource is missing.
 */
#include "game/GameScript.h"

namespace game {

namespace {
AudioSource* namedSource(const std::string& objectName) {
  GameObject* o = World::current().find(objectName);
  return o ? o->getComponent<AudioSource>() : nullptr;
}
}  // namespace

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
