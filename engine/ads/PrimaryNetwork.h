#pragma once
// The primary ad network as the game sees its SDK: start-up, the iOS pause option, and the banner,
// interstitial and rewarded ads it creates (and tracks, so scenario fill settings reach them).

#include "engine/ads/AdPosition.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AdSimulation;
class BannerView;
class InterstitialAd;
class RewardedAd;

/// The primary network; owned by AdServices. Loads work before start() as well.
class PrimaryNetwork {
public:
  explicit PrimaryNetwork(std::shared_ptr<AdSimulation> simulation);

  /// Starts the network with the application id; an empty id is refused (not started).
  void start(const std::string& appId);
  bool isStarted() const { return started_; }
  /// The id of the last successful start.
  const std::string& appId() const { return appId_; }
  /// Whether the app pauses on iOS while a full-screen ad covers it (recorded only; default false).
  void setiOSAppPauseOnBackground(bool pause);
  bool iOSAppPauseOnBackground() const { return pauseOnBackground_; }

  /// A new banner for the unit, not loaded yet; the caller holds it.
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position);
  /// A new interstitial for the unit, not loaded yet; the caller holds it.
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
  /// A new rewarded ad for the unit, not loaded yet; the caller holds it.
  std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId);

  /// The request of the latest load on this network, if any.
  std::optional<AdRequest> lastRequest() const;
  /// The banners on screen now (loaded, not hidden, still held by the game), for the window to draw.
  std::vector<std::shared_ptr<const BannerView>> visibleBanners() const;

private:
  std::shared_ptr<AdSimulation> simulation_;
  bool started_ = false;
  std::string appId_;
  bool pauseOnBackground_ = false;
};

}  // namespace engine
