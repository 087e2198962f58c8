#pragma once
// CrashMap: a picture of where a session's runs crashed — a top view of the road around the
// bus's route, drawn from the scene's own meshes, with the route's waypoints numbered and every
// crash a dot whose colour runs from cool to hot with the number of crashes at that spot. Drawn
// by hand into a pixel buffer (digits from a tiny built-in bitmap font) and written as a PNG.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class World;
}
namespace game {
class CrashRecorder;
}

namespace app {

class CrashMap {
 public:
  /// World units of one spot: crashes closer together than this count as one place.
  static constexpr float kSpot = 2.0f;
  /// Pixels along the picture's longer side.
  static constexpr int kLongSide = 1200;

  /// Why `file` cannot take the map ("" when it can): checked before a session starts, so a
  /// long bot session does not end in a lost picture.
  static std::string cannotWrite(const std::filesystem::path& file);

  /// Notes the crash `recorder` has just frozen in `world` (where the bus stood, the waypoint it
  /// was driving to), and the route's waypoints the first time they are seen.
  void note(const engine::World& world, const game::CrashRecorder& recorder);
  /// Crashes noted so far.
  std::size_t crashes() const { return crashes_.size(); }
  /// One line on how the crashes came about: whether the boxes touched at the contact, and the
  /// gap between them a tenth of a second before (a vehicle that closes in steadily leaves a
  /// small one; a large one means it came from nowhere).
  std::string closeness() const;
  /// Draws the map from `world`'s scene and writes it to `file`; false with `error` set.
  bool write(const engine::World& world, const std::filesystem::path& file, std::string& error) const;

  /// One crash place: where, and how many crashes.
  struct Spot {
    glm::vec3 at;
    int count;
  };
  /// The crashes grouped by place, the busiest first.
  std::vector<Spot> spots() const;

 private:
  std::vector<glm::vec3> crashes_;    // the bus's position at each crash
  std::vector<float> lastGaps_;        // per crash: the gap 0.1 s before the contact (< 0: the vehicle not recorded then)
  int apart_ = 0;                      // crashes whose boxes did not touch at the contact
  std::vector<glm::vec3> waypoints_;  // the route, in driving order
};

}  // namespace app
