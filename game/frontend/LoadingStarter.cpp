/*
 * Finds the scene's loading screen at start-up and sets it loading, so no button press is needed.
 */
#include "game/frontend/LoadingStarter.h"

namespace game {

// Listing the field lets a scene assign the reference; onStart searches for one only when it is
// empty.
void LoadingStarter::reflect(Reflect<LoadingStarter>& r) { r.field("loadingScreen", &LoadingStarter::loadingScreen); }

void LoadingStarter::onStart() {
  if (!loadingScreen) loadingScreen = world().findObjectOfType<LoadingScreen>();
  loadingScreen->loadingscreen();
}

}  // namespace game
