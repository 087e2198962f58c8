/*
 * Converts keys to names and back by scanning one shared table, so both directions agree.
 */
#include "engine/input/Key.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// A Key without a row here reads as "None" and cannot be found by name.
constexpr std::array<std::pair<Key, const char*>, 14> kNames = {{
    {Key::None, "None"}, {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::F, "F"}, {Key::F1, "F1"},
    {Key::Enter, "Enter"}, {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::W, "W"}, {Key::A, "A"}, {Key::S, "S"}, {Key::D, "D"},
}};
}  // namespace

const char* keyName(Key key) {
  for (auto& [k, n] : kNames)
    if (k == key) return n;
  return "None";
}

Key keyFromName(const std::string& name) {
  for (auto& [k, n] : kNames)
    if (name == n) return k;
  // Matching is case-sensitive: "space" ends here, with the same result as "None".
  return Key::None;
}

}  // namespace engine
