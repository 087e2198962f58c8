#pragma once
// The primitive meshes the scene's MeshRenderers name, as plain triangle lists. Every primitive
// fills the unit cube around its object's origin (scale the object to size it):
//   box       1 x 1 x 1
//   cylinder  diameter 1 (X and Z), height 1 along Y
//   sphere    diameter 1
//   plane     1 x 1 in X and Z at y = 0, facing up
//   wedge     a ramp on a 1 x 1 base, low edge at the back (z = -0.5), rising to full height at
//             the front (z = +0.5)
//   diamond   a cut gem, 1 tall, point down
// Triangles wind counter-clockwise seen from outside in a right-handed frame.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace app {

/// One vertex of a primitive: position and outward unit normal, object space.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

/// Names of the primitives, in the order MeshLibrary keeps them.
const std::vector<std::string>& primitiveNames();
/// Index of a primitive in primitiveNames(), or -1 for an unknown name.
int primitiveIndex(const std::string& name);
/// The triangle list (three vertices a triangle) of a primitive; empty for an unknown name.
std::vector<MeshVertex> buildPrimitive(const std::string& name);

}  // namespace app
