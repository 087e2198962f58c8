#pragma once
// Input as the scripts read it during a frame: keys that went down this frame and the named axes
// "Mouse X", "Mouse Y", "Horizontal", "Vertical". The app or the scenario runner feeds it between
// frames; queued presses are delivered in the input phase of the next frame.

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace engine {

class Button;

/// Per-frame input state plus the queue of presses waiting for the next input phase.
class Input {
 public:
  // ---- feeding (between frames) ---------------------------------------------------------------
  /// The key goes down in the next frame.
  void pressKey(Key key) { queuedKeys_.push_back(key); }
  /// A pointer press at a point of the 720 x 1280 reference layout (x right, y down).
  void pointerPress(glm::vec2 referencePoint) { queuedPointer_.push_back(referencePoint); }
  /// A press of this button in the next frame (if it is still active then).
  void pressButton(Button& button);
  /// Sets a named axis; it keeps its value until set again.
  void setAxis(const std::string& name, float value);

  // ---- reading (scripts, during a frame) ----------------------------------------------------
  /// The key went down in this frame.
  bool keyDown(Key key) const;
  /// Value of "Mouse X", "Mouse Y", "Horizontal" or "Vertical" (0 for any other name).
  float axis(const std::string& name) const;

 private:
  friend class World;
  std::vector<Key> queuedKeys_;
  std::vector<glm::vec2> queuedPointer_;
  std::vector<Ref<Button>> queuedButtons_;
  std::vector<Key> keysDown_;
  std::array<float, 4> axes_{};
};

}  // namespace engine
