/*
 * Keeps a sound's state as times on the world's audio clock, so nothing is counted per frame and
 * the end of a one-shot shows only when isPlaying() is asked.
 */
#include "engine/media/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/SoundClips.h"

namespace engine {

void AudioSource::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().componentEnabledChanged(*this);  // onEnable / onDisable when its object is active
}

void AudioSource::play() {
  if (!enabled_ || !gameObject().activeInHierarchy()) return;
  playing_ = true;
  paused_ = false;
  startedAt_ = world().audioTime();
  length_ = SoundClips::of(clip).seconds;
  ++playCount_;
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
}

void AudioSource::pause() {
  // A one-shot that has run out fails this test, so unPause() cannot bring it back.
  if (isPlaying()) {
    heldAt_ = played();
    playing_ = false;
    paused_ = true;
  }
}

void AudioSource::unPause() {
  if (paused_) {
    // Held after 3 s and resumed at clock 10, the start becomes 7, so played() goes on from 3.
    startedAt_ = world().audioTime() - heldAt_;
    playing_ = true;
    paused_ = false;
  }
}

double AudioSource::played() const { return world().audioTime() - startedAt_; }

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  return loop || played() < length_;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

}  // namespace engine
