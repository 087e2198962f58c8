#pragma once
// What one drawn frame shows, gathered from the scene by SceneWalker: mesh instances by
// primitive, the camera, the lights, trails, particle effects and the UI elements in draw order.
// Pointers into the scene are valid until the world steps again.

#include <array>
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class TrailRenderer;
class ParticleSystem;
class UIRect;
class Image;
class TextLabel;
class FilledImage;
class Button;
}  // namespace engine

namespace app {

constexpr std::size_t kPrimitiveCount = 6;

/// Per-instance data as the mesh shaders read it: 24 floats, read as instanced attributes.
struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 flags;  ///< x: emissive (0/1); y, z: the lamps reaching it (count, 3-bit indices; set by the renderer); w unused
};

/// The instances of one primitive in three runs: opaque shadow casters, other opaque ones, then
/// see-through ones (drawn last, blended, casting no shadow).
struct MeshBucket {
  std::vector<MeshInstance> instances;
  std::size_t casters = 0;  ///< instances [0, casters) cast shadows
  std::size_t opaque = 0;   ///< instances [0, opaque) are opaque
};

struct CameraView {
  bool present = false;
  glm::vec3 position{0.0f, 5.0f, -10.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearPlane = 0.3f, farPlane = 400.0f;
};

struct SunLight {
  bool present = false;
  glm::vec3 direction{0.3f, -1.0f, 0.4f};  ///< the way the light travels (world)
  glm::vec3 color{1.0f};                   ///< colour x intensity
};

struct PointLight {
  glm::vec3 position;
  glm::vec3 color;  ///< colour x intensity
  float range;
};

struct ParticleEffect {
  const engine::ParticleSystem* system;
  glm::vec3 position;
  unsigned seed;  ///< stable per effect, so its particles keep their paths from frame to frame
};

/// A UI element: an active object with a UIRect and what it carries, where its animators (its
/// own and its parents') put it this frame.
struct UiElement {
  const engine::GameObject* object;
  const engine::UIRect* rect;
  glm::vec2 center;  ///< reference pixels, animated
  glm::vec2 size;    ///< reference pixels, animated
  float scale;       ///< how much the animators enlarge it (text and corners follow)
  const engine::Image* image;
  const engine::TextLabel* label;
  const engine::FilledImage* fill;
  const engine::Button* button;
};

struct FrameContents {
  std::array<MeshBucket, kPrimitiveCount> meshes;
  CameraView camera;
  SunLight sun;
  std::vector<PointLight> lamps;
  std::vector<const engine::TrailRenderer*> trails;
  std::vector<ParticleEffect> particles;
  std::vector<UiElement> ui;  ///< scene pre-order: later ones are drawn on top

  void clear();
};

}  // namespace app
