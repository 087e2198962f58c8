/*
 * Turns a crash record into a scene that can be watched. The constructor starts the player, takes
 * ground height, camera and colours from the last recorded frame, and makes one box per distinct
 * object id. After that each advance moves the player's clock and copies the recorded poses at
 * that time onto the boxes. An empty record creates no objects, so advancing it moves nothing.
 */
#include "app/ReplayStage.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"

namespace app {

ReplayStage::ReplayStage(engine::World& world, const engine::ReplayRecord& record) : world_(world), record_(record) {
  player_.start(record_);
  if (record_.empty()) return;
  const engine::RecordedFrame& last = record_.frames.back();
  const glm::vec3 bus = last.subject.position;
  // Without a contact object the view centres on the bus instead of the contact point.
  const glm::vec3 focus = record_.contactObject ? record_.contactPoint : bus;

  engine::GameObject& ground = world.createObject("Ground");
  // The ground lies just under the lower of the two heights: bus at 1.2 and contact at 0.8 put it
  // at 0.75.
  ground.transform().localPosition = {focus.x, std::min(bus.y, focus.y) - 0.05f, focus.z};
  ground.transform().localScale = {400.0f, 1.0f, 400.0f};
  ground.addComponent<engine::MeshRenderer>().mesh = "plane";
  ground.getComponent<engine::MeshRenderer>()->color = {0.32f, 0.34f, 0.33f, 1.0f};
  ground.getComponent<engine::MeshRenderer>()->castShadows = false;

  engine::GameObject& sun = world.createObject("Sun");
  sun.transform().localRotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0.3f, -1.0f, 0.45f)), glm::vec3(0, 1, 0));
  sun.addComponent<engine::Light>();

  // The camera stands behind the bus as it was at the contact and above it, looking at the place
  // where the boxes met, far enough back that the last seconds' approach is in view.
  glm::vec3 heading = last.subject.rotation * glm::vec3(0, 0, 1);
  // Only the level direction counts, so the camera's distance does not change with the bus's
  // pitch. A bus pointing straight up leaves almost no length to normalize, hence the fallback to
  // +z.
  heading.y = 0.0f;
  heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0, 0, 1);
  engine::GameObject& camera = world.createObject("Camera");
  const glm::vec3 eye = focus - heading * 30.0f + glm::vec3(0, 22.0f, 0);
  camera.transform().localPosition = eye;
  camera.transform().localRotation = glm::quatLookAtLH(glm::normalize(focus - eye), glm::vec3(0, 1, 0));
  camera.addComponent<engine::Camera>().fieldOfView = 55.0f;

  // One box per object that is ever recorded.
  std::vector<std::uint64_t> seen;
  for (const engine::RecordedFrame& f : record_.frames) {
    seen.push_back(f.subject.object);
    for (std::uint32_t k = 0; k < f.nearCount && k < engine::RecordedFrame::kMaxNear; ++k) seen.push_back(f.near[k].object);
  }
  // Sorting comes first because unique drops only neighbouring duplicates: 7, 3, 7 becomes 3, 7, 7
  // and then 3, 7.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  for (std::uint64_t object : seen) {
    engine::GameObject& box = world.createObject(record_.nameOf(object).empty() ? "Recorded" : record_.nameOf(object));
    auto& mesh = box.addComponent<engine::MeshRenderer>();
    mesh.mesh = "box";
    mesh.color = object == last.subject.object      ? glm::vec4(0.95f, 0.78f, 0.2f, 1.0f)
                 : object == record_.contactObject ? glm::vec4(0.75f, 0.3f, 0.28f, 1.0f)
                                                   : glm::vec4(0.55f, 0.6f, 0.68f, 1.0f);
    actors_.push_back({object, engine::Ref<engine::GameObject>(&box)});
  }
  // Poses the boxes now, so they are in place before the first advance.
  place();
}

void ReplayStage::advance(double realSeconds) {
  player_.advance(realSeconds);
  place();
}

void ReplayStage::place() {
  for (const Actor& a : actors_) {
    engine::GameObject* box = a.box.get();
    if (!box) continue;
    engine::RecordedBody b;
    const bool here = record_.poseAt(player_.time(), a.object, b);
    // An object out of the record at this moment (beyond the radius) is not on the stage.
    box->setActive(here);
    // A hidden box keeps its old transform; the body is read only when a pose was found.
    if (!here) continue;
    box->transform().localPosition = b.box.centre;
    box->transform().localRotation = glm::normalize(b.box.turn);
    // Half sizes are doubled to full ones, and the floor keeps a flat box from vanishing: half (1,
    // 0, 2) gives (2, 0.05, 4).
    box->transform().localScale = glm::max(2.0f * b.box.half, glm::vec3(0.05f));
  }
}

}  // namespace app
