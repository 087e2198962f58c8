#pragma once
// OutlineRenderer: a crash replay's marks over the 3D view — hit boxes as outlines (edges of even
// screen width, drawn over everything so a box inside a model still shows) and a marker at the
// point of contact — seen from the frame's camera.

#include <vector>

#include "app/render/DrawTarget.h"
#include "app/render/FrameContents.h"
#include "app/render/ShaderProgram.h"

namespace app {

class ReplayOverlay;

class OutlineRenderer {
 public:
  /// Colour of the bus's box and of the vehicle that touched it, and of the other vehicles'.
  static constexpr glm::vec3 kWarning{1.0f, 0.16f, 0.08f};
  static constexpr glm::vec3 kOther{0.35f, 0.9f, 1.0f};
  static constexpr glm::vec3 kContact{1.0f, 0.95f, 0.2f};

  /// Needs a current GL context for its whole life.
  OutlineRenderer();
  ~OutlineRenderer();
  OutlineRenderer(const OutlineRenderer&) = delete;
  OutlineRenderer& operator=(const OutlineRenderer&) = delete;

  /// Draws `overlay`'s outlines and contact marker into `target` as `camera` sees them.
  void draw(const ReplayOverlay& overlay, const CameraView& camera, const DrawTarget& target);

 private:
  struct Vertex {
    glm::vec3 at, other;
    float side;
    glm::vec3 colour;
  };
  void edge(const glm::vec3& a, const glm::vec3& b, const glm::vec3& colour);
  ShaderProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace app
