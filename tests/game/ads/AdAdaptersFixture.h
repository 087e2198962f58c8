#pragma once
// A world holding the three ad adapters on one object "Ads", with scene-like test identifiers and
// every ad channel unfilled until a test says otherwise.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/ads/AdServices.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/scene/Registry.h"
#include "engine/store/MemoryStore.h"
#include "game/ads/AdsCalling.h"
#include "game/ads/PrimaryAdsAdapter.h"
#include "game/ads/SecondaryInterstitialAds.h"
#include "game/register.h"

/// The world and its adapters; usable on its own for table cases that need a fresh world each.
struct AdAdaptersWorld {
  engine::Registry reg;
  engine::MemoryStore store;
  engine::HeadlessOutsideWorld outside;
  std::unique_ptr<engine::World> world;
  engine::GameObject* adsObject = nullptr;
  game::AdsCalling* calling = nullptr;
  game::SecondaryInterstitialAds* secondary = nullptr;
  game::PrimaryAdsAdapter* primary = nullptr;

  AdAdaptersWorld() {
    game::registerGameTypes(reg);
    reg.restoreStatics();
    world = std::make_unique<engine::World>(reg, store, outside, engine::WorldConfig{});
    ads().setFill(engine::AdFill::Never);
  }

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
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world->step(engine::Time::kFixedStep);
  }

  /// Number of log lines equal to `text`.
  long logged(const std::string& text) const {
    const auto& lines = world->log().lines();
    return std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; });
  }
  /// Number of ad-history lines equal to `text` (e.g. "InterstitialAd(interstitial-unit) shown").
  long history(const std::string& text) const {
    auto lines = world->ads().history();
    return std::count(lines.begin(), lines.end(), text);
  }
};

class AdAdaptersFixture : public ::testing::Test, public AdAdaptersWorld {};
