#include "app/render/SceneRenderer.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render/PrimitiveMeshes.h"

namespace app {

namespace {

constexpr int kMaxLamps = 8;

// The open mesh, drawn from both sides and sorted as ground layers.
std::size_t planeMesh() {
  static const std::size_t index = static_cast<std::size_t>(primitiveIndex("plane"));
  return index;
}
constexpr int kShadowMapSize = 1024;  // texels a side; finer costs a software renderer dearly for little gain

// The lighting that is the same across a face — ambient light from the sky, the sun on the face,
// and where the face sits in the sun's shadow map (the sun's projection is orthographic, so the
// map position is linear in the world position and interpolates exactly) — is worked out per
// vertex. A pixel then does one filtered shadow lookup, the lamps that reach its instance, and
// fog.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iFlags;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vAmbient;
out vec3 vSun;
out vec3 vShadow;
flat out int vLit;
flat out int vLampCount;
flat out int vLamps;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // Inverse-transpose of a rotation-and-scale matrix: divide by the squared axis scales.
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
  vNormal = n;
  vWorld = world.xyz;
  vColor = iColor;
  vLit = iFlags.x < 0.5 ? 1 : 0;
  vLampCount = int(iFlags.y + 0.5);
  vLamps = int(iFlags.z + 0.5);
  vAmbient = uAmbient * (0.8 + 0.2 * n.y);  // a little more light from above than from below
  vSun = uSunColor * max(dot(n, uToSun), 0.0);
  // Looked up a little off the surface, so a face does not shadow itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

// The lighting is written for a software rasteriser as much as for a GPU: llvmpipe runs both
// sides of an `if` for every block of pixels, but skips a loop that no pixel of the block
// enters. So the optional work (the shadow lookup, the lamps, fog) sits in loops whose count is
// zero where it is not needed — off in the scene, beyond the shadow distance, facing away from
// the sun, or (lamps) out of reach of the instance, which carries the list of lamps near it.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vShadow;
flat in int vLit;
flat in int vLampCount;
flat in int vLamps;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uShadows;
uniform float uShadowDistance;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec4 uLampPosition[8];
uniform vec3 uLampColor[8];
out vec4 fragColor;

float sunVisibility(float viewDistance) {
  vec3 p = vShadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four lookups half a texel around the point, each filtered by the map over its four nearest
  // texels, soften a shadow's edge over three texels. All four, everywhere: two of them alone
  // cannot tell that an edge passes the other diagonal's corners, and where they are trusted the
  // edge shows teeth.
  vec2 t = vec2(0.5 * uShadowTexel);
  float lit = 0.25 * (texture(uShadowMap, vec3(p.xy - t, p.z)) +
                      texture(uShadowMap, vec3(p.xy + t, p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z)));
  // Shadows fade out over the last tenth of the shadow distance instead of ending at a line.
  float fade = clamp((viewDistance - 0.9 * uShadowDistance) / (0.1 * uShadowDistance), 0.0, 1.0);
  return mix(lit, 1.0, fade);
}

void main() {
  vec3 d = vWorld - uCamera;
  float viewDistance = length(d);
  vec3 color = vColor.rgb;
  vec3 sun = vSun;
  int shadowed = vLit != 0 && uShadows != 0 && sun != vec3(0.0) && viewDistance < uShadowDistance ? 1 : 0;
  for (int k = 0; k < shadowed; ++k) sun *= sunVisibility(viewDistance);
  vec3 light = vAmbient + sun;
  int lamps = vLit != 0 ? vLampCount : 0;
  for (int k = 0; k < lamps; ++k) {
    vec3 n = normalize(vNormal);
    int i = (vLamps >> (3 * k)) & 7;
    vec3 toLamp = uLampPosition[i].xyz - vWorld;
    float dl = length(toLamp);
    float range = uLampPosition[i].w;
    float falloff = clamp(1.0 - dl / range, 0.0, 1.0);
    light += uLampColor[i] * falloff * falloff * (0.35 + 0.65 * max(dot(n, toLamp / max(dl, 1e-4)), 0.0));
  }
  if (vLit != 0) color *= light;
  for (int k = 0; k < uFog; ++k) color = mix(uFogColor, color, exp(-uFogDensity * viewDistance));
  fragColor = vec4(color, vColor.a);
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The overdraw view: every shaded fragment adds the same amount, so a pixel's colour counts how
// often it was shaded — a dark red for once, through orange and yellow, to white at eight times.
const char* kOverdrawFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.25, 0.125, 0.0625, 1.0); }
)";

