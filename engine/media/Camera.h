#pragma once
// Camera: the view the app draws from; the active camera is the first Camera on an object that
// is active in hierarchy.

#include "engine/core/Component.h"

namespace engine {

/// Perspective camera looking along its object's forward axis.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 400.0f;
  bool enabled = true;
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override { enabled = on; }
};

}  // namespace engine
