#pragma once
// A full-screen interstitial of the secondary ad network: loaded once, shown once, then released.
// Created by SecondaryNetwork::createInterstitial.

#include "engine/ads/SimulatedAd.h"

#include <functional>
#include <string>

namespace engine {

/// An interstitial of the secondary network; held by std::shared_ptr. Callbacks come at the
/// World's input phase, never inside a call; after release() none come.
class SecondaryInterstitial : public SimulatedAd {
public:
  /// Use SecondaryNetwork::createInterstitial.
  SecondaryInterstitial(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation,
                        std::string placementId);

  std::function<void()> onLoaded;
  /// Argument: the error text (e.g. "No fill").
  std::function<void(const std::string&)> onFailedToLoad;
  std::function<void()> onImpressionLogged;
  /// The player clicked the ad (never happens in the simulation).
  std::function<void()> onClicked;
  std::function<void()> onClosed;
  /// The ad's screen went away; after a normal close it follows onClosed (unless released).
  std::function<void()> onActivityDestroyed;

  /// Records the name of the scene object that owns the ad.
  void registerOwner(const std::string& ownerName);
  /// The name given to registerOwner (empty before).
  const std::string& owner() const { return owner_; }
  /// Loads the ad; answered at the next delivery.
  void load();
  /// Shows the loaded ad full-screen and answers true (it is no longer loaded); the impression,
  /// closed and activity-destroyed callbacks follow when it closes. Not loaded: false, nothing else.
  bool show();
  /// Frees the ad; nothing more is delivered for it and later calls are ignored.
  void release();
  /// True once released.
  bool isReleased() const { return state() == State::Destroyed; }

  /// Countdown of the on-screen interstitial, in seconds.
  static constexpr double countdownSeconds = 3.0;

private:
  AdSimulation::Delivery loadedEvent() override;
  AdSimulation::Delivery failedToLoadEvent(const std::string& message) override;
  void queueShowEvents(bool watchedToEnd) override;

  std::string owner_;
};

}  // namespace engine
