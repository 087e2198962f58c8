/*
 * Collects 2D shapes and text as triangles in memory and hands them to OpenGL together. Between
 * begin and end, each shape call appends vertices carrying their own colour, measurements and
 * drawing mode, so one shader serves them all and only a change of texture starts a new draw call.
 * end uploads the list once, draws the batches in the order added and empties both lists. With no
 * depth test, later shapes cover earlier ones.
 */
#include "app/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/geometric.hpp>

namespace app {

namespace {

// The fragment shader tells these modes apart by comparing with 0.5, 1.5 and 2.5, so values and
// branches must change together. kFlat passes every branch and keeps full coverage.
constexpr float kRect = 0, kText = 1, kRing = 2, kFlat = 3;

// Turns pixels into clip space with y flipped: on a 720 x 1280 target (0, 0) becomes (-1, 1) and
// (720, 1280) becomes (1, -1).
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aExtra;
uniform vec2 uSize;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec2 vExtra;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vShape = aShape;
  vExtra = aExtra;
  gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

// Coverage falls from 1 to 0 across one pixel and is 0.5 on the edge itself. For a panel of half
// size 50 x 20 with corner radius 10, the point (50, 0) gives q = (10, -10), so d = 10 - 10 = 0
// and a = 0.5. In a ring, turn is the part of a circle past the start: 0.25 straight right of the
// centre when the start is 0.
const char* kFragment = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  float mode = vShape.w;
  float a = 1.0;
  if (mode < 0.5) {
    float r = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + vec2(r);
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    a = clamp(0.5 - d, 0.0, 1.0);
  } else if (mode < 1.5) {
    a = texture(uTexture, vExtra).r;
  } else if (mode < 2.5) {
    float outer = vShape.x;
    float inner = outer * vExtra.y;
    float d = length(vLocal);
    a = clamp(outer - d + 0.5, 0.0, 1.0);
    if (inner > 0.0) a *= clamp(d - inner + 0.5, 0.0, 1.0);
    float fill = vExtra.x;
    if (fill < 1.0) {
      // Clockwise from the top (y points down on screen).
      float turn = fract(atan(vLocal.x, -vLocal.y) / 6.28318530718 - vShape.z);
      a *= clamp((fill - turn) * 6.28318530718 * max(d, 1.0) + 0.5, 0.0, 1.0);
    }
  }
  if (vColor.a * a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace

// Attribute numbers and component counts must match the locations in kVertex. Only text samples
// its texture; the white pixel gives all other shapes a common one to batch under.
UiRenderer::UiRenderer(FontAtlas& fonts) : fonts_(fonts), shader_("ui", kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  gl::floatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
  gl::floatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, local));
  gl::floatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  gl::floatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, shape));
  gl::floatAttribute(4, 2, sizeof(Vertex), offsetof(Vertex, extra));
  glBindVertexArray(0);
  const unsigned char white = 255;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Sizes below 1 are raised to 1 because the vertex shader divides by them.
void UiRenderer::begin(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  drawCalls_ = 0;
  vertices_.clear();
  batches_.clear();
}

void UiRenderer::end() {
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // y-down quads wind the other way round
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  shader_.use();
  shader_.set("uSize", glm::vec2(static_cast<float>(width_), static_cast<float>(height_)));
  shader_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // One upload for the whole batch (into fresh storage, see streamTo).
  gl::streamTo(buffer_, vertices_.data(), vertices_.size() * sizeof(Vertex));
  for (std::size_t i = 0; i < batches_.size(); ++i) {
    // A batch ends where the next begins: starts 0 and 6 in a list of 18 vertices draw 6 and then
    // 12.
    const std::size_t last = i + 1 < batches_.size() ? batches_[i + 1].first : vertices_.size();
    // A texture can be chosen without vertices following, for instance when textLine gets no
    // glyphs back.
    if (last == batches_[i].first) continue;
    glBindTexture(GL_TEXTURE_2D, batches_[i].texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batches_[i].first), static_cast<GLsizei>(last - batches_[i].first));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  vertices_.clear();
  batches_.clear();
}

// Must run before the shape's vertices are appended, since the current list size becomes the
// batch's start. Panel, text, panel costs three draws, while panel, ring, triangle shares one.
void UiRenderer::useTexture(GLuint texture) {
  if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, vertices_.size()});
}

