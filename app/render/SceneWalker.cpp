/*
 * Walks the active objects depth first and sorts their components into the lists of a
 * FrameContents: mesh instances, camera, sun, lamps, trails, particles and UI elements. Each visit
 * receives its parent's world matrix and UI motion and hands its own on to the children. Meshes
 * that cast no shadow or are see-through wait in the walker's own lists until the walk ends, then
 * go behind the casters in their bucket. The result points into the world's objects and
 * components, so these must outlive its use.
 */
#include "app/render/SceneWalker.h"

#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render/PrimitiveMeshes.h"
#include "app/render/ReplayOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace app {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// The object's local matrix with its animator's motion on top.
glm::mat4 animatedLocal(const engine::GameObject& object, const engine::Animator* animator, double time) {
  glm::mat4 local = object.transform().localMatrix();
  if (!animator || !animator->enabled) return local;
  // The whole turns are dropped in double, before the narrowing to float, so the motion stays
  // smooth at large times. At time 100.25 and speed 1 the phase is a quarter turn, where a pulse
  // of amount 0.1 scales by 1.1.
  const float phase = static_cast<float>(std::fmod(time * animator->speed, 1.0)) * kTwoPi;
  if (animator->motion == "pulse") {
    const float s = 1.0f + animator->amount * std::sin(phase);
    return glm::scale(local, glm::vec3(s));
  }
  if (animator->motion == "bob") {
    // Multiplied from the left, so the object moves along its parent's Y axis; from the right, its
    // own rotation and scale would bend and stretch the bob.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, animator->amount * std::sin(phase), 0.0f)) * local;
  }
  if (animator->motion == "spin") return glm::rotate(local, phase, glm::vec3(0.0f, 1.0f, 0.0f));
  return local;
}

}  // namespace

// Also resets the `present` marks of the camera and the sun; without that, visit() would keep last
// frame's, as it takes the first it finds.
void FrameContents::clear() {
  for (auto& m : meshes) {
    m.instances.clear();
    m.casters = 0;
    m.opaque = 0;
  }
  camera = {};
  sun = {};
  lamps.clear();
  trails.clear();
  particles.clear();
  ui.clear();
}

void SceneWalker::walk(const engine::World& world, double time, FrameContents& out, const ReplayOverlay* replay) {
  out.clear();
  time_ = time;
  // An empty overlay counts as no replay, so it does not hold back the particles in visit().
  replay_ = replay && !replay->empty() ? replay : nullptr;
  for (auto& n : nonCasters_) n.clear();
  for (auto& n : seeThrough_) n.clear();
  for (const engine::GameObject* root : world.roots())
    if (root->activeSelf()) visit(*root, glm::mat4(1.0f), UiMotion{}, out);
  // Casters first in every bucket, so the shadow pass draws a prefix of the same buffer.
  for (std::size_t i = 0; i < kPrimitiveCount; ++i) {
    MeshBucket& b = out.meshes[i];
    // Each count has to be taken before the next group is appended. Three casters, two non-casters
    // and one see-through mesh give casters = 3, opaque = 5 and six instances.
    b.casters = b.instances.size();
    b.instances.insert(b.instances.end(), nonCasters_[i].begin(), nonCasters_[i].end());
    b.opaque = b.instances.size();
    b.instances.insert(b.instances.end(), seeThrough_[i].begin(), seeThrough_[i].end());
  }
}

