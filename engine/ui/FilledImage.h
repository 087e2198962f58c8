#pragma once
// FilledImage: a bar or ring filled to a fraction — the run's progress bar and the revive
// countdown. The fill amount is held within 0..1 whatever is written to it.

#include <algorithm>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A fill amount in 0..1, drawn "horizontal" (left to right) or "radial" (clockwise ring).
class FilledImage : public Component {
 public:
  std::string method = "horizontal";
  glm::vec4 color{0.3f, 0.85f, 0.35f, 1.0f};
  glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.35f};

  float fillAmount() const { return fill_; }
  /// Sets the fill, clamped to 0..1.
  void setFillAmount(float fill) { fill_ = std::clamp(fill, 0.0f, 1.0f); }

 private:
  float fill_ = 1.0f;
};

}  // namespace engine
