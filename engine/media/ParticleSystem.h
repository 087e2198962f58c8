#pragma once
// ParticleSystem: an effect (the crash burst, the fire) with play / stop state; the app draws it.

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A particle effect's state. `style` tells the renderer what to draw ("burst", "fire", "smoke").
class ParticleSystem : public Component {
 public:
  std::string style = "burst";
  glm::vec4 color{1.0f, 0.6f, 0.1f, 1.0f};
  bool loop = false;
  float duration = 1.0f;  ///< seconds a burst lasts (scaled time)

  void play();
  void stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  /// Scaled time (s) at which the last play() happened.
  double startedAt() const { return startedAt_; }

 private:
  bool playing_ = false;
  double startedAt_ = 0.0;
};

}  // namespace engine
