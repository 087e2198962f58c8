/*
 * Maps axis names to slots of a fixed array and queues button presses as handles until the input
 * phase.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/ui/Button.h"

namespace engine {

namespace {
// A name's position here is its index in axes_, so "Horizontal" reads and writes axes_[2]; both
// arrays must keep the same length.
constexpr std::array<const char*, 4> kAxisNames = {"Mouse X", "Mouse Y", "Horizontal", "Vertical"};
int axisIndex(const std::string& name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (name == kAxisNames[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace

void Input::setAxis(const std::string& name, float value) {
  if (int i = axisIndex(name); i >= 0) axes_[static_cast<std::size_t>(i)] = value;
}

// Queued as a Ref, so a button destroyed before delivery leaves an empty handle.
void Input::pressButton(Button& button) { queuedButtons_.emplace_back(&button); }

bool Input::keyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

float Input::axis(const std::string& name) const {
  int i = axisIndex(name);
  return i < 0 ? 0.0f : axes_[static_cast<std::size_t>(i)];
}

}  // namespace engine
