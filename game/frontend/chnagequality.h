#pragma once
// The sound switch: a pair of buttons that pause and resume all of the game's audio at once, and
// the choice kept across launches.

#include "game/GameScript.h"

namespace game {

class chnagequality : public Behaviour {
 public:
  Ref<GameObject> soundoffbtn;  ///< switches sound off; shown while sound is on
  Ref<GameObject> soundonbtn;   ///< switches sound on; shown while sound is off

  /// Applies the stored choice; a stored value other than on or off leaves the scene's state.
  void onStart() override;

  void soundoff();
  void soundon();

  static void reflect(Reflect<chnagequality>& r);

 private:
  /// Pauses or resumes the audio output and shows the button that undoes it.
  void apply(bool soundOn);
};

}  // namespace game
