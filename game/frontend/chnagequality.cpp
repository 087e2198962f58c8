/*
 * Keeps one stored sound choice, the audio output's paused state and the two buttons in step. The
 * start and both button handlers go through apply; the handlers store the choice first, so the
 * next start finds it.
 */
#include "game/frontend/chnagequality.h"

#include "game/state/StoreKeys.h"

namespace game {

void chnagequality::reflect(Reflect<chnagequality>& r) {
  r.field("soundoffbtn", &chnagequality::soundoffbtn)
      .field("soundonbtn", &chnagequality::soundonbtn)
      .method("soundoff", &chnagequality::soundoff)
      .method("soundon", &chnagequality::soundon);
}

void chnagequality::onStart() {
  // With nothing stored yet, kSoundDefault decides which branch runs, if either.
  const int sound = store().getInt(kSound, kSoundDefault);
  if (sound == kSoundOn)
    apply(true);
  else if (sound == kSoundOff)
    apply(false);
}

void chnagequality::soundoff() {
  store().setInt(kSound, kSoundOff);
  apply(false);
}

void chnagequality::soundon() {
  store().setInt(kSound, kSoundOn);
  apply(true);
}

void chnagequality::apply(bool soundOn) {
  // The global pause holds every sound where it is; nothing is stopped one by one.
  world().setAudioPaused(!soundOn);
  soundonbtn->setActive(!soundOn);
  soundoffbtn->setActive(soundOn);
}

}  // namespace game
