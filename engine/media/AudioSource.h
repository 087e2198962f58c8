#pragma once
// AudioSource: a sound on a scene object, by clip name. State only — the app's synthesizer plays
// it. A disabled source or one on an inactive object cannot start playing.

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A named clip with play / pause / stop state.
class AudioSource : public Component {
 public:
  std::string clip;         ///< clip name the synthesizer knows ("click", "engine_idle", ...)
  bool loop = false;
  bool playOnAwake = false; ///< starts playing when the object is first active
  float volume = 1.0f;

  bool isEnabled() const override { return enabled_; }
  /// Disabling stops the sound (it cannot play while disabled).
  void setEnabled(bool enabled) override;
  /// Starts from the beginning (or restarts); ignored while disabled or inactive.
  void play();
  void stop();
  /// Holds the sound where it is; play() after pause() starts it afresh, unPause() goes on.
  void pause();
  void unPause();
  bool isPlaying() const { return playing_; }
  /// Counts play() calls that started the clip; the synthesizer uses it to restart one-shots.
  unsigned playCount() const { return playCount_; }

  void onCreate() override;
  void onDisable() override { stop(); }

 private:
  bool enabled_ = true;
  bool playing_ = false;
  bool paused_ = false;
  unsigned playCount_ = 0;
};

}  // namespace engine
