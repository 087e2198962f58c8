/*
 * Builds the primitive meshes once, puts them into GL buffers and draws them instanced. The
 * constructor gives each primitive a vertex array with its vertices, indices and an instance
 * buffer that starts without storage. In a frame, upload() must fill a mesh's instance buffer
 * before draw() picks a range out of it. Meshes are addressed by their position in
 * primitiveNames(), so callers and this class must use that same order.
 */
#include "app/render/MeshLibrary.h"

#include <cstdint>
#include <map>

#include "app/render/PrimitiveMeshes.h"

namespace app {

namespace {
// Attribute locations shared with the mesh shaders.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6, kFlags = 7;

// The instance attributes, starting at instance `first` of the bound instance buffer.
void instanceAttributes(std::size_t first) {
  // Starting at instance 3 simply moves every attribute 3 * sizeof(MeshInstance) bytes into the
  // buffer. A mat4 attribute takes one location per column, so the model matrix fills 2 to 5 and
  // the colour follows at 6.
  const std::size_t base = first * sizeof(MeshInstance);
  for (GLuint c = 0; c < 4; ++c)
    gl::floatAttribute(kModel + c, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4), 1);
  gl::floatAttribute(kColor, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, color), 1);
  gl::floatAttribute(kFlags, 4, sizeof(MeshInstance), base + offsetof(MeshInstance, flags), 1);
}
// Shares the vertices that triangles have in common, so each is shaded once per instance.
void share(const std::vector<MeshVertex>& triangles, std::vector<MeshVertex>& vertices, std::vector<std::uint16_t>& indices) {
  // Position and normal must both match exactly, so hard edges survive: a box arrives as 36
  // vertices and leaves as 24, four for each face, with 36 indices.
  auto key = [](const MeshVertex& v) {
    std::array<float, 6> k{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z};
    return k;
  };
  std::map<std::array<float, 6>, std::uint16_t> seen;
  for (const MeshVertex& v : triangles) {
    // The next free index is offered for each vertex. If the key is already there, emplace() keeps
    // the old entry and its index is used. Indices are 16 bits wide, so a mesh must stay within
    // 65536 distinct vertices.
    auto [it, added] = seen.emplace(key(v), static_cast<std::uint16_t>(vertices.size()));
    if (added) vertices.push_back(v);
    indices.push_back(it->second);
  }
}
}  // namespace

MeshLibrary::MeshLibrary() {
  const auto& names = primitiveNames();
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    Mesh& m = meshes_[i];
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    share(buildPrimitive(names[i]), vertices, indices);
    m.indexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    gl::floatAttribute(kPosition, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    gl::floatAttribute(kNormal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    glGenBuffers(1, &m.indices);
    // The index buffer binding is stored in the bound vertex array, which is why draw() has to
    // bind only the vertex array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.instances);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    instanceAttributes(0);
  }
  glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    glDeleteBuffers(1, &m.instances);
    glDeleteVertexArrays(1, &m.vao);
  }
}

// Writes from the start of the buffer, so a second upload for the same mesh replaces the first. An
// empty list leaves the old contents in place, and the caller must then draw nothing.
void MeshLibrary::upload(std::size_t mesh, const std::vector<MeshInstance>& instances) {
  Mesh& m = meshes_[mesh];
  if (instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  const std::size_t bytes = instances.size() * sizeof(MeshInstance);
  if (instances.size() > m.capacity) {
    // Grows by half as much again, so that a slowly rising count doesn't reallocate each frame:
    // 100 instances reserve room for 150. The buffer keeps its name, so the vertex array stays
    // valid.
    m.capacity = instances.size() + instances.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity * sizeof(MeshInstance)), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// The range is not checked against the last upload. The attribute offsets set here stay in the
// vertex array, so each call sets them anew.
void MeshLibrary::draw(std::size_t mesh, std::size_t first, std::size_t count) const {
  if (count == 0) return;
  const Mesh& m = meshes_[mesh];
  glBindVertexArray(m.vao);
  // Instanced draws with a base instance are not in ES 3.0: point the instance attributes at the
  // first instance instead.
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  instanceAttributes(first);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace app
