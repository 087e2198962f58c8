#pragma once
// IconPainter: the symbols an Image may carry by name, drawn from discs, rings, bars and
// triangles so that they stay sharp at any size. Names: play, pause, home, gear (settings),
// sound / sound_off, music, camera, video, diamond, coin (cash), chest (gift), lock, star,
// heart (like), close (cross), check, back / next (arrows), restart, share, info, exit, bus,
// hand, cart (shop), trophy, plus, minus, menu. An unknown name draws nothing.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace app {

class UiRenderer;

/// Draws a named icon into a square box.
class IconPainter {
 public:
  /// Draws `name` centred at `center`, `size` pixels across; false when the name is unknown.
  static bool draw(UiRenderer& ui, const std::string& name, glm::vec2 center, float size, glm::vec4 color);
  /// True for the names draw() knows.
  static bool known(const std::string& name);
};

}  // namespace app
