/*
 * Opens SDL's default sound output and closes it in the destructor. start() asks for mono float at
 * 48 kHz, reports the rate and channels it really got through format, then unpauses the device,
 * which sets the callback running.
 */
#include "app/desktop/SdlAudioDevice.h"

#include <algorithm>

#include <SDL.h>

namespace app {

bool SdlAudioDevice::start(Callback callback, void* userdata, Format& format, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no sound system: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = userdata;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    why = std::string("no sound device opens: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  format.rate = have.freq;
  format.channels = std::max<int>(have.channels, 1);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Zero means that no device is open, and start() has then already given back what it took.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

}  // namespace app
