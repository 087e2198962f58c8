#pragma once
// The five events the primary network's banner and interstitial both report.

#include <functional>
#include <string>

namespace engine {

/// Event handlers of a banner or interstitial; each is called at a delivery, never inside a call.
struct PrimaryAdEvents {
  std::function<void()> onAdLoaded;
  /// Argument: why the load failed (e.g. "No fill").
  std::function<void(const std::string&)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  /// The player left the game through the ad (never happens in the simulation).
  std::function<void()> onAdLeavingApplication;
};

}  // namespace engine
