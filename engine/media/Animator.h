#pragma once
// Animator: a simple looping motion of its object (bob, pulse or spin), drawn by the app on top
// of the object's placement. The game switches it on and off.

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// "pulse" (scale), "bob" (up and down) or "spin" (about up); `speed` in cycles per second.
class Animator : public Component {
 public:
  std::string motion = "pulse";
  float speed = 1.0f;
  float amount = 0.1f;
  bool enabled = true;
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override { enabled = on; }
};

}  // namespace engine
