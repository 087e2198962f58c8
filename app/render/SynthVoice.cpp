/*
 * Synthesises the game's sounds sample by sample from sines, sawtooths and filtered noise, with no
 * recorded audio. A clip name is resolved once, in the constructor; render then mixes the clip
 * into the caller's buffer, calling sample() for each frame and moving the clock itself.
 * Oscillator phases, filter memories and the noise state carry over from one sample to the next,
 * so sample() must run exactly once per frame, in order. The music is the exception: it is worked
 * out from the time alone.
 */
#include "app/render/SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double pitch(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A plucked note: instant start, exponential fade.
double pluck(double t, double frequency, double decay) {
  // Callers pass t minus a delay to start a note later; it stays silent until then.
  if (t < 0.0) return 0.0;
  return std::sin(kTwoPi * frequency * t) * std::exp(-decay * t);
}

// A held note that swells in and out over `duration`.
double pad(double t, double duration, double frequency) {
  if (t < 0.0 || t > duration) return 0.0;
  // The swell takes 0.35 s in and 0.45 s out, reaching zero at both ends so that chord changes do
  // not click.
  const double attack = std::min(1.0, t / 0.35), release = std::min(1.0, (duration - t) / 0.45);
  const double env = attack * release;
  return env * (std::sin(kTwoPi * frequency * t) + 0.22 * std::sin(kTwoPi * 2.0 * frequency * t) +
                0.08 * std::sin(kTwoPi * 3.0 * frequency * t));
}

// The background loop: C - G - Am - F, one bar of four beats each, at 100 beats a minute.
constexpr double kBeat = engine::SoundClips::kMusicBeat;
constexpr int kChords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
// Each entry picks one of the chord's three notes, 0 to 2, for one eighth of the bar.
constexpr int kArpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};

// Derives everything from t, so it needs no reset. At 0.6 s a beat, t = 5.5 falls in bar 2, the
// third chord, 0.7 s in: the bass is 0.1 s into its second pluck, and the arpeggio is at step 2,
// which plays note 64 + 12 = 76.
double music(double t) {
  const double bar = 4.0 * kBeat;
  const int chord = static_cast<int>(t / bar) % 4;
  const double inBar = std::fmod(t, bar);
  const int* notes = kChords[chord];
  double s = 0.0;
  for (int k = 0; k < 3; ++k) s += 0.16 * pad(inBar, bar, pitch(notes[k]));
  // Bass on every beat, an octave and a half below.
  const double inBeat = std::fmod(inBar, kBeat);
  // 24 semitones down is two octaves: root 60 becomes 36, about 65.4 Hz.
  s += 0.32 * pluck(inBeat, pitch(notes[0] - 24), 4.0);
  // A soft arpeggio in eighth notes, an octave up.
  const double eighth = kBeat * 0.5;
  const int step = static_cast<int>(inBar / eighth) % 8;
  s += 0.16 * pluck(std::fmod(inBar, eighth), pitch(notes[kArpeggio[step]] + 12), 7.0);
  return s;
}

}  // namespace

SynthVoice::Clip SynthVoice::clipFor(const std::string& name) { return engine::SoundClips::clipFor(name); }

SynthVoice::SynthVoice(const std::string& clip, int sampleRate) : clip_(clipFor(clip)), rate_(sampleRate) {}

// Clears the clock, phases and filters but leaves the noise state running, so a repeated clip gets
// different noise.
void SynthVoice::restart() {
  time_ = 0.0;
  finished_ = false;
  for (double& p : phase_) p = 0.0;
  for (float& l : low_) l = 0.0f;
}

double SynthVoice::length() const { return engine::SoundClips::of(clip_).seconds; }

// A xorshift step, scaled from 32 bits to the range -1 to 1. The state must not be 0, since these
// shifts would keep it there.
float SynthVoice::noise() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_) / 2147483648.0f - 1.0f;
}

// Adds to what `out` already holds, so several voices can share a buffer that the caller has
// cleared beforehand. When an unlooped clip ends, the remaining frames are left untouched and
// later calls return at once until restart().
void SynthVoice::render(float* out, int frames, float gain, bool loop) {
  const bool continuous = engine::SoundClips::of(clip_).continuous;
  const double len = length();
  for (int i = 0; i < frames; ++i) {
    if (finished_) return;
    if (time_ >= len) {
      if (!loop) {
        finished_ = true;
        return;
      }
      // Continuous clips run on (their oscillators are seamless); one-shots start over.
      if (continuous) time_ -= len;
      else restart();
    }
    out[i] += gain * sample();
    time_ += 1.0 / rate_;
  }
}

