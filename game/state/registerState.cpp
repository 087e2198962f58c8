// The state of the game that lives outside any one script.
//
// Progress store: every key and its default is named in game/state/StoreKeys.h; scripts read and
// write the store afresh through those names.
//
// Shared run flags: each is a class-level field of the script that owns it (`static inline`, e.g.
// CarClass::isTap, checkPosScript::CurrentScore), registered by that class's reflect function with
// staticField. The registry remembers every one's process-start value, so
// engine::Registry::restoreStatics() puts them all back as a relaunch would; tests call it in
// SetUp and the scenario runner for `restart-process`. There is no other reset of these flags.
// Nothing here is a script, so there is nothing to register.

#include "game/register.h"

namespace game {

void registerStateTypes(engine::Registry& registry) { (void)registry; }

}  // namespace game
