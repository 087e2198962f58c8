/*
 * Keeps one synthesizer voice per audio source, keyed by the source's serial, and mixes the
 * audible ones into the device's buffer. The game calls sync() to copy source state into the
 * slots; the device pulls samples through callback(), which hands them to mix(). Both sides touch
 * the slots only under the mutex. If opening fails, the device handle stays zero and sync()
 * returns at once.
 */
#include "app/window/AudioOutput.h"

#include <cmath>
#include <cstring>

#if defined(__EMSCRIPTEN__)
#include "app/web/WebAudioDevice.h"
#else
#include <SDL.h>
#endif

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"

namespace app {

namespace {
constexpr float kMasterGain = 0.8f;
}

#if defined(__EMSCRIPTEN__)
// The browser's output: sound starts with the player's first touch, click or key.
AudioOutput::AudioOutput() {
  const int rate = WebAudioDevice::open(&AudioOutput::callback, this, why_);
  if (rate <= 0) return;
  rate_ = rate;
  // Only a nonzero mark that the output is open; the web device has no handle.
  device_ = 1;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) WebAudioDevice::close();
}
#else
AudioOutput::AudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why_ = std::string("no sound system: ") + SDL_GetError();
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  // Rate and channel count may differ from the request, but the format may not, so the callback
  // can rely on floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    why_ = std::string("no sound device opens: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
  channels_ = std::max<int>(have.channels, 1);
  // SDL opens devices paused; starting only now means the callback sees the final channel count.
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) {
    // Closing first ends the callbacks, which use the slots and mutex about to be destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}
#endif

void AudioOutput::sync(const engine::World& world, bool muted) {
  if (device_ == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Marks all slots unseen; those whose source is not met below are erased at the end, cutting
  // their voices off.
  for (auto& [serial, slot] : slots_) slot->seen = false;
  for (const engine::AudioSource* source : world.allOfType<engine::AudioSource>()) {
    auto it = slots_.find(source->serial());
    if (it == slots_.end()) {
      if (!source->isPlaying()) continue;  // nothing to hear yet
      auto slot = std::make_unique<Slot>(Slot{SynthVoice(source->clip, rate_)});
      // Taken over at creation, so the check below does not restart a voice that is already at its
      // beginning.
      slot->playCount = source->playCount();
      it = slots_.emplace(source->serial(), std::move(slot)).first;
    }
    Slot& slot = *it->second;
    slot.seen = true;
    // A new play() starts the clip again from the top (a one-shot, or a loop restarted).
    if (source->isPlaying() && source->playCount() != slot.playCount) {
      // Runs even while muted, so a sound played then starts from its top once the mute ends.
      slot.playCount = source->playCount();
      if (SynthVoice::clipFor(source->clip) != slot.voice.clip())
        slot.voice = SynthVoice(source->clip, rate_);
      else
        slot.voice.restart();
    }
    // Paused and stopped sources hold their place; unPause() goes on from there.
    slot.audible = source->isPlaying() && !muted;
    slot.loop = source->loop;
    slot.volume = std::clamp(source->volume, 0.0f, 1.0f);
  }
  for (auto it = slots_.begin(); it != slots_.end();)
    it = it->second->seen ? std::next(it) : slots_.erase(it);
}

int AudioOutput::audibleVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const auto& [serial, slot] : slots_) n += slot->audible && !slot->voice.finished();
  return n;
}

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto& out = *static_cast<AudioOutput*>(self);
  // For stereo, 8192 bytes / 4 / 2 channels = 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / out.channels_;
  out.mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::mix(float* out, int frames) {
  // Cleared for each block because all voices render into this one mono buffer; it is used only
  // here, so it needs no lock.
  scratch_.assign(static_cast<std::size_t>(frames), 0.0f);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [serial, slot] : slots_)
      if (slot->audible) slot->voice.render(scratch_.data(), frames, slot->volume, slot->loop);
  }
  // A summed sample of 2.0 becomes tanh(1.6), about 0.92, and the same value goes to every channel
  // of the frame.
  for (int i = 0; i < frames; ++i) {
    // A soft limit keeps many sounds at once from clipping harshly.
    const float s = std::tanh(kMasterGain * scratch_[static_cast<std::size_t>(i)]);
    for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = s;
  }
}

}  // namespace app