float SynthVoice::sample() {
  const double t = time_;
  const double dt = 1.0 / rate_;
  // One-pole lowpass whose memory is slot k; filters used in the same clip need different slots.
  // At 44100 Hz a 380 Hz cutoff gives a = 0.053, so the output closes about 5% of the gap per
  // sample.
  auto lowpass = [&](int k, float x, double cutoff) {
    const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff * dt));
    low_[k] += a * (x - low_[k]);
    return low_[k];
  };
  // Accumulating the phase, instead of computing it from t, lets the frequency vary without jumps
  // in the wave.
  auto saw = [&](int k, double frequency) {
    phase_[k] += frequency * dt;
    phase_[k] -= std::floor(phase_[k]);
    return static_cast<float>(2.0 * phase_[k] - 1.0);
  };
  switch (clip_) {
    case Clip::Click: {
      const double env = std::exp(-t * 90.0);
      return static_cast<float>(env * (0.55 * std::sin(kTwoPi * 1800.0 * t)) + 0.3 * env * noise());
    }
    case Clip::EngineIdle: {
      const double throb = 0.75 + 0.25 * std::sin(kTwoPi * 7.0 * t);
      const float body = lowpass(0, saw(0, 42.0), 380.0);
      // The sine is an octave below the 42 Hz sawtooth.
      return static_cast<float>(0.33 * throb * (body + 0.4 * std::sin(kTwoPi * 21.0 * t)));
    }
    case Clip::EngineMove: {
      const double wobble = 72.0 + 3.0 * std::sin(kTwoPi * 2.5 * t);
      // The factor 2.01 keeps the second sawtooth slightly off the octave, so the two beat slowly,
      // at about 0.7 Hz.
      const float body = lowpass(0, 0.6f * saw(0, wobble) + 0.4f * saw(1, wobble * 2.01), 950.0);
      return static_cast<float>(0.34 * (0.8 + 0.2 * std::sin(kTwoPi * 11.0 * t)) * body);
    }
    case Clip::Skid: {
      const double env = std::min(1.0, t / 0.02) * std::max(0.0, 1.0 - t / 0.5);
      // The inner sine sweeps the pitch about 490 Hz (6 * 2 pi * 13) either side of 880, 13 times
      // a second.
      const double squeal = std::sin(kTwoPi * (880.0 * t + 6.0 * std::sin(kTwoPi * 13.0 * t)));
      const float hiss = noise() - lowpass(0, noise(), 1500.0);
      return static_cast<float>(env * (0.22 * squeal + 0.25 * hiss));
    }
    case Clip::Crash: {
      // The noise grows duller as it fades: the cutoff falls from 4000 Hz towards 300 and is about
      // 1126 at 0.5 s.
      const double cutoff = 300.0 + 3700.0 * std::exp(-t * 3.0);
      const float crunch = lowpass(0, noise(), cutoff) * static_cast<float>(1.6 * std::exp(-t * 4.0));
      const double thud = 0.7 * std::sin(kTwoPi * 55.0 * t) * std::exp(-t * 7.0);
      // Multiplying the two sines sounds their difference and sum, 213 and 1253 Hz, which gives a
      // metallic tone.
      const double ring = 0.12 * std::sin(kTwoPi * 520.0 * t) * std::sin(kTwoPi * 733.0 * t) * std::exp(-t * 5.0);
      return static_cast<float>(crunch + thud + ring);
    }
    case Clip::Diamond: {
      const double a = pluck(t, pitch(88), 9.0) + 0.3 * pluck(t, pitch(100), 12.0);
      // The second note enters 0.08 s after the first, seven semitones higher.
      const double b = pluck(t - 0.08, pitch(95), 8.0) + 0.3 * pluck(t - 0.08, pitch(107), 12.0);
      return static_cast<float>(0.3 * (a + b));
    }
    case Clip::Cheer: {
      double s = 0.0;
      const int notes[4] = {72, 76, 79, 84};
      for (int k = 0; k < 4; ++k) {
        // The notes start 0.12 s apart, the last at 0.36 s, and ring over one another.
        const double tk = t - 0.12 * k;
        s += pluck(tk, pitch(notes[k]), 3.5) + 0.3 * pluck(tk, pitch(notes[k]) * 3.0, 6.0);
      }
      return static_cast<float>(0.2 * s);
    }
    case Clip::Fail: {
      const int notes[3] = {67, 64, 60};
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += pluck(t - 0.25 * k, pitch(notes[k]), 4.0);
      // After three falling notes, a low one with a 5 Hz vibrato fades in over 50 ms.
      const double low = t - 0.75;
      if (low > 0.0)
        s += std::min(1.0, low / 0.05) * std::exp(-low * 2.2) *
             std::sin(kTwoPi * pitch(48) * low + 0.4 * std::sin(kTwoPi * 5.0 * low));
      return static_cast<float>(0.28 * s);
    }
    case Clip::Traffic: {
      // Brown-ish rumble with cars swelling past now and then.
      const float rumble = lowpass(1, lowpass(0, noise(), 180.0), 120.0);
      // The clamp silences half of each 4 s cycle and the sixth power narrows the rest to a swell
      // peaking at 1 s.
      const double pass = std::pow(std::max(0.0, std::sin(kTwoPi * t / 4.0)), 6.0);
      const float whoosh = lowpass(2, noise(), 700.0);
      return static_cast<float>(1.8 * rumble * (0.6 + 0.4 * std::sin(kTwoPi * 0.125 * t)) + 0.18 * pass * whoosh);
    }
    case Clip::Music: return static_cast<float>(music(t));
    case Clip::Blip: {
      // The 5 ms rise avoids a hard edge at the start.
      const double env = std::min(1.0, t / 0.005) * std::exp(-t * 30.0);
      return static_cast<float>(0.25 * env * std::sin(kTwoPi * 660.0 * t));
    }
  }
  return 0.0f;
}

}  // namespace app
