/*
 * Tracks a sound's state so that playing_ and paused_ are never both true; stopping clears both,
 * so a later unPause() does nothing.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/GameObject.h"

namespace engine {

void AudioSource::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) stop();
}

void AudioSource::play() {
  // A refused call leaves playCount_ unchanged, so no restart is signalled.
  if (!enabled_ || !gameObject().activeInHierarchy()) return;
  playing_ = true;
  paused_ = false;
  ++playCount_;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
}

void AudioSource::pause() {
  if (playing_) {
    playing_ = false;
    paused_ = true;
  }
}

void AudioSource::unPause() {
  if (paused_) {
    playing_ = true;
    paused_ = false;
  }
}

void AudioSource::onCreate() {
  if (playOnAwake) play();
}

}  // namespace engine
