/*
 * Searches one constant table row by row, from a name to its clip and from a clip to its length
 * and continuous flag.
 */
#include "engine/media/SoundClips.h"

#include <array>
#include <utility>

namespace engine {

namespace {

using Clip = SoundClips::Clip;

// Name, sound, seconds of one pass, continuous.
struct Entry {
  const char* name;
  SoundClips::Definition definition;
};

// The size must match the number of rows: a spare entry would have a null name, which clipFor()
// cannot compare. The Blip row stays last because of() falls back on it.
constexpr std::array<Entry, 11> kClips = {{
    {"click", {Clip::Click, 0.06, false}},
    {"engine_idle", {Clip::EngineIdle, 2.0, true}},
    {"engine_move", {Clip::EngineMove, 2.0, true}},
    {"skid", {Clip::Skid, 0.5, false}},
    {"crash", {Clip::Crash, 1.2, false}},
    {"diamond", {Clip::Diamond, 0.5, false}},
    {"cheer", {Clip::Cheer, 1.3, false}},
    {"fail", {Clip::Fail, 1.5, false}},
    {"traffic", {Clip::Traffic, 8.0, true}},
    {"music", {Clip::Music, 16.0 * SoundClips::kMusicBeat, true}},
    {"", {Clip::Blip, 0.14, false}},  // any other name
}};

}  // namespace

SoundClips::Clip SoundClips::clipFor(const std::string& name) {
  // The match is exact, case included, so "Click" gives Blip.
  for (const Entry& e : kClips)
    if (name == e.name) return e.definition.clip;
  return Clip::Blip;
}

const SoundClips::Definition& SoundClips::of(Clip clip) {
  for (const Entry& e : kClips)
    if (e.definition.clip == clip) return e.definition;
  return kClips.back().definition;
}

}  // namespace engine
