/*
 * Generates the primitive solids as plain triangle lists, three vertices to a triangle, each with
 * a position and a normal. The shapes are centred on the origin and fit a cube of side 1, so an
 * instance's scale is its size. Shape functions hand corners to Builder in whatever order is
 * handy, and Builder settles the winding. Flat faces take the normal of their triangle, while
 * curved surfaces bring their own normals.
 */
#include "app/render/PrimitiveMeshes.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects triangles, turning each so that it winds counter-clockwise around its outward side.
class Builder {
 public:
  // A flat triangle facing away from `inside` (a point inside the solid).
  void flat(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
    // The corners must not lie on one line, because a zero cross product can't be normalised.
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // A normal pointing back towards the inside point means the winding is reversed. The box's top
    // and bottom faces both start with normal (0, 1, 0); at the bottom the product is -0.5, so two
    // corners are swapped and the normal becomes (0, -1, 0).
    if (glm::dot(n, a - inside) < 0.0f) {
      std::swap(b, c);
      n = -n;
    }
    out.push_back({a, n});
    out.push_back({b, n});
    out.push_back({c, n});
  }
  // Splits along the diagonal from a to c, so the corners must be given in order around the edge.
  void flatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside) {
    flat(a, b, c, inside);
    flat(a, c, d, inside);
  }
  // A triangle with its own vertex normals (smooth surfaces), wound to face along them.
  void smooth(MeshVertex a, MeshVertex b, MeshVertex c) {
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // Only the sign matters, so neither the cross product nor the sum of the normals needs scaling
    // to length 1.
    if (glm::dot(n, a.normal + b.normal + c.normal) < 0.0f) std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
  }
  std::vector<MeshVertex> out;
};

std::vector<MeshVertex> box() {
  Builder b;
  const glm::vec3 o(0.0f);
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-0.5f, 0.5f}) {
      // The other two axes follow in a cycle, so one set of corners serves all six faces: for axis
      // 2 they are 0 and 1.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      glm::vec3 p[4];
      const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
      for (int i = 0; i < 4; ++i) {
        p[i][axis] = side;
        p[i][u] = corners[i][0];
        p[i][v] = corners[i][1];
      }
      b.flatQuad(p[0], p[1], p[2], p[3], o);
    }
  return b.out;
}

std::vector<MeshVertex> plane() {
  const glm::vec3 up(0, 1, 0);
  Builder b;
  // The inside point lies below, which turns this single sheet to face up. It has no underside.
  b.flatQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, -up);
  return b.out;
}

std::vector<MeshVertex> cylinder() {
  constexpr int kSegments = 24;
  Builder b;
  auto ring = [](int i, float y) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    return glm::vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a));
  };
  // Each segment adds two wall triangles with radial normals and one triangle to each cap. Rim
  // points are emitted with both a wall and a cap normal, which keeps the rim sharp.
  for (int i = 0; i < kSegments; ++i) {
    const glm::vec3 a0 = ring(i, -0.5f), a1 = ring(i + 1, -0.5f), b0 = ring(i, 0.5f), b1 = ring(i + 1, 0.5f);
    const glm::vec3 n0 = glm::normalize(glm::vec3(a0.x, 0, a0.z)), n1 = glm::normalize(glm::vec3(a1.x, 0, a1.z));
    b.smooth({a0, n0}, {a1, n1}, {b1, n1});
    b.smooth({a0, n0}, {b1, n1}, {b0, n0});
    b.flat({0, 0.5f, 0}, b0, b1, {0, 0, 0});
    b.flat({0, -0.5f, 0}, a0, a1, {0, 0, 0});
  }
  return b.out;
}

