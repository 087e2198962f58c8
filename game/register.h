#pragma once
// Registers every script class of the game with the engine's registry.

#include "engine/scene/Registry.h"

namespace game {

/// Adds the game's script classes to `registry` (after the engine's own types).
void registerGameTypes(engine::Registry& registry);

// One per subsystem folder, each in game/<folder>/register<Folder>.cpp.
void registerStateTypes(engine::Registry& registry);
void registerFrontendTypes(engine::Registry& registry);
void registerGarageTypes(engine::Registry& registry);
void registerRunTypes(engine::Registry& registry);
void registerVehicleTypes(engine::Registry& registry);
void registerAdsTypes(engine::Registry& registry);
void registerAidsTypes(engine::Registry& registry);

}  // namespace game
