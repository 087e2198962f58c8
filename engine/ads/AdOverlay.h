#pragma once
// What the window draws while a full-screen ad covers the game.

#include <string>

namespace engine {

/// Description of the full-screen ad on screen (interactive mode only).
struct AdOverlay {
  /// The showing service's class: "RewardedVideo", "InterstitialAd", "RewardedAd" or "SecondaryInterstitial".
  std::string kind;
  /// The video placement, or the unit / placement id of the ad.
  std::string id;
  /// Seconds (unscaled) to count down before the ad counts as watched to the end.
  double countdownSeconds = 0.0;
  /// True when closing before the countdown ends loses a reward (rewarded ads, and videos shown
  /// with a result callback that pays).
  bool rewarded = false;
};

}  // namespace engine
