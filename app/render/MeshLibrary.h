#pragma once
// MeshLibrary: the primitive meshes on the GPU, each with its own instance buffer, so drawing
// every box of the scene is one instanced call whatever their number.

#include <array>

#include "app/render/FrameContents.h"
#include "app/render/Gl.h"

namespace app {

/// Vertex and instance buffers of the primitives. Needs a current GL context; not copyable.
class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  /// Uploads the instances of primitive `mesh` for this frame.
  void upload(std::size_t mesh, const std::vector<MeshInstance>& instances);
  /// Draws instances [first, first + count) of the last upload of `mesh`.
  void draw(std::size_t mesh, std::size_t first, std::size_t count) const;

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::size_t capacity = 0;  // instances the buffer holds
  };
  std::array<Mesh, kPrimitiveCount> meshes_;
};

}  // namespace app
