/*
 * Turns a replay overlay's boxes and contact point into screen-wide lines and draws them in one
 * call. draw() collects the edges through edge() into vertices_, uploads them and lets the vertex
 * shader widen them into quads. Each vertex therefore carries both ends of its edge and a side,
 * since the direction on the screen is known only after projection. The vertex list is rebuilt on
 * each draw, while the shader, vertex array and buffer last as long as the object.
 */
#include "app/render/OutlineRenderer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/ReplayOverlay.h"

namespace app {

namespace {

// Each edge is a quad: both ends are projected and the quad is widened across the edge on the
// screen, so lines keep one width at any distance (GL core has no wide lines).
const char* kVertex = R"(
layout(location = 0) in vec3 aAt;
layout(location = 1) in vec3 aOther;
layout(location = 2) in float aSide;
layout(location = 3) in vec3 aColour;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uWidth;
out vec3 vColour;
void main() {
  vec4 a = uViewProjection * vec4(aAt, 1.0);
  vec4 b = uViewProjection * vec4(aOther, 1.0);
  // An end behind the camera is brought to the near side, so the edge still points the right way.
  if (a.w < 0.01) a = mix(a, b, (0.01 - a.w) / max(b.w - a.w, 1e-4));
  if (b.w < 0.01) b = mix(b, a, (0.01 - b.w) / max(a.w - b.w, 1e-4));
  vec2 sa = a.xy / a.w * uViewport, sb = b.xy / b.w * uViewport;
  vec2 d = sb - sa;
  d = length(d) > 1e-4 ? normalize(d) : vec2(1.0, 0.0);
  vec2 n = vec2(-d.y, d.x) * aSide * uWidth;
  gl_Position = vec4((sa + n) / uViewport * a.w, a.z, a.w);
  vColour = aColour;
}
)";

const char* kFragment = R"(
in vec3 vColour;
out vec4 fragColour;
void main() { fragColour = vec4(vColour, 1.0); }
)";

}  // namespace

OutlineRenderer::OutlineRenderer() : program_("replay outlines", kVertex, kFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The locations below must match the layout numbers in the vertex shader. Each pointer call
  // records the buffer bound at that moment, so the buffer is bound first.
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, at)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, other)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, side)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
  glBindVertexArray(0);
}

OutlineRenderer::~OutlineRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// The vertices at b name a as their other end, which reverses the direction the shader computes
// and with it the meaning of the side. So b with side -1 lies on the same side of the line as a
// with side 1, and the two triangles fill the quad without crossing.
void OutlineRenderer::edge(const glm::vec3& a, const glm::vec3& b, const glm::vec3& colour) {
  // Two triangles: a+, a-, b+ and b+, a-, b- (each end widened to both sides).
  const Vertex v[6] = {{a, b, 1, colour}, {a, b, -1, colour}, {b, a, -1, colour},
                       {b, a, -1, colour}, {a, b, -1, colour}, {b, a, 1, colour}};
  vertices_.insert(vertices_.end(), v, v + 6);
}

void OutlineRenderer::draw(const ReplayOverlay& overlay, const CameraView& camera, const DrawTarget& target) {
  if (!camera.present || overlay.empty()) return;
  // Clearing keeps the memory, so later frames can reuse it.
  vertices_.clear();
  for (const ReplayOverlay::Outline& o : overlay.outlines()) {
    glm::vec3 corner[8];
    // The three bits of k choose the sign along each box axis: k = 5 is +x, -y, +z. The half sizes
    // are measured along the box's own axes, so turned boxes come out right.
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 s((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);
      corner[k] = o.box.centre + o.box.axes[0] * (s.x * o.box.half.x) + o.box.axes[1] * (s.y * o.box.half.y) +
                  o.box.axes[2] * (s.z * o.box.half.z);
    }
    const glm::vec3 colour = o.warning ? kWarning : kOther;
    // Two corners share an edge when their numbers differ in one bit. Going only from a clear bit
    // to a set one gives each edge once: corner 0 joins 1, 2 and 4, and a box has 12 edges, or 72
    // vertices.
    for (int k = 0; k < 8; ++k)
      for (int bit = 1; bit < 8; bit <<= 1)
        if (!(k & bit)) edge(corner[k], corner[k | bit], colour);
  }
  if (overlay.hasContact()) {
    // A star of three crossed lines and a pin standing up from it, larger while the contact is held.
    const glm::vec3 c = overlay.contact();
    // The pin is four times this long: 6.4 units while the contact is held and 3.6 otherwise.
    const float r = overlay.atContact() ? 1.6f : 0.9f;
    edge(c - glm::vec3(r, 0, 0), c + glm::vec3(r, 0, 0), kContact);
    edge(c - glm::vec3(0, r, 0), c + glm::vec3(0, r, 0), kContact);
    edge(c - glm::vec3(0, 0, r), c + glm::vec3(0, 0, r), kContact);
    edge(c, c + glm::vec3(0, 4.0f * r, 0), kContact);
  }
  if (vertices_.empty()) return;
  // A height of 0 counts as 1 to avoid dividing by zero.
  const float aspect = static_cast<float>(target.width) / static_cast<float>(std::max(target.height, 1));
  // The view is left-handed, and the projection must match it; its NO form gives the -1 to 1 depth
  // range that GL uses. The limits keep the planes apart: near and far both at 0 become 0.01 and
  // 0.1.
  const glm::mat4 view = glm::lookAtLH(camera.position, camera.position + camera.forward, camera.up);
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect,
                                                     std::max(camera.nearPlane, 0.01f),
                                                     std::max(camera.farPlane, camera.nearPlane + 0.1f));
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(target.x, target.y, target.width, target.height);
  // These states and the framebuffer binding are not restored afterwards, so whatever draws next
  // has to set its own.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program_.use();
  program_.set("uViewProjection", projection * view);
  // Half the target's size turns the -1 to 1 screen range into pixels from the centre, so uWidth
  // is in pixels.
  program_.set("uViewport", glm::vec2(0.5f * static_cast<float>(target.width), 0.5f * static_cast<float>(target.height)));
  // This is the reach to either side, so a line is twice as wide: 4 pixels at a height of 800, and
  // 3 at any height up to 600.
  program_.set("uWidth", std::max(1.5f, static_cast<float>(target.height) / 400.0f));
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array, so it is needed again for the
  // upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
}

}  // namespace app
