#pragma once
// The secondary ad network's interstitial: one ad loaded when the adapter is created and shown on
// the first request that finds it loaded; every other request goes on to the primary network.

#include <memory>
#include <string>

#include "engine/ads/SecondaryInterstitial.h"
#include "game/GameScript.h"

namespace game {

class SecondaryInterstitialAds : public Behaviour {
 public:
  std::string PlacementId;  ///< the secondary network's placement identifier

  SecondaryInterstitialAds() = default;
  /// A copy takes the settings only; it loads an ad of its own when created.
  SecondaryInterstitialAds(const SecondaryInterstitialAds& other);

  void onCreate() override;
  void onDestroy() override;

  /// Creates the ad for PlacementId, wires its callbacks and asks the network to load it.
  void LoadInterstitial();
  /// Shows the loaded ad; without one, hands the request to the primary network.
  void ShowInterstitial();

  static void reflect(Reflect<SecondaryInterstitialAds>& r);

 private:
  /// Released after the ad closes, but kept (never cleared).
  std::shared_ptr<SecondaryInterstitial> interstitialAd;
  /// True from the loaded callback until the ad is shown.
  bool isLoaded = false;
  /// True once the shown ad has been closed.
  bool didClose = false;
};

}  // namespace game
