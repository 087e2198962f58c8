#pragma once
// AudioDevice: the platform's sound output as the mixer sees it. Each front end brings its own
// (SDL's audio on the desktop, Web Audio in the browser); the mixer (AudioOutput) only asks it to
// start pulling samples and lets it go when it is done.

#include <string>

namespace app {

class AudioDevice {
 public:
  /// Fills `bytes` bytes at `stream` with 32-bit float samples, channels interleaved.
  using Callback = void (*)(void* userdata, unsigned char* stream, int bytes);
  /// What the opened output plays.
  struct Format {
    int rate = 48000;  ///< samples per second
    int channels = 1;
  };

  virtual ~AudioDevice() = default;
  /// Starts the output pulling samples through `callback` (maybe on another thread), which must
  /// stay callable until the device is destroyed. False, with the reason in `why`, when no output
  /// opens; the game then goes on silent.
  virtual bool start(Callback callback, void* userdata, Format& format, std::string& why) = 0;
};

}  // namespace app
