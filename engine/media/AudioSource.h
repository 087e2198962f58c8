#pragma once
// AudioSource: a sound on a scene object, by clip name. State only — the app's synthesizer plays
// it. A disabled source or one on an inactive object cannot start playing. Switching it on is
// what starts a play-on-awake source: each time it becomes enabled and active in hierarchy
// (its own switch or its object's), it plays from the start; switching on one that is already on
// changes nothing, even if its sound was stopped meanwhile.

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A named clip with play / pause / stop state.
class AudioSource : public Component {
 public:
  std::string clip;         ///< clip name the synthesizer knows ("click", "engine_idle", ...)
  bool loop = false;
  bool playOnAwake = false; ///< plays each time the source becomes enabled and active in hierarchy
  float volume = 1.0f;

  bool isEnabled() const override { return enabled_; }
  /// Disabling stops the sound (it cannot play while disabled); enabling a play-on-awake source
  /// on an active object plays it. Setting the value it already has does nothing.
  void setEnabled(bool enabled) override;
  /// Starts from the beginning (or restarts); ignored while disabled or inactive.
  void play();
  void stop();
  /// Holds the sound where it is; play() after pause() starts it afresh, unPause() goes on.
  void pause();
  void unPause();
  /// Playing: started and not stopped or paused, and, unless looping, its clip not yet played to
  /// the end (the clip's length from SoundClips, counted on the world's audio clock).
  bool isPlaying() const;
  /// Counts play() calls that started the clip; the synthesizer uses it to restart one-shots.
  unsigned playCount() const { return playCount_; }

  void onEnable() override;
  void onDisable() override { stop(); }

 private:
  /// Seconds of the clip played so far (audio clock).
  double played() const;

  bool enabled_ = true;
  bool playing_ = false;
  bool paused_ = false;
  unsigned playCount_ = 0;
  double startedAt_ = 0.0;  // audio clock at the start of the clip, moved on by the time held
  double heldAt_ = 0.0;     // seconds played when paused
  double length_ = 0.0;     // seconds of one pass of the clip, read when it starts
};

}  // namespace engine
