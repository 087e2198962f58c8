/*
 * Turns trails and particle effects into vertex data on the CPU at every call and streams it to
 * the GPU. drawTrails() builds one triangle list for all the ribbons and draws it in a single
 * call. drawParticles() has addParticles() sort each effect's discs into smoky_ and glowing_, then
 * uploads both as one instance buffer and draws it in two ranges, because smoke covers what is
 * behind it while fire and sparks add light. The vectors are members only to reuse their memory;
 * each call clears them first.
 */
#include "app/render/EffectRenderer.h"

#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/media/ParticleSystem.h"
#include "engine/media/TrailRenderer.h"

namespace app {

namespace {

const char* kTrailVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The exponential is the share of its own colour a trail keeps: with density 0.01 at distance 100
// it is about 0.37, the rest being fog.
const char* kTrailFragment = R"(
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 c = vColor.rgb;
  if (uFog != 0) c = mix(uFogColor, c, exp(-uFogDensity * length(vWorld - uCamera)));
  fragColor = vec4(c, vColor.a);
}
)";

// Spreads each quad along the camera's right and up vectors so it faces the viewer. Corners run
// from -1 to 1, hence the 0.5 that makes w a diameter.
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = iCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCenterSize.w * 0.5;
  vCorner = aCorner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Alpha is full out to 0.35 of the radius and reaches zero at the rim, so the quad's corners are
// discarded and a disc remains.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// A repeatable pseudo-random number in [0, 1) for particle `i` of an effect, draw `k`.
float hash01(unsigned seed, unsigned i, unsigned k) {
  std::uint32_t h = seed ^ (i * 0x9E3779B9u) ^ (k * 0x85EBCA6Bu);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits over 2^24 fit a float exactly, so the result can never round up to 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

EffectRenderer::EffectRenderer()
    : trailShader_("trail", kTrailVertex, kTrailFragment), particleShader_("particle", kParticleVertex, kParticleFragment) {
  glGenVertexArrays(1, &trailVao_);
  glBindVertexArray(trailVao_);
  glGenBuffers(1, &trailBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, trailBuffer_);
  gl::floatAttribute(0, 3, sizeof(TrailVertex), offsetof(TrailVertex, position));
  gl::floatAttribute(1, 4, sizeof(TrailVertex), offsetof(TrailVertex, color));

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // Two triangles with corners at -1 and 1, shared by every particle; the particle buffer bound
  // next supplies place, size and colour per instance.
  const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  gl::floatAttribute(0, 2, 2 * sizeof(float), 0);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  gl::floatAttribute(1, 4, sizeof(Particle), offsetof(Particle, centerSize), 1);
  gl::floatAttribute(2, 4, sizeof(Particle), offsetof(Particle, color), 1);
  glBindVertexArray(0);
}

EffectRenderer::~EffectRenderer() {
  glDeleteBuffers(1, &trailBuffer_);
  glDeleteBuffers(1, &quadBuffer_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteVertexArrays(1, &trailVao_);
  glDeleteVertexArrays(1, &particleVao_);
}

int EffectRenderer::drawTrails(const std::vector<const engine::TrailRenderer*>& trails, const EffectView& view) {
  trailVertices_.clear();
  for (const engine::TrailRenderer* trail : trails) {
    const auto& pts = trail->points;
    const std::size_t n = pts.size();
    // A flat ribbon on the ground just above the recorded points, as wide as the trail.
    auto edge = [&](std::size_t i, float side) {
      // The direction at a point runs from its previous to its next neighbour, clamped at both
      // ends. Adjoining segments therefore compute the same edge at the point they share and meet
      // without a gap.
      const glm::vec3 a = pts[i > 0 ? i - 1 : 0], b = pts[i + 1 < n ? i + 1 : n - 1];
      glm::vec3 along(b.x - a.x, 0.0f, b.z - a.z);
      const float len = glm::length(along);
      // Neighbours at the same spot on the ground give no direction; a fixed one avoids dividing
      // by zero.
      along = len > 1e-5f ? along / len : glm::vec3(0, 0, 1);
      const glm::vec3 across(along.z, 0.0f, -along.x);
      // Runs from 0 at the first point to 1 at the last: the middle one of five gets 0.5, and so
      // 0.575 of the trail's alpha.
      const float age = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
      glm::vec4 color = trail->color;
      color.a *= 0.15f + 0.85f * age;  // older marks fade
      return TrailVertex{pts[i] + across * (side * trail->width * 0.5f) + glm::vec3(0, 0.03f, 0), color};
    };
    // Written as i + 1 < n because n - 1 would wrap round for an empty trail; fewer than two
    // points add nothing.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const TrailVertex l0 = edge(i, -1), r0 = edge(i, 1), l1 = edge(i + 1, -1), r1 = edge(i + 1, 1);
      trailVertices_.insert(trailVertices_.end(), {l0, r0, r1, l0, r1, l1});
    }
  }
  if (trailVertices_.empty()) return 0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the ribbon slightly towards the camera in depth, so it does not flicker against the
  // ground it nearly touches.
  glPolygonOffset(-1.0f, -2.0f);
  trailShader_.use();
  trailShader_.set("uViewProjection", view.viewProjection);
  trailShader_.set("uCamera", view.cameraPosition);
  trailShader_.set("uFog", view.fog ? 1 : 0);
  trailShader_.set("uFogColor", view.fogColor);
  trailShader_.set("uFogDensity", view.fogDensity);
  glBindVertexArray(trailVao_);
  gl::streamTo(trailBuffer_, trailVertices_.data(), trailVertices_.size() * sizeof(TrailVertex));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailVertices_.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

void EffectRenderer::addParticles(const ParticleEffect& effect, double time) {
  const engine::ParticleSystem& ps = *effect.system;
  // The lower bound keeps the fmod and the divisions by a particle's life below from working with
  // zero.
  const float duration = std::max(ps.duration, 0.05f);
  float age = static_cast<float>(time - ps.startedAt());
  if (age < 0.0f) return;
  const glm::vec3 base = effect.position;
  const glm::vec3 tint(ps.color);
  const unsigned seed = effect.seed;

  if (ps.style == "fire" || ps.style == "smoke") {
    // A steady stream: every particle loops through its own life, offset from the others.
    const bool fire = ps.style == "fire";
    const unsigned count = fire ? 48 : 28;
    for (unsigned i = 0; i < count; ++i) {
      const float life = (fire ? 0.6f : 1.6f) + hash01(seed, i, 0) * (fire ? 0.5f : 1.2f);
      // The random phase spreads the particles over the cycle: with a life of 1 s, a phase of 0.25
      // and an age of 2 s, t is 0.25.
      const float t = std::fmod(age + hash01(seed, i, 1) * life, life) / life;  // 0..1 through its life
      // age - t * life is when the current round began. With a duration of 2 s and an age of 2.3
      // s, a particle 0.25 s into its round began at 2.05 and is dropped, while one 0.5 s in began
      // at 1.8 and lives on, so the stream thins out instead of vanishing.
      if (!ps.loop && age - t * life > duration) continue;  // once its time is up, the stream runs dry
      const float a = hash01(seed, i, 2) * kTwoPi, r = hash01(seed, i, 3) * (fire ? 0.35f : 0.25f);
      glm::vec3 p = base + glm::vec3(std::cos(a) * r * (1.0f - t), 0.0f, std::sin(a) * r * (1.0f - t));
      p.y += t * life * (fire ? 2.2f : 1.1f);
      if (!fire) p.x += t * t * 0.8f;  // smoke drifts with the wind
      Particle q;
      if (fire) {
        const glm::vec3 hot(1.0f, 0.92f, 0.45f), ember(0.55f, 0.08f, 0.02f);
        // Fire goes from hot to the effect's own colour over the first 40% of its life, then on to
        // ember.
        const glm::vec3 c = t < 0.4f ? glm::mix(hot, tint, t / 0.4f) : glm::mix(tint, ember, (t - 0.4f) / 0.6f);
        q = {glm::vec4(p, 0.75f * (1.0f - t) + 0.15f), glm::vec4(c, 0.9f * (1.0f - t))};
        glowing_.push_back(q);
      } else {
        q = {glm::vec4(p, 0.5f + 1.4f * t), glm::vec4(tint * 0.6f + glm::vec3(0.25f), 0.45f * (1.0f - t))};
        smoky_.push_back(q);
      }
    }
    return;
  }

  // A burst: sparks thrown out and up at the start, falling back under gravity as they fade.
  if (ps.loop) age = std::fmod(age, duration);
  if (age > duration) return;
  constexpr unsigned kCount = 64;
  for (unsigned i = 0; i < kCount; ++i) {
    // Lives span 0.55 to 1.0 of the duration, so no spark outlasts the burst or is cut off when it
    // loops.
    const float life = duration * (0.55f + 0.45f * hash01(seed, i, 0));
    if (age > life) continue;
    const float a = hash01(seed, i, 1) * kTwoPi;
    // Never below 0.2, so the vector normalized below cannot be zero; the steeper the throw, the
    // smaller its sideways part, from 0.88 down to 0.4.
    const float up = 0.2f + 0.8f * hash01(seed, i, 2);
    const float speed = 3.0f + 6.0f * hash01(seed, i, 3);
    const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a) * (1.0f - up * 0.6f), up, std::sin(a) * (1.0f - up * 0.6f)));
    glm::vec3 p = base + dir * speed * age;
    // Half of gravity's 9.8 times age squared, the closed form of a fall, so no state is kept
    // between frames.
    p.y -= 4.9f * age * age;
    const float t = age / life;
    const glm::vec3 c = glm::mix(glm::vec3(1.0f, 0.95f, 0.7f), tint, std::min(t * 2.0f, 1.0f));
    glowing_.push_back({glm::vec4(p, 0.45f * (1.0f - t) + 0.1f), glm::vec4(c, 1.0f - t * t)});
  }
}

