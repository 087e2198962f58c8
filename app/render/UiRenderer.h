#pragma once
// UiRenderer: batched 2D drawing for the UI, the ad overlay and the inspector — rounded panels,
// rings and radial fills with smooth edges, flat triangles and text — in device pixels with the
// origin at the top left and y downwards.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/render/FontAtlas.h"
#include "app/render/Gl.h"
#include "app/render/ShaderProgram.h"

namespace app {

/// Horizontal placement of text in its box.
enum class TextAlign { Left, Center, Right };

/// Needs a current GL context; not copyable.
class UiRenderer {
 public:
  explicit UiRenderer(FontAtlas& fonts);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Starts a batch over a target of `width` x `height` device pixels (viewport already set).
  void begin(int width, int height);
  /// Draws what is batched, in the order it was added.
  void end();

  /// A panel with rounded corners (`radius` in pixels), turned by `turn` radians about its centre.
  void rect(glm::vec2 center, glm::vec2 size, glm::vec4 color, float radius = 0.0f, float turn = 0.0f);
  /// A ring between `radius` and radius x innerRatio (0 makes a disc), covering the part `fill`
  /// (0..1 of a turn) clockwise from `start` (turns clockwise from the top).
  void ring(glm::vec2 center, float radius, float innerRatio, glm::vec4 color, float fill = 1.0f, float start = 0.0f);
  void disc(glm::vec2 center, float radius, glm::vec4 color) { ring(center, radius, 0.0f, color); }
  /// A flat triangle (icons).
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color);
  /// A line from a to b, `width` pixels wide with round ends.
  void line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);

  /// Text of `pixelSize` inside the box [topLeft, topLeft + size]: wrapped at word breaks to the
  /// box width (when `wrap`), lines aligned by `align`, the block centred vertically. `magnify`
  /// enlarges the glyphs of that size (an animated label keeps one baked size).
  void text(std::string_view text, glm::vec2 topLeft, glm::vec2 size, float pixelSize, bool bold, glm::vec4 color,
            TextAlign align, bool wrap = true, float magnify = 1.0f);
  /// One line with its baseline's left end at `pen`; returns its width.
  float textLine(std::string_view text, glm::vec2 pen, float pixelSize, bool bold, glm::vec4 color,
                 float magnify = 1.0f);
  float measure(std::string_view text, float pixelSize, bool bold);
  FontAtlas& fonts() { return fonts_; }
  /// Draw calls made since begin().
  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 local;  // pixels from the shape's centre, along its own axes
    glm::vec4 color;
    glm::vec4 shape;  // half width, half height, corner radius, mode
    glm::vec2 extra;  // atlas coordinates (text) or fill and inner ratio (rings)
  };
  void quad(const Vertex (&corners)[4]);
  // The texture the next vertices are drawn with (a new draw when it changes).
  void useTexture(GLuint texture);
  struct Batch {
    GLuint texture;
    std::size_t first;  // first vertex
  };

  FontAtlas& fonts_;
  ShaderProgram shader_;
  GLuint vao_ = 0, buffer_ = 0, white_ = 0;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace app
