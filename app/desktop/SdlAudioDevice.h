#pragma once
// SdlAudioDevice: the desktop's sound output, SDL's default audio device, mono 32-bit float at
// 48 kHz if the device takes it (the rate and channels it gives instead are used as they are).

#include <cstdint>

#include "app/render/AudioDevice.h"

namespace app {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  /// Stops the device's thread and closes it.
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool start(Callback callback, void* userdata, Format& format, std::string& why) override;

 private:
  std::uint32_t device_ = 0;
};

}  // namespace app
