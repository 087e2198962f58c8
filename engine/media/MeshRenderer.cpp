/*
 * Checks a mesh name against a fixed list; the match is exact, so "Box" is unknown.
 */
#include "engine/media/MeshRenderer.h"

#include <array>

namespace engine {

bool MeshRenderer::isKnownMesh(const std::string& name) {
  static constexpr std::array<const char*, 6> kMeshes = {"box", "cylinder", "sphere", "plane", "wedge", "diamond"};
  for (const char* m : kMeshes)
    if (name == m) return true;
  return false;
}

}  // namespace engine
