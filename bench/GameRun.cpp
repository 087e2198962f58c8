#include "bench/GameRun.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Value.h"
#include "game/frontend/MainMenuScript.h"
#include "game/register.h"
#include "game/run/GamePlayHandler.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/EnemyScript.h"

namespace bench {

namespace {

// A copy of `source` and everything below it as a new child of `parent`, built with the public
// object API (the world's instantiate makes roots; the traffic lives inside its wave group).
// `adjust` sees each copied component before it is attached (before its onCreate).
engine::GameObject& copyBelow(engine::World& world, const engine::Registry& registry,
                              const engine::GameObject& source, engine::GameObject& parent,
                              const std::function<void(engine::Component&)>& adjust) {
  engine::GameObject& copy = world.createObject(source.name(), &parent);
  copy.setTag(source.tag());
  copy.transform() = source.transform();
  copy.setActive(source.activeSelf());
  for (const auto& component : source.components()) {
    const engine::Component& original = *component;  // named: no call inside typeid's operand
    const engine::TypeInfo* info = registry.find(std::type_index(typeid(original)));
    if (!info) throw std::logic_error("cannot copy a " + component->typeName());
    std::unique_ptr<engine::Component> part = info->clone(*component);
    adjust(*part);
    copy.addComponent(std::move(part));
  }
  for (const engine::GameObject* child : source.children()) copyBelow(world, registry, *child, copy, adjust);
  return copy;
}

}  // namespace

std::filesystem::path contentDir() {
  // As the game does: CROSSTOWN_CONTENT names another content folder (a fixed copy for figures).
  if (const char* env = std::getenv("CROSSTOWN_CONTENT"); env && *env) return env;
  return CROSSTOWN_CONTENT_DIR;
}

GameRun::GameRun(int trafficFactor, bool recorder) {
  game::registerGameTypes(registry_);
  registry_.restoreStatics();  // a fresh process's class-level flags for every run
  world_ = std::make_unique<engine::World>(registry_, store_, outside_,
                                           engine::WorldConfig{contentDir(), std::filesystem::temp_directory_path(), 1});
  world_->loadScene(1);
  if (recorder) recorder_.attach(*world_);
  stepSeconds(15.0f);  // wave fill-in and the start-up autoplay, back to the main menu
  auto menu = world_->findObjectOfType<game::MainMenuScript>();
  if (!menu) throw std::runtime_error("the game scene has no main menu");
  world_->callMethod(*menu, "PlayButtonClicked", engine::Value{});
  step();
  world_->findObjectOfType<game::CarClass>()->onTapClick();
  stepSeconds(3.0f);  // the first leg: the bus arrives at its waypoint and waits for the next tap
  if (trafficFactor > 1) multiplyTraffic(trafficFactor);
  stepSeconds(1.0f);
  if (!runInProgress()) throw std::runtime_error("the benchmark's run ended before it was measured");
}

void GameRun::stepSeconds(float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * engine::Time::kStepsPerSecond + 0.5f); ++i) step();
}

void GameRun::multiplyTraffic(int factor) {
  // Every vehicle now on the road gets factor - 1 copies in its own wave group, each starting
  // further along the lane.
  std::vector<engine::PathFollower*> moving;
  for (const auto& path : world_->findObjectsOfType<engine::PathFollower>())
    if (path->gameObject().getComponent<game::EnemyScript>() && path->gameObject().parent()) moving.push_back(path.get());
  for (engine::PathFollower* original : moving) {
    const float length = original->length();
    for (int k = 1; k < factor; ++k) {
      const float offset = original->distance() + length * static_cast<float>(k) / static_cast<float>(factor);
      copyBelow(*world_, registry_, original->gameObject(), *original->gameObject().parent(),
                [&](engine::Component& c) {
                  if (auto* path = dynamic_cast<engine::PathFollower*>(&c)) path->startOffset = offset;
                });
    }
  }
}

std::size_t GameRun::liveVehicles() const { return world_->findObjectsOfType<engine::PathFollower>().size(); }

std::size_t GameRun::liveColliders() const {
  std::size_t n = 0;
  for (const engine::Collider* c : world_->allOfType<engine::Collider>())
    if (c->enabled && c->gameObject().activeInHierarchy()) ++n;
  return n;
}

bool GameRun::runInProgress() const {
  auto handler = world_->findObjectOfType<game::GamePlayHandler>();
  auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
  return handler && !shown(handler->failDialouge) && !shown(handler->ReviveDialouge) &&
         !shown(handler->CompleteDialouge);
}

}  // namespace bench
