#include "game/aids/ScreenShotScript.h"

#include <climits>

#include "engine/input/Key.h"
#include "engine/platform/OutsideWorld.h"
#include "game/state/StoreKeys.h"

namespace game {

void ScreenShotScript::reflect(Reflect<ScreenShotScript>& r) { r.field("resolutionX", &ScreenShotScript::resolutionX); }

void ScreenShotScript::onStart() { imageName = store().getInt(kImageName, kImageNameDefault); }

void ScreenShotScript::onUpdate() {
  if (!input().keyDown(Key::F)) return;
  // A counter already at its end (an odd stored value) starts again rather than overflowing.
  imageName = imageName < INT_MAX ? imageName + 1 : 1;
  store().setInt(kImageName, imageName);
  log().info("meknvlkefnvldknv");
  // Without a window no capture can be made; the outside world says so in the error log.
  world().outside().captureScreen(world().config().dataDir / ("Image" + std::to_string(imageName) + ".png"),
                                  resolutionX);
}

}  // namespace game
