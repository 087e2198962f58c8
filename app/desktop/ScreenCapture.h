#pragma once
// ScreenCapture: draws a frame into an off-screen framebuffer of the size asked for and writes it
// as a PNG file (stb_image_write), so a capture at twice the window's size is really drawn at that
// size rather than scaled up.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/render/Gl.h"

namespace app {

struct DrawTarget;

class ScreenCapture {
 public:
  /// Draws with `draw` into a `width` x `height` target and writes `file` (PNG, RGB). The file
  /// appears whole or not at all (written aside, then renamed). False with `error` set on failure.
  static bool capture(int width, int height, const std::function<void(const DrawTarget&)>& draw,
                      const std::filesystem::path& file, std::string& error);
  /// Writes RGBA pixels, bottom row first as GL reads them, to a PNG; false with `error` set.
  static bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<unsigned char>& rgba,
                       std::string& error);
};

}  // namespace app
