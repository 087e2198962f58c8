#pragma once
// The entry point for interstitial ads: sends each request to the primary or the secondary ad
// network in turn, by the request count kept in the progress store ("SwitchAds").

#include "game/GameScript.h"

namespace game {

class AdsCalling : public Behaviour {
 public:
  /// One interstitial request: an even count goes to the primary network, an odd count to the
  /// secondary one; the count advances whether or not an ad was shown.
  void ShowInterstialAd();

  static void reflect(Reflect<AdsCalling>& r);
};

}  // namespace game