void SceneWalker::visit(const engine::GameObject& object, const glm::mat4& parent, const UiMotion& uiParent,
                        FrameContents& out) {
  const engine::Animator* animator = nullptr;
  const engine::UIRect* rect = nullptr;
  UiElement ui{&object, nullptr, {}, {}, 1.0f, nullptr, nullptr, nullptr, nullptr};
  // A first pass, because the second needs the world matrix and so the animator, wherever it
  // stands among the components. The types must match exactly; a derived class is passed over. Of
  // several images, labels, fills or buttons the first counts, of several animators or rects the
  // last.
  for (const auto& owned : object.components()) {
    const engine::Component* c = owned.get();
    const std::type_info& type = typeid(*c);
    if (type == typeid(engine::Animator)) animator = static_cast<const engine::Animator*>(c);
    else if (type == typeid(engine::UIRect)) rect = static_cast<const engine::UIRect*>(c);
    else if (type == typeid(engine::Image) && !ui.image) ui.image = static_cast<const engine::Image*>(c);
    else if (type == typeid(engine::TextLabel) && !ui.label) ui.label = static_cast<const engine::TextLabel*>(c);
    else if (type == typeid(engine::FilledImage) && !ui.fill) ui.fill = static_cast<const engine::FilledImage*>(c);
    else if (type == typeid(engine::Button) && !ui.button) ui.button = static_cast<const engine::Button*>(c);
  }
  glm::mat4 world = parent * animatedLocal(object, animator, time_);
  if (replay_)
    if (const ReplayOverlay::Pose* pose = replay_->poseOf(object.id().serial)) {
      // The recorded place and turn, the object's own size kept.
      const glm::vec3 size(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2])));
      // Children receive this matrix as their parent, so those without a pose of their own follow
      // the recorded one.
      world = glm::scale(glm::translate(glm::mat4(1.0f), pose->position) * glm::mat4_cast(pose->rotation), size);
    }

  for (const auto& owned : object.components()) {
    const engine::Component* c = owned.get();
    const std::type_info& type = typeid(*c);
    if (type == typeid(engine::MeshRenderer)) {
      const auto& r = static_cast<const engine::MeshRenderer&>(*c);
      if (!r.enabled || r.color.a <= 0.0f) continue;
      const int i = primitiveIndex(r.mesh);
      if (i < 0) continue;
      // The first flag makes the lit shader skip lighting; the renderer's culling fills in the
      // next two with the lamps in reach.
      MeshInstance inst{world, r.color, glm::vec4(r.emissive ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f)};
      // Tested before castShadows, so a see-through mesh casts no shadow whatever that says.
      if (r.color.a < 0.999f)
        seeThrough_[i].push_back(inst);
      else if (r.castShadows)
        out.meshes[static_cast<std::size_t>(i)].instances.push_back(inst);
      else
        nonCasters_[i].push_back(inst);
    } else if (type == typeid(engine::Camera)) {
      const auto& cam = static_cast<const engine::Camera&>(*c);
      // The first enabled camera in walk order wins.
      if (out.camera.present || !cam.enabled) continue;
      out.camera.present = true;
      out.camera.position = glm::vec3(world[3]);
      out.camera.forward = glm::normalize(glm::vec3(world[2]));
      out.camera.up = glm::normalize(glm::vec3(world[1]));
      out.camera.fieldOfView = cam.fieldOfView;
      out.camera.nearPlane = cam.nearPlane;
      out.camera.farPlane = cam.farPlane;
    } else if (type == typeid(engine::Light)) {
      const auto& light = static_cast<const engine::Light&>(*c);
      if (!light.enabled || light.intensity <= 0.0f) continue;
      if (light.kind == "point") {
        out.lamps.push_back({glm::vec3(world[3]), light.color * light.intensity, light.range});
      } else if (!out.sun.present) {
        out.sun.present = true;
        out.sun.direction = glm::normalize(glm::vec3(world[2]));
        out.sun.color = light.color * light.intensity;
      }
    } else if (type == typeid(engine::TrailRenderer)) {
      const auto& trail = static_cast<const engine::TrailRenderer&>(*c);
      if (trail.points.size() >= 2) out.trails.push_back(&trail);
    } else if (type == typeid(engine::ParticleSystem)) {
      const auto& ps = static_cast<const engine::ParticleSystem&>(*c);
      // During a replay, particles show only while it holds the moment of contact.
      if (replay_ && !replay_->atContact()) continue;
      if (ps.isPlaying())
        out.particles.push_back({&ps, glm::vec3(world[3]), static_cast<unsigned>(ps.serial() * 2654435761u)});
    }
  }
  UiMotion uiMotion = uiParent;
  if (rect) {
    // On a UI element an animator works in the layout: a pulse grows it about its centre, a bob
    // lifts it by `amount` of its height; its children move with it.
    if (animator && animator->enabled) {
      const float wave = std::sin(static_cast<float>(std::fmod(time_ * animator->speed, 1.0)) * kTwoPi);
      UiMotion own;
      if (animator->motion == "pulse") {
        own.scale = 1.0f + animator->amount * wave;
        // Keeps the centre in place: at 200 with scale 1.1 the offset is -20, and 200 * 1.1 - 20
        // is 200 again.
        own.offset = rect->center * (1.0f - own.scale);
      } else if (animator->motion == "bob") {
        own.offset = glm::vec2(0.0f, -animator->amount * wave * rect->size.y);
      }
      // The element's own motion applies first, then the parent's, so the own offset grows with
      // the parent's scale.
      uiMotion = UiMotion{own.scale * uiParent.scale, own.offset * uiParent.scale + uiParent.offset};
    }
    ui.rect = rect;
    ui.center = uiMotion.apply(rect->center);
    ui.size = rect->size * uiMotion.scale;
    ui.scale = uiMotion.scale;
    // Added before the children are visited, so a parent precedes its descendants in the list.
    out.ui.push_back(ui);
  }
  for (const engine::GameObject* child : object.children())
    if (child->activeSelf()) visit(*child, world, uiMotion, out);
}

}  // namespace app
