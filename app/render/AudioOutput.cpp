/*
 * Keeps one synthesizer voice per AudioSource, keyed by the source's serial, and renders the
 * audible ones for the device. The game calls sync() to create, restart, hold and drop voices,
 * while the device's callback() leads into mix(), maybe on another thread; mutex_ keeps the two
 * from touching slots_ at once. Without an open device sync() returns straight away, so no voices
 * are ever made.
 */
#include "app/render/AudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"

namespace app {

namespace {
// Applied before the tanh limit: a mixed sample of 1.0 comes out as tanh(0.8), about 0.66.
constexpr float kMasterGain = 0.8f;
}

AudioOutput::AudioOutput(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) {
    why_ = "no sound device";
    return;
  }
  AudioDevice::Format format;
  open_ = device_->start(&AudioOutput::callback, this, format, why_);
  if (!open_) {
    device_.reset();
    return;
  }
  rate_ = format.rate;
  channels_ = std::max(format.channels, 1);
}

AudioOutput::~AudioOutput() { device_.reset(); }

void AudioOutput::sync(const engine::World& world, bool muted) {
  if (!open_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [serial, slot] : slots_) slot->seen = false;
  for (const engine::AudioSource* source : world.allOfType<engine::AudioSource>()) {
    auto it = slots_.find(source->serial());
    if (it == slots_.end()) {
      if (!source->isPlaying()) continue;  // nothing to hear yet
      auto slot = std::make_unique<Slot>(Slot{SynthVoice(source->clip, rate_)});
      // Taking the count now keeps the restart check below from firing for a voice that is already
      // at its start.
      slot->playCount = source->playCount();
      it = slots_.emplace(source->serial(), std::move(slot)).first;
    }
    Slot& slot = *it->second;
    slot.seen = true;
    // A new play() starts the clip again from the top (a one-shot, or a loop restarted).
    if (source->isPlaying() && source->playCount() != slot.playCount) {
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
  // Sources gone from the world were not marked above, so their voices go too; erase() hands back
  // the next valid iterator.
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
  // A frame holds one sample for each channel: 4096 bytes in stereo are 1024 floats, so 512
  // frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / out.channels_;
  out.mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::mix(float* out, int frames) {
  scratch_.assign(static_cast<std::size_t>(frames), 0.0f);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [serial, slot] : slots_)
      if (slot->audible) slot->voice.render(scratch_.data(), frames, slot->volume, slot->loop);
  }
  for (int i = 0; i < frames; ++i) {
    // A soft limit keeps many sounds at once from clipping harshly.
    const float s = std::tanh(kMasterGain * scratch_[static_cast<std::size_t>(i)]);
    for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = s;
  }
}

}  // namespace app
