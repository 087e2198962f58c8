#pragma once
// The secondary ad network as the game sees its SDK: it creates interstitials (and tracks them, so
// scenario fill settings reach them).

#include <memory>
#include <string>

namespace engine {

class AdSimulation;
class SecondaryInterstitial;

/// The secondary network; owned by AdServices.
class SecondaryNetwork {
public:
  explicit SecondaryNetwork(std::shared_ptr<AdSimulation> simulation);

  /// A new interstitial for the placement, not loaded yet; the caller holds it.
  std::shared_ptr<SecondaryInterstitial> createInterstitial(const std::string& placementId);

private:
  std::shared_ptr<AdSimulation> simulation_;
};

}  // namespace engine
