#pragma once
// Rigidbody: marks an object (and the colliders below it) as a moving body. Trigger pairs are only
// tested when at least one of the two volumes belongs to a Rigidbody — as for the bus.

#include "engine/core/Component.h"

namespace engine {

/// A moving body. The game moves it by script (kinematic); there is no simulated dynamics.
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
};

}  // namespace engine
