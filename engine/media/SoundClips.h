#pragma once
// SoundClips: the game's sounds by clip name — which sound a name stands for, how long one pass of
// it lasts and whether it runs on seamlessly when looped. The app's synthesiser renders these
// sounds; the engine reads the lengths to end a one-shot source when its sound has played out, so
// a headless run and the window agree on what is still playing.

#include <string>

namespace engine {

/// The table of the game's sounds. Names the game does not know stand for a short blip.
class SoundClips {
 public:
  enum class Clip { Click, EngineIdle, EngineMove, Skid, Crash, Diamond, Cheer, Fail, Traffic, Music, Blip };

  struct Definition {
    Clip clip;
    double seconds;   ///< length of one pass, in seconds of sound
    bool continuous;  ///< looped, it runs on without a seam (engine hum, road, music)
  };

  /// Beat of the background music in seconds; the loop is four bars of four beats.
  static constexpr double kMusicBeat = 0.6;

  /// The sound a clip name stands for (Blip for names the game does not know).
  static Clip clipFor(const std::string& name);
  /// The definition of a sound.
  static const Definition& of(Clip clip);
  /// The definition of the sound a clip name stands for.
  static const Definition& of(const std::string& name) { return of(clipFor(name)); }
};

}  // namespace engine
