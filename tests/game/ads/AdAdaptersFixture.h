#pragma once
// A world holding the three ad adapters on one object "Ads", with scene-like test identifiers and
// every ad channel unfilled until a test says otherwise.

#include <gtest/gtest.h>

#include "engine/ads/AdServices.h"
#include "game/ads/AdsCalling.h"
#include "game/ads/PrimaryAdsAdapter.h"
#include "game/ads/SecondaryInterstitialAds.h"
#include "tests/support/GameWorld.h"

/// The world and its adapters; usable on its own for table cases that need a fresh world each.
struct AdAdaptersWorld : testkit::GameWorld {
  engine::GameObject* adsObject = nullptr;
  game::AdsCalling* calling = nullptr;
  game::SecondaryInterstitialAds* secondary = nullptr;
  game::PrimaryAdsAdapter* primary = nullptr;

  AdAdaptersWorld() : GameWorld(engine::WorldConfig{}, testkit::noAdFill) {}

  /// Creates the adapters' object with its settings; their creation steps run when it is shown.
  void createAdapters() {
    adsObject = &world->createObject("Ads");
    adsObject->setActive(false);
    calling = &adsObject->addComponent<game::AdsCalling>();
    secondary = &adsObject->addComponent<game::SecondaryInterstitialAds>();
    primary = &adsObject->addComponent<game::PrimaryAdsAdapter>();
    secondary->PlacementId = "secondary-placement";
    primary->BannerId = "banner-unit";
    primary->InterstialId = "interstitial-unit";
    primary->RewardedID = "rewarded-unit";
    primary->AppID = "app-id";
    primary->TestDeviceId1 = "device-one";
    primary->TestDeviceId2 = "device-two";
    adsObject->setActive(true);
  }

  engine::AdServices& ads() { return world->ads(); }
  void frame(int n = 1) { frames(n); }
};

class AdAdaptersFixture : public ::testing::Test, public AdAdaptersWorld {};