void UiRenderer::quad(const Vertex (&c)[4]) {
  vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

void UiRenderer::rect(glm::vec2 center, glm::vec2 size, glm::vec4 color, float radius, float turn) {
  if (color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
  useTexture(white_);
  const glm::vec2 half = size * 0.5f;
  // At most half the shorter side: a 100 x 40 panel asked for radius 50 gets 20 and becomes a
  // pill.
  const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const glm::vec2 grown = half + glm::vec2(1.0f);  // room for the smooth edge
  const glm::vec2 ax(std::cos(turn), std::sin(turn)), ay(-std::sin(turn), std::cos(turn));
  const glm::vec4 shape(half, r, kRect);
  Vertex v[4];
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    // The local position stays unturned, so the shader measures an upright panel; only the vertex
    // position is rotated.
    const glm::vec2 local = corners[i] * grown;
    v[i] = {center + ax * local.x + ay * local.y, local, color, shape, {0, 0}};
  }
  quad(v);
}

void UiRenderer::ring(glm::vec2 center, float radius, float innerRatio, glm::vec4 color, float fill, float start) {
  if (color.a <= 0.0f || radius <= 0.0f || fill <= 0.0f) return;
  useTexture(white_);
  const float grown = radius + 1.0f;
  // For rings the third component is the start instead of a corner radius, reduced to a fraction
  // of a turn: -0.25 becomes 0.75.
  const glm::vec4 shape(radius, radius, start - std::floor(start), kRing);
  const glm::vec2 extra(std::min(fill, 1.0f), std::clamp(innerRatio, 0.0f, 0.999f));
  Vertex v[4];
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) v[i] = {center + corners[i] * grown, corners[i] * grown, color, shape, extra};
  quad(v);
}

void UiRenderer::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  if (color.a <= 0.0f) return;
  useTexture(white_);
  const glm::vec4 shape(0, 0, 0, kFlat);
  vertices_.insert(vertices_.end(), {Vertex{a, {}, color, shape, {}}, Vertex{b, {}, color, shape, {}},
                                     Vertex{c, {}, color, shape, {}}});
}

// The panel is one width longer than the segment, which centres its round ends on a and b: from
// (0, 0) to (30, 40) at width 4 it is 54 x 4 with radius 2. When a equals b it is a dot.
void UiRenderer::line(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color) {
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  rect((a + b) * 0.5f, {length + width, width}, color, width * 0.5f, std::atan2(d.y, d.x));
}

float UiRenderer::measure(std::string_view text, float pixelSize, bool bold) {
  return fonts_.measure(fonts_.face(bold, pixelSize), text);
}

// Glyphs are laid out from a zero origin, then scaled and moved to the pen, so magnifying keeps
// the baseline's start fixed. A fully transparent colour returns 0 even for real text.
float UiRenderer::textLine(std::string_view text, glm::vec2 pen, float pixelSize, bool bold, glm::vec4 color,
                          float magnify) {
  if (color.a <= 0.0f || text.empty()) return 0.0f;
  const FontAtlas::Face& face = fonts_.face(bold, pixelSize);
  useTexture(FontAtlas::texture(face));
  glyphs_.clear();
  fonts_.layout(face, text, glm::vec2(0.0f), glyphs_);
  // Whole pixels keep text of its own size sharp.
  const glm::vec2 origin = magnify == 1.0f ? glm::round(pen) : pen;
  const glm::vec4 shape(0, 0, 0, kText);
  for (GlyphQuad g : glyphs_) {
    g.p0 = origin + g.p0 * magnify;
    g.p1 = origin + g.p1 * magnify;
    const Vertex v[4] = {{g.p0, {}, color, shape, g.uv0},
                         {{g.p1.x, g.p0.y}, {}, color, shape, {g.uv1.x, g.uv0.y}},
                         {g.p1, {}, color, shape, g.uv1},
                         {{g.p0.x, g.p1.y}, {}, color, shape, {g.uv0.x, g.uv1.y}}};
    quad(v);
  }
  return fonts_.measure(face, text) * magnify;
}

void UiRenderer::text(std::string_view text, glm::vec2 topLeft, glm::vec2 size, float pixelSize, bool bold,
                      glm::vec4 color, TextAlign align, bool wrap, float magnify) {
  if (text.empty() || color.a <= 0.0f) return;
  const FontAtlas::Face& face = fonts_.face(bold, pixelSize);
  // Break into lines: at newlines, and at spaces where a line would outgrow the box.
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= makes a text ending in a newline yield a last empty line, which counts in the block's
  // height.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t i = 0;
    while (i <= paragraph.size()) {
      std::size_t space = paragraph.find(' ', i);
      if (space == std::string_view::npos) space = paragraph.size();
      const std::string word(paragraph.substr(i, space - i));
      const std::string candidate = line.empty() ? word : line + " " + word;
      // Words are never split: one wider than the box gets its own line and sticks out. If "aa bb"
      // fits but "aa bb cc" does not, the lines are "aa bb" and "cc".
      if (wrap && !line.empty() && fonts_.measure(face, candidate) * magnify > size.x + 0.5f) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  const float lineHeight = FontAtlas::lineHeight(face) * magnify;
  const float ascent = FontAtlas::ascent(face) * magnify;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The first baseline. Two lines of 20 in a box 100 high start 30 below its top, plus the ascent;
  // a block too tall spills equally above and below.
  float y = topLeft.y + (size.y - blockHeight) * 0.5f + ascent;
  for (const std::string& line : lines) {
    const float w = fonts_.measure(face, line) * magnify;
    float x = topLeft.x;
    if (align == TextAlign::Center) x += (size.x - w) * 0.5f;
    else if (align == TextAlign::Right) x += size.x - w;
    textLine(line, {x, y}, pixelSize, bold, color, magnify);
    y += lineHeight;
  }
}

}  // namespace app
