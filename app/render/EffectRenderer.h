#pragma once
// EffectRenderer: tyre trails (flat ribbons along the recorded points, fading towards the oldest)
// and particle effects (camera-facing soft discs: the crash burst, fire, smoke). Particles are
// not simulated step by step: each one's place follows from its effect's age, so a paused game
// shows them frozen and a replay shows the same picture.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/render/FrameContents.h"
#include "app/render/Gl.h"
#include "app/render/ShaderProgram.h"

namespace app {

/// The camera and fog as the effects need them.
struct EffectView {
  glm::mat4 viewProjection;
  glm::vec3 cameraRight, cameraUp, cameraPosition;
  bool fog;
  glm::vec3 fogColor;
  float fogDensity;
};

/// Needs a current GL context; not copyable.
class EffectRenderer {
 public:
  EffectRenderer();
  ~EffectRenderer();
  EffectRenderer(const EffectRenderer&) = delete;
  EffectRenderer& operator=(const EffectRenderer&) = delete;

  /// Draws the trails (depth-tested, not writing depth); returns the draw calls made.
  int drawTrails(const std::vector<const engine::TrailRenderer*>& trails, const EffectView& view);
  /// Draws the particles of every playing effect at scaled time `time`; returns the draw calls.
  int drawParticles(const std::vector<ParticleEffect>& effects, const EffectView& view, double time);

 private:
  struct TrailVertex {
    glm::vec3 position;
    glm::vec4 color;
  };
  struct Particle {
    glm::vec4 centerSize;  // xyz world, w diameter
    glm::vec4 color;
  };
  void addParticles(const ParticleEffect& effect, double time);

  ShaderProgram trailShader_;
  ShaderProgram particleShader_;
  GLuint trailVao_ = 0, trailBuffer_ = 0;
  GLuint particleVao_ = 0, quadBuffer_ = 0, particleBuffer_ = 0;
  std::vector<TrailVertex> trailVertices_;
  std::vector<Particle> glowing_, smoky_;
};

}  // namespace app