int EffectRenderer::drawParticles(const std::vector<ParticleEffect>& effects, const EffectView& view, double time) {
  glowing_.clear();
  smoky_.clear();
  for (const ParticleEffect& e : effects) addParticles(e, time);
  if (glowing_.empty() && smoky_.empty()) return 0;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  particleShader_.use();
  particleShader_.set("uViewProjection", view.viewProjection);
  particleShader_.set("uRight", view.cameraRight);
  particleShader_.set("uUp", view.cameraUp);
  glBindVertexArray(particleVao_);
  // Both sets in one upload: smoke first, then what glows.
  const std::size_t smoke = smoky_.size();
  smoky_.insert(smoky_.end(), glowing_.begin(), glowing_.end());
  gl::streamTo(particleBuffer_, smoky_.data(), smoky_.size() * sizeof(Particle));
  int calls = 0;
  auto drawRange = [&](std::size_t first, std::size_t count) {
    if (count == 0) return;
    // Points the instance attributes at the first particle of the range, since the draw call
    // itself has no way to start at a later instance.
    gl::floatAttribute(1, 4, sizeof(Particle), first * sizeof(Particle) + offsetof(Particle, centerSize), 1);
    gl::floatAttribute(2, 4, sizeof(Particle), first * sizeof(Particle) + offsetof(Particle, color), 1);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    ++calls;
  };
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawRange(0, smoke);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // sparks and flames add light
  drawRange(smoke, smoky_.size() - smoke);
  glBindVertexArray(0);
  return calls;
}

}  // namespace app