std::vector<MeshVertex> sphere() {
  constexpr int kStacks = 12, kSlices = 20;
  Builder b;
  // Stack 0 is the top pole, 6 the equator and 12 the bottom pole. On a sphere around the origin
  // the normal is the direction of the point itself.
  auto at = [](int stack, int slice) {
    const float t = kPi * static_cast<float>(stack) / kStacks;
    const float p = 2.0f * kPi * static_cast<float>(slice) / kSlices;
    const glm::vec3 n(std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p));
    return MeshVertex{0.5f * n, n};
  };
  for (int s = 0; s < kStacks; ++s)
    for (int l = 0; l < kSlices; ++l) {
      const MeshVertex a = at(s, l), c = at(s + 1, l), d = at(s + 1, l + 1), e = at(s, l + 1);
      // At a pole two corners of the patch fall together, so the triangle with no area is left out
      // there. That leaves 440 triangles instead of 480.
      if (s != 0) b.smooth(a, c, e);
      if (s != kStacks - 1) b.smooth(c, d, e);
    }
  return b.out;
}

std::vector<MeshVertex> wedge() {
  Builder b;
  // The origin lies exactly on the slope, where the test in flat() would give zero and decide
  // nothing, so a point below the slope is used.
  const glm::vec3 inside(0.0f, -0.25f, 0.15f);
  const float h = 0.5f, l = -0.5f;
  // Base, the tall front face, the slope and the two side triangles.
  b.flatQuad({l, l, l}, {h, l, l}, {h, l, h}, {l, l, h}, inside);
  b.flatQuad({l, l, h}, {h, l, h}, {h, h, h}, {l, h, h}, inside);
  b.flatQuad({l, l, l}, {h, l, l}, {h, h, h}, {l, h, h}, inside);
  b.flat({l, l, l}, {l, l, h}, {l, h, h}, inside);
  b.flat({h, l, l}, {h, l, h}, {h, h, h}, inside);
  return b.out;
}

std::vector<MeshVertex> diamond() {
  constexpr int kFacets = 8;
  Builder b;
  const glm::vec3 inside(0.0f, 0.1f, 0.0f);
  const glm::vec3 point(0.0f, -0.5f, 0.0f), tableCenter(0.0f, 0.5f, 0.0f);
  // `turn` is a fraction of a facet: 0.5 shifts a corner by 22.5 degrees, half of the 45 degree
  // step.
  auto around = [](int i, float radius, float y, float turn) {
    const float a = 2.0f * kPi * (static_cast<float>(i) + turn) / kFacets;
    return glm::vec3(radius * std::cos(a), y, radius * std::sin(a));
  };
  for (int i = 0; i < kFacets; ++i) {
    const glm::vec3 g0 = around(i, 0.5f, 0.15f, 0), g1 = around(i + 1, 0.5f, 0.15f, 0);
    // The table corners sit halfway between the girdle corners: for i = 0, tm is at -22.5 degrees,
    // g0 at 0 and t0 at 22.5. The two kinds of crown triangle therefore interlock and close the
    // ring.
    const glm::vec3 t0 = around(i, 0.28f, 0.5f, 0.5f), tm = around(i - 1, 0.28f, 0.5f, 0.5f);
    b.flat(g0, g1, point, inside);      // pavilion
    b.flat(g0, g1, t0, inside);         // crown, girdle side
    b.flat(tm, t0, g0, inside);         // crown, table side
    b.flat(tableCenter, tm, t0, inside);  // table
  }
  return b.out;
}

}  // namespace

// The order gives each primitive its index, which MeshLibrary uses for its mesh array. A name
// added here also needs a branch in buildPrimitive(), or its mesh is empty.
const std::vector<std::string>& primitiveNames() {
  static const std::vector<std::string> kNames = {"box", "cylinder", "sphere", "plane", "wedge", "diamond"};
  return kNames;
}

// Gives -1 for an unknown name, so check the result before using it as an index.
int primitiveIndex(const std::string& name) {
  const auto& names = primitiveNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<MeshVertex> buildPrimitive(const std::string& name) {
  if (name == "box") return box();
  if (name == "cylinder") return cylinder();
  if (name == "sphere") return sphere();
  if (name == "plane") return plane();
  if (name == "wedge") return wedge();
  if (name == "diamond") return diamond();
  return {};
}

}  // namespace app
