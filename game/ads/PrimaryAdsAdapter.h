#pragma once
// The primary ad network: a banner at the bottom of the screen, interstitials, and the rewarded ad
// whose readiness the fail step asks for. Every event only writes its log line.

#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "game/GameScript.h"

namespace game {

class PrimaryAdsAdapter : public Behaviour {
 public:
  std::string BannerId;       ///< the banner's unit identifier
  std::string InterstialId;   ///< the interstitial's unit identifier
  std::string RewardedID;     ///< the rewarded ad's unit identifier
  std::string AppID;          ///< the application identifier the network is started with
  std::string TestDeviceId1;  ///< devices that receive test ads (every request carries both)
  std::string TestDeviceId2;

  PrimaryAdsAdapter() = default;
  /// A copy takes the settings only; it requests ads of its own when created.
  PrimaryAdsAdapter(const PrimaryAdsAdapter& other);

  /// Requests the banner and the interstitial (each only if none exists yet).
  void onCreate() override;
  /// Turns on the iOS pause option and starts the network with AppID.
  void onStart() override;

  /// Calls showInterstitial().
  void ShowInterstitial();
  /// Shows the loaded interstitial, or logs that it is not ready and starts a new load.
  void showInterstitial();
  /// A new rewarded ad for RewardedID (the previous one is dropped), wired and loading.
  void CreateAndLoadRewardedAd();
  /// Whether the current rewarded ad is loaded; answers at once, without side effects.
  bool IsRewardedVideoHasBeenLoaded() const;
  /// Calls ShowRewardedAd().
  void ShowRewardedVideo();
  /// Shows the loaded rewarded ad, or logs that it is not ready and starts a new one.
  void ShowRewardedAd();
  void showBanner();
  void hideBanner();
  /// Replaces the banner with a new standard-size one at the bottom of the screen, loading.
  void RequestBanner();
  /// Replaces the interstitial with a new one, loading.
  void RequestInterstitial();
  /// The targeting every load carries, built afresh each time.
  AdRequest CreateAdRequest() const;

  // ---- logging handlers of the network's events ------------------------------------------------
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const std::string& type, int amount);
  void HandleRewardedAdClosed();

  static void reflect(Reflect<PrimaryAdsAdapter>& r);

 private:
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewardedAd;
};

}  // namespace game
