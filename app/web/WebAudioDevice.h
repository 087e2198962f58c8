#pragma once
// WebAudioDevice: the page's one sound output, a Web Audio context fed with the game's mixer's mono
// float samples: mixed on the main thread a little ahead and played by an AudioWorklet where the
// browser has one, else asked for block by block by a ScriptProcessorNode. Browsers start sound
// only after the player's first touch, click or key, so the mixer is first asked then; while the
// tab is hidden the context is suspended, so looping sounds do not go on behind a paused game.

#include "app/render/AudioDevice.h"

namespace app {

class WebAudioDevice final : public AudioDevice {
 public:
  WebAudioDevice() = default;
  /// Stops asking for samples and releases the page's output.
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  /// Sets up the page's output (mono, at the page's sample rate); false when the browser has no
  /// Web Audio.
  bool start(Callback callback, void* userdata, Format& format, std::string& why) override;

 private:
  bool open_ = false;
};

}  // namespace app
