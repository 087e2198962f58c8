#pragma once
// The world every fuzz target builds into: the game's real registry, a memory store, the headless
// outside world, and throw-away content and data folders. Made once per fuzzing process, since
// each input only needs a fresh scene, not a fresh world.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/register.h"

namespace fuzz {

struct FuzzWorld {
  engine::Registry registry;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  std::filesystem::path dataDir;
  engine::World world;

  /// `contentDir` holds the scenes the target loads (the game's real content, or a fresh folder).
  explicit FuzzWorld(const std::filesystem::path& contentDir)
      : dataDir((game::registerGameTypes(registry), freshDataDir())),
        world(registry, store, outside, engine::WorldConfig{contentDir, dataDir, 1}) {
    outside.setLog(&world.log());
  }
  ~FuzzWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

 private:
  static std::filesystem::path freshDataDir() {
    auto dir = std::filesystem::temp_directory_path() / ("crosstown-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }
};

}  // namespace fuzz
