#pragma once
// FontAtlas: the UI's two typefaces (DejaVu Sans regular and bold) baked with stb_truetype into
// one texture per typeface and pixel size, on first use, and the line layout of UTF-8 text.

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/Gl.h"

namespace app {

/// One glyph to draw: screen rectangle (device pixels, y down) and atlas coordinates.
struct GlyphQuad {
  glm::vec2 p0, p1;
  glm::vec2 uv0, uv1;
};

/// The baked faces. Needs a current GL context; not copyable.
class FontAtlas {
 public:
  /// Reads both font files; throws std::runtime_error naming a file that cannot be read.
  FontAtlas(const std::filesystem::path& regular, const std::filesystem::path& bold);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  struct Face;
  /// The face at `pixelSize` (em size in device pixels, rounded, 4..256), baked on first use.
  const Face& face(bool bold, float pixelSize);
  static GLuint texture(const Face& face);
  /// Height from the baseline to the top of capitals, and the line distance, in pixels.
  static float ascent(const Face& face);
  static float lineHeight(const Face& face);
  /// Width of one line of text in pixels.
  float measure(const Face& face, std::string_view text) const;
  /// Quads for one line of text starting at `pen` (x at the line's left, y at the baseline).
  void layout(const Face& face, std::string_view text, glm::vec2 pen, std::vector<GlyphQuad>& out) const;

 private:
  struct Typeface;
  std::unique_ptr<Face> bake(const Typeface& typeface, int pixelSize) const;
  // Walks a line glyph by glyph from `pen`, adding the quads to `out` when given; returns its width.
  float run(const Face& face, std::string_view text, glm::vec2 pen, std::vector<GlyphQuad>* out) const;
  std::array<std::unique_ptr<Typeface>, 2> typefaces_;
  std::map<std::pair<bool, int>, std::unique_ptr<Face>> faces_;
};

/// Decodes the next UTF-8 code point of `text` at `i` and advances `i` (U+FFFD for bad bytes).
char32_t nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace app
