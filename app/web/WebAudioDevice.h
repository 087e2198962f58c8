#pragma once
// WebAudioDevice: the page's one sound output, a Web Audio context whose processing node asks the
// game's mixer for mono float samples on the page's main thread. Browsers start sound only after
// the player's first touch, click or key, so the mixer is first asked then; while the tab is
// hidden the context is suspended, so looping sounds do not go on behind a paused game.

#include <string>

namespace app {

class WebAudioDevice {
 public:
  /// Fills `bytes` bytes at `stream` with mono 32-bit float samples; `userdata` as given to open().
  using Callback = void (*)(void* userdata, unsigned char* stream, int bytes);

  /// Sets up the page's output with `callback`, which must stay callable until close(). Returns
  /// the output's sample rate (samples per second), or 0 with the reason in `why` when the
  /// browser has no Web Audio.
  static int open(Callback callback, void* userdata, std::string& why);
  /// Stops asking for samples and releases the output.
  static void close();
};

}  // namespace app
