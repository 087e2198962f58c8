#pragma once
// SynthVoice: the game's synthesizer. Every clip name is a sound made on the fly, no sample
// files; each playing sound is a SynthVoice rendering its own samples, and the audio device
// mixes the voices.
//   click        a short tick            engine_idle  a low, lazy engine (continuous)
//   engine_move  the engine pulling      skid         a tyre squeal
//   crash        a crunch and thud       diamond      a bright two-note chime
//   cheer        a rising fanfare        fail         a falling "try again" phrase
//   traffic      the rumble of the road  music        a gentle four-chord loop
// Any other name gives a soft blip. Continuous clips go on while looping; played once, they
// last their natural length (the music's loop is 9.6 s). Which names there are, their lengths and
// which run on seamlessly come from the engine's table of sounds (engine/media/SoundClips.h),
// which the engine uses to end one-shots: what sounds here and what the game thinks is playing
// agree.

#include <cstdint>
#include <string>

#include "engine/media/SoundClips.h"

namespace app {

/// One sound being played: a clip, where it is in it, and its oscillators and filters.
class SynthVoice {
 public:
  /// A voice for `clip` at `sampleRate` samples per second, at its start.
  SynthVoice(const std::string& clip, int sampleRate);
  /// Back to the start (a new play of the same source).
  void restart();
  /// Adds `frames` mono samples times `gain` into `out`. A one-shot that is over adds nothing;
  /// with `loop`, it begins again.
  void render(float* out, int frames, float gain, bool loop);
  /// A one-shot that has played to its end (never true while looping).
  bool finished() const { return finished_; }
  /// Seconds of the clip played so far.
  double position() const { return time_; }
  /// Length of one pass of the clip in seconds.
  double length() const;

  using Clip = engine::SoundClips::Clip;
  Clip clip() const { return clip_; }
  /// The clip a name stands for (Blip for names the game does not know).
  static Clip clipFor(const std::string& name);

 private:
  float sample();
  float noise();

  Clip clip_;
  double rate_;
  double time_ = 0.0;
  bool finished_ = false;
  double phase_[4] = {0, 0, 0, 0};
  float low_[3] = {0, 0, 0};
  std::uint32_t rng_ = 0x12345678u;
};

}  // namespace app
