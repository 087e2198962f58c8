#pragma once
// AudioOutput: the sound device and the bridge from the scene's AudioSources to synthesizer
// voices. Once a frame, sync() reads every source's state (playing, its play count, loop, volume)
// and the global pause; the device's thread mixes the voices meanwhile. Without a device that
// opens, the game goes on silent.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/SynthVoice.h"

namespace engine {
class World;
}

namespace app {

class AudioOutput {
 public:
  /// Opens the default sound device; when none opens, `why()` says so and the output is silent.
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool isOpen() const { return device_ != 0; }
  /// Why there is no sound ("" when the device is open).
  const std::string& why() const { return why_; }
  /// Takes over the state of every AudioSource of the world; with `muted` (the global audio
  /// pause, an ad on screen) every voice holds where it is.
  void sync(const engine::World& world, bool muted);
  /// Voices that are sounding now (for the inspector and tests).
  int audibleVoices() const;

 private:
  struct Slot {
    SynthVoice voice;
    unsigned playCount = 0;
    bool audible = false;
    bool loop = false;
    float volume = 1.0f;
    bool seen = false;
  };
  static void callback(void* self, unsigned char* stream, int bytes);
  void mix(float* out, int frames);

  std::uint32_t device_ = 0;
  int rate_ = 48000;
  int channels_ = 1;
  std::string why_;
  mutable std::mutex mutex_;  // guards slots_ between the game and the device thread
  std::unordered_map<std::uint64_t, std::unique_ptr<Slot>> slots_;
  std::vector<float> scratch_;
};

}  // namespace app
