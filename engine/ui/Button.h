#pragma once
// Button: a pressable UI element bound to one or more public methods of scripts, each with at most
// one argument. Pointer presses reach the topmost active button under the pointer; a button may
// also have a keyboard shortcut (the run's tap control answers to Space).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Key.h"
#include "engine/scene/Value.h"

namespace engine {

/// One bound call: `method` of the component `target`, with `argument` (none, int, float,
/// bool, text, object or component).
struct ButtonCall {
  Ref<Component> target;
  std::string method;
  Value argument;
};

/// A button; pressed through World::pressButton (the input phase does this for the player).
class Button : public Component {
 public:
  std::vector<ButtonCall> onClick;
  Key shortcut = Key::None;
  bool interactable = true;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  ///< tint the app multiplies into the button's image

  void remapRefs(const RefRemap& remap) override;
  /// Number of presses so far (the app flashes the pressed state).
  unsigned pressCount = 0;
};

}  // namespace engine