// Whether a lamp at `lamp` reaching `range` lights any of the instance's box (the unit cube under
// `model`): the distance from the lamp to the box, measured along the box's own axes.
bool lampReaches(const glm::mat4& model, const glm::vec3& lamp, float range) {
  const glm::vec3 offset = lamp - glm::vec3(model[3]);
  float outside = 0.0f;
  for (int a = 0; a < 3; ++a) {
    const glm::vec3 axis(model[a]);
    const float length = glm::length(axis);
    if (length < 1e-6f) continue;
    const float along = std::abs(glm::dot(offset, axis)) / length - 0.5f * length;
    if (along > 0.0f) outside += along * along;
  }
  return outside < range * range;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : shadows_(kShadowMapSize),
      lit_("lit mesh", kLitVertex, kLitFragment),
      depth_("shadow depth", kDepthVertex, kDepthFragment),
      overdrawProgram_("overdraw", kLitVertex, kOverdrawFragment) {}

std::size_t SceneRenderer::lastInstancesDrawn() const {
  std::size_t n = 0;
  for (const Visible& v : visible_) n += v.instances.size();
  return n;
}

void SceneRenderer::cull(const FrameContents& frame, const Frustum& inView, const Frustum* inSun) {
  const CameraView& cam = frame.camera;
  // Each instance in view carries the lamps that reach it (count, then 3 bits an index), so a
  // pixel works through those alone.
  const auto nearLamps = [&](MeshInstance& inst) {
    int count = 0, list = 0;
    for (std::size_t l = 0; l < lamps_.size(); ++l)
      if (lampReaches(inst.model, lamps_[l].position, std::max(lamps_[l].range, 0.1f))) list |= static_cast<int>(l) << (3 * count++);
    inst.flags.y = static_cast<float>(count);
    inst.flags.z = static_cast<float>(list);
  };
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    const MeshBucket& bucket = frame.meshes[i];
    Visible& v = visible_[i];
    v.instances.clear();
    auto keep = [&](std::size_t from, std::size_t to, const Frustum& volume, bool lit) {
      for (std::size_t k = from; k < to; ++k) {
        const MeshInstance& inst = bucket.instances[k];
        // The primitives fit the unit cube: half its edge along each (scaled) axis bounds them.
        const float radius = 0.5f * (glm::length(glm::vec3(inst.model[0])) + glm::length(glm::vec3(inst.model[1])) +
                                     glm::length(glm::vec3(inst.model[2])));
        if (!volume.sees(glm::vec3(inst.model[3]), radius)) continue;
        v.instances.push_back(inst);
        if (lit) nearLamps(v.instances.back());
      }
    };
    if (inSun) keep(0, bucket.casters, *inSun, false);
    v.casters = v.instances.size();
    keep(0, bucket.opaque, inView, true);
    v.opaqueEnd = v.instances.size();
    keep(bucket.opaque, bucket.instances.size(), inView, true);
    // Near things first, so the depth test spares the shading of what they hide; flat ground
    // pieces lie in layers (road on street on ground): the top layer first.
    const auto opaqueBegin = v.instances.begin() + static_cast<std::ptrdiff_t>(v.casters);
    const auto opaqueEnd = v.instances.begin() + static_cast<std::ptrdiff_t>(v.opaqueEnd);
    if (i == planeMesh())
      std::sort(opaqueBegin, opaqueEnd, [](const MeshInstance& a, const MeshInstance& b) { return a.model[3].y > b.model[3].y; });
    else
      std::sort(opaqueBegin, opaqueEnd, [&](const MeshInstance& a, const MeshInstance& b) {
        return glm::dot(glm::vec3(a.model[3]) - cam.position, cam.forward) <
               glm::dot(glm::vec3(b.model[3]) - cam.position, cam.forward);
      });
    meshes_.upload(i, v.instances);
  }
}

