#pragma once
// What the fuzz targets build their worlds on: the game's real registry (made once per fuzzing
// process) and, per world, a memory store and the headless outside world of its own, so that an
// input leaves nothing behind for the next one (nor allocations that look like a leak).

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/register.h"

namespace fuzz {

/// The registry and the folders, for the whole fuzzing process.
struct FuzzServices {
  engine::Registry registry;
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;

  /// `content` holds scenes.json and the scenes (the game's real content, or any folder).
  explicit FuzzServices(std::filesystem::path content)
      : contentDir(std::move(content)),
        dataDir(std::filesystem::temp_directory_path() / ("crosstown-fuzz-" + std::to_string(::getpid()))) {
    game::registerGameTypes(registry);
    std::filesystem::create_directories(dataDir);
  }
  ~FuzzServices() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
};

/// One world with its own store and outside world. One at a time: the newest world is current.
struct FuzzWorld {
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  engine::World world;

  explicit FuzzWorld(FuzzServices& services)
      : world(services.registry, store, outside, engine::WorldConfig{services.contentDir, services.dataDir, 1}) {
    outside.setLog(&world.log());
  }
};

}  // namespace fuzz
