#pragma once
// AudioOutput: the sound device and the bridge from the scene's AudioSources to synthesizer
// voices. Once a frame, sync() reads every source's state (playing, its play count, loop, volume)
// and the global pause; the device's thread mixes the voices meanwhile. The device is the front
// end's (AudioDevice); without one that opens, the game goes on silent.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/AudioDevice.h"
#include "app/render/SynthVoice.h"

namespace engine {
class World;
}

namespace app {

class AudioOutput {
 public:
  /// Starts `device` mixing into it; when it does not open, `why()` says so and the output is silent.
  explicit AudioOutput(std::unique_ptr<AudioDevice> device);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool isOpen() const { return open_; }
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

  bool open_ = false;
  int rate_ = 48000;
  int channels_ = 1;
  std::string why_;
  mutable std::mutex mutex_;  // guards slots_ between the game and the device thread
  std::unordered_map<std::uint64_t, std::unique_ptr<Slot>> slots_;
  std::vector<float> scratch_;
  std::unique_ptr<AudioDevice> device_;  // last: it stops calling the mixer before the slots go
};

}  // namespace app
