#pragma once
// What every game script includes: the engine's scene, script and component API, brought into the
// game's namespace, plus the scene's named sounds ("buttonclick", "Idle", ...).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TrailRenderer.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/TextLabel.h"

namespace game {

using namespace engine;

/// Plays the audio source on the scene object found by `objectName` (nothing if there is none).
void playNamedSound(const std::string& objectName);
/// Stops the audio source on the scene object found by `objectName`.
void stopNamedSound(const std::string& objectName);
/// Enables the audio source on the scene object found by `objectName`.
void enableNamedSound(const std::string& objectName);
/// A currency counter's text: one space, then the number (" 40").
std::string counterText(int value);
/// The button click most handlers start with: the sound of the object named "buttonclick".
inline void click() { playNamedSound("buttonclick"); }

/// The single live instance of script T; when there is none, using it throws MissingReference
/// naming `name` (a string literal: the handle keeps the pointer).
template <class T>
Ref<T> findScript(const char* name) {
  Ref<T> found = World::current().findObjectOfType<T>();
  found.setName(name);
  return found;
}

}  // namespace game
