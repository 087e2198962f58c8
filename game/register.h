#pragma once
// Registers every script class of the game with the engine's registry.

#include "engine/scene/Registry.h"

namespace game {

/// Adds the game's script classes to `registry` (after the engine's own types).
void registerGameTypes(engine::Registry& registry);

// One per subsystem folder that holds scripts, each in game/<folder>/register<Folder>.cpp.
// game/state holds none: the store's keys are names (StoreKeys.h), and each shared run flag is a
// class-level field of the script that owns it (`static inline`, e.g. CarClass::isTap),
// registered by that class's reflect function with staticField. The registry remembers each
// flag's process-start value, so engine::Registry::restoreStatics() puts them all back as a
// relaunch would (tests, and the scenario runner's restart-process); nothing else resets them.
void registerFrontendTypes(engine::Registry& registry);
void registerGarageTypes(engine::Registry& registry);
void registerRunTypes(engine::Registry& registry);
void registerVehicleTypes(engine::Registry& registry);
void registerAdsTypes(engine::Registry& registry);
void registerAidsTypes(engine::Registry& registry);

}  // namespace game
