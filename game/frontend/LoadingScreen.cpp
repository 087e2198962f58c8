#include "game/frontend/LoadingScreen.h"

#include <cmath>

namespace game {

void LoadingScreen::reflect(Reflect<LoadingScreen>& r) {
  r.field("loadingScreenobj", &LoadingScreen::loadingScreenobj)
      .field("slider", &LoadingScreen::slider)
      .field("counter", &LoadingScreen::counter)
      .method("loadingscreen", &LoadingScreen::loadingscreen);
}

std::string LoadingScreen::percentText(float fill) {
  // nearbyint rounds in the current mode, which the game never changes from round-to-nearest-even.
  return std::to_string(static_cast<long>(std::nearbyint(fill * 100.0f))) + "%";
}

void LoadingScreen::loadingscreen() {
  loadingScreenobj->setActive(true);
  startRoutine(Loading(), "Loading");
}

Routine LoadingScreen::Loading() {
  async = world().loadSceneAsync(kGameScene);
  async->allowSceneActivation = false;
  while (!async->isDone()) {
    if (async->failed()) co_return;  // a bad scene file; the world has logged why
    slider->setFillAmount(async->progress());
    counter->text = percentText(slider->fillAmount());
    if (async->progress() == kHeldProgress) {
      slider->setFillAmount(1.0f);
      async->allowSceneActivation = true;
    }
    co_await nextFrame();
  }
}

}  // namespace game
