#pragma once
// The outcome of a shown rewarded video, as the rewarded-video service reports it to the game.

#include <string_view>

namespace engine {

/// How a rewarded video ended; the numbers are the ones the game's result handlers compare against.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

/// "Failed", "Skipped" or "Finished" (history lines and test output).
inline std::string_view toString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "Unknown";
}

}  // namespace engine
