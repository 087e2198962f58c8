#pragma once
// A test world with the game's scripts: the TestWorld of the kit over the game's registry. Game
// level: engine tests use TestWorld instead.

#include <utility>

#include "engine/scene/Registry.h"
#include "game/register.h"
#include "tests/support/TestWorld.h"

namespace testkit {

/// The game's registry, built once per process and shared by every game test world.
inline engine::Registry& gameRegistry() {
  static engine::Registry registry;
  static const bool registered = (game::registerGameTypes(registry), true);
  (void)registered;
  return registry;
}

/// A headless world running the game's scripts.
class GameWorld : public TestWorld {
 public:
  explicit GameWorld(engine::WorldConfig config = {}, LaunchStep atLaunch = {})
      : TestWorld(gameRegistry(), std::move(config), std::move(atLaunch)) {}
};

}  // namespace testkit
