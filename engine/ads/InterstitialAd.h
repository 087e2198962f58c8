#pragma once
// A full-screen interstitial of the primary ad network: loaded once, shown once. Created by
// PrimaryNetwork::createInterstitial.

#include "engine/ads/AdRequest.h"
#include "engine/ads/PrimaryAdEvents.h"
#include "engine/ads/SimulatedAd.h"

#include <string>

namespace engine {

/// An interstitial ad; held by std::shared_ptr. Events come at the World's input phase, never inside a call.
class InterstitialAd : public SimulatedAd, public PrimaryAdEvents {
public:
  /// Use PrimaryNetwork::createInterstitial.
  InterstitialAd(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation, std::string unitId);

  /// Loads the ad; answered at the next delivery.
  void loadAd(const AdRequest& request);
  /// Shows the loaded ad full-screen (it is no longer loaded); opening and closed follow when it
  /// closes. Not loaded: nothing happens.
  void show();
  /// Destroys the ad; nothing more is delivered for it.
  void destroy();

  /// Countdown of the on-screen interstitial, in seconds.
  static constexpr double countdownSeconds = 3.0;

private:
  AdSimulation::Delivery loadedEvent() override;
  AdSimulation::Delivery failedToLoadEvent(const std::string& message) override;
  void queueShowEvents(bool watchedToEnd) override;
};

}  // namespace engine