void SceneRenderer::draw(const FrameContents& frame, const engine::RenderSettings& settings, const DrawTarget& target,
                         double time) {
  drawCalls_ = 0;
  const float aspect = static_cast<float>(target.width) / static_cast<float>(std::max(target.height, 1));
  const CameraView& cam = frame.camera;
  const glm::mat4 view = glm::lookAtLH(cam.position, cam.position + cam.forward, cam.up);
  const glm::mat4 projection =
      glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), aspect, std::max(cam.nearPlane, 0.01f),
                            std::max(cam.farPlane, cam.nearPlane + 0.1f));
  const glm::mat4 viewProjection = projection * view;

  // Only what the sun's map or the camera can see goes to the GPU: per primitive, the shadow
  // casters in the sun's box, then the opaque and the see-through instances in the view.
  const bool shadows = frame.sun.present && settings.shadowDistance > 0.0f;
  SunView sun;
  if (shadows) sun = SunView::fit(cam, aspect, frame.sun.direction, settings.shadowDistance, shadows_.size());
  const Frustum inView = Frustum::of(viewProjection), inSun = Frustum::of(sun.viewProjection);

  // The lamps that light something in view, the nearest to what the camera looks at first.
  lamps_.clear();
  for (const PointLight& lamp : frame.lamps)
    if (inView.sees(lamp.position, std::max(lamp.range, 0.1f))) lamps_.push_back(lamp);
  const glm::vec3 focus = cam.position + cam.forward * 15.0f;
  if (lamps_.size() > kMaxLamps) {
    std::partial_sort(lamps_.begin(), lamps_.begin() + kMaxLamps, lamps_.end(), [&](const PointLight& a, const PointLight& b) {
      return glm::distance(a.position, focus) - a.range < glm::distance(b.position, focus) - b.range;
    });
    lamps_.resize(kMaxLamps);
  }
  cull(frame, inView, shadows ? &inSun : nullptr);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes wind counter-clockwise in a right-handed frame; the left-handed view shows
  // those faces clockwise.
  glFrontFace(GL_CW);

  // ---- the sun's shadow pass ----
  glm::mat4 shadowMatrix(0.0f);
  if (shadows) {
    shadows_.beginPass();
    glDisable(GL_CULL_FACE);  // open meshes (planes) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    depth_.set("uViewProjection", sun.viewProjection);
    for (std::size_t i = 0; i < kPrimitiveCount; ++i)
      if (visible_[i].casters > 0) {
        meshes_.draw(i, 0, visible_[i].casters);
        ++drawCalls_;
      }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix = bias * sun.viewProjection;
  }

  // ---- the view ----
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(target.x, target.y, target.width, target.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(target.x, target.y, target.width, target.height);
  if (overdraw_)
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  else
    glClearColor(settings.skyColor.r, settings.skyColor.g, settings.skyColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  fragments_.begin(static_cast<std::int64_t>(target.width) * target.height);
  if (overdraw_) {
    drawOverdraw(viewProjection);
    return;
  }

  lit_.use();
  lit_.set("uViewProjection", viewProjection);
  lit_.set("uShadowMatrix", shadowMatrix);
  lit_.set("uToSun", -glm::normalize(frame.sun.direction));
  lit_.set("uSunColor", frame.sun.present ? frame.sun.color : glm::vec3(0.0f));
  lit_.set("uAmbient", settings.ambientColor);
  lit_.set("uCamera", cam.position);
  lit_.set("uFog", settings.fog ? 1 : 0);
  lit_.set("uFogColor", settings.fogColor);
  lit_.set("uFogDensity", settings.fogDensity);
  lit_.set("uShadows", shadows ? 1 : 0);
  lit_.set("uShadowDistance", std::max(settings.shadowDistance, 1.0f));
  lit_.set("uShadowTexel", 1.0f / static_cast<float>(shadows_.size()));
  lit_.set("uNormalOffset", shadows ? 1.5f * sun.texelSize : 0.0f);
  shadows_.bindTexture(0);
  lit_.set("uShadowMap", 0);

  for (std::size_t i = 0; i < lamps_.size(); ++i) {
    std::string index = std::to_string(i);  // appended, not "[" + ..., which g++ 12 -O3 warns on wrongly
    index.insert(index.begin(), '[');
    index.push_back(']');
    lit_.set(("uLampPosition" + index).c_str(), glm::vec4(lamps_[i].position, std::max(lamps_[i].range, 0.1f)));
    lit_.set(("uLampColor" + index).c_str(), lamps_[i].color);
  }

  for (std::size_t i = 0; i < kPrimitiveCount; ++i)
    if (visible_[i].opaqueEnd > visible_[i].casters) {
      // Open meshes (planes) are seen from both sides.
      if (i == planeMesh()) glDisable(GL_CULL_FACE);
      meshes_.draw(i, visible_[i].casters, visible_[i].opaqueEnd - visible_[i].casters);
      if (i == planeMesh()) glEnable(GL_CULL_FACE);
      ++drawCalls_;
    }

  const glm::mat4 viewToWorld = glm::inverse(view);
  EffectView effectView{viewProjection, glm::vec3(viewToWorld[0]), glm::vec3(viewToWorld[1]), cam.position,
                        settings.fog, settings.fogColor, settings.fogDensity};
  drawCalls_ += effects_.drawTrails(frame.trails, effectView);

  // See-through meshes after the opaque world, blended, not hiding what lies behind them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  lit_.use();
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    const Visible& v = visible_[i];
    if (v.instances.size() > v.opaqueEnd) {
      meshes_.draw(i, v.opaqueEnd, v.instances.size() - v.opaqueEnd);
      ++drawCalls_;
    }
  }
  drawCalls_ += effects_.drawParticles(frame.particles, effectView, time);
  fragments_.end();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::drawOverdraw(const glm::mat4& viewProjection) {
  // The meshes as the view draws them (depth-tested, opaque ones writing depth), each fragment
  // adding to its pixel; the effects are left out.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  overdrawProgram_.use();
  overdrawProgram_.set("uViewProjection", viewProjection);
  for (std::size_t i = 0; i < kPrimitiveCount; ++i)
    if (visible_[i].opaqueEnd > visible_[i].casters) {
      if (i == planeMesh()) glDisable(GL_CULL_FACE);
      meshes_.draw(i, visible_[i].casters, visible_[i].opaqueEnd - visible_[i].casters);
      if (i == planeMesh()) glEnable(GL_CULL_FACE);
      ++drawCalls_;
    }
  glDepthMask(GL_FALSE);
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    const Visible& v = visible_[i];
    if (v.instances.size() > v.opaqueEnd) {
      meshes_.draw(i, v.opaqueEnd, v.instances.size() - v.opaqueEnd);
      ++drawCalls_;
    }
  }
  fragments_.end();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace app
