#pragma once
// A banner of the primary ad network: loads, then sits at its place on the screen until hidden or
// destroyed. Created by PrimaryNetwork::createBanner.

#include "engine/ads/AdPosition.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"
#include "engine/ads/PrimaryAdEvents.h"
#include "engine/ads/SimulatedAd.h"

#include <string>

namespace engine {

/// A banner ad; held by std::shared_ptr. Events come at the World's input phase, never inside a call.
class BannerView : public SimulatedAd, public PrimaryAdEvents {
public:
  /// Use PrimaryNetwork::createBanner.
  BannerView(AdSimulation::Access, std::weak_ptr<AdSimulation> simulation, std::string unitId, AdSize size,
             AdPosition position);

  /// Loads (or reloads) the banner; answered at the next delivery.
  void loadAd(const AdRequest& request);
  /// Shows the banner once loaded (a new banner is shown by default).
  void show();
  void hide();
  /// Removes the banner for good; nothing more is delivered for it.
  void destroy();
  /// True while loaded, not hidden and not destroyed.
  bool isVisible() const;

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

private:
  AdSimulation::Delivery loadedEvent() override;
  AdSimulation::Delivery failedToLoadEvent(const std::string& message) override;

  AdSize size_;
  AdPosition position_;
  bool hidden_ = false;
};

}  // namespace engine
