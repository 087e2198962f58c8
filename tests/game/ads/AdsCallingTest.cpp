// Interstitial requests: the stored count picks the network, the secondary network hands its
// requests on to the primary one when it has nothing loaded, and the count always advances.

#include "tests/game/ads/AdAdaptersFixture.h"

#include "game/state/StoreKeys.h"

namespace {

const std::string kPrimaryShown = "InterstitialAd(interstitial-unit) shown";
const std::string kSecondaryShown = "SecondaryInterstitial(secondary-placement) shown";
const std::string kPrimaryLoad = "InterstitialAd(interstitial-unit) load requested";
const std::string kToPrimary = "Calling the primary network for an interstitial";
const std::string kToSecondary = "Calling the secondary network for an interstitial";

class AdsCallingTest : public AdAdaptersFixture {};

TEST(AdsCallingTable, StoredCountPicksTheNetworkAndAdvances) {
  struct Case {
    int count;
    bool secondary;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE("SwitchAds " + std::to_string(c.count));
    AdAdaptersWorld f;
    f.store.setInt(game::kSwitchAds, c.count);
    f.ads().setFill(engine::AdFill::Always);
    f.createAdapters();
    f.frame();

    f.calling->ShowInterstialAd();

    EXPECT_EQ(f.logged(c.secondary ? kToSecondary : kToPrimary), 1);
    EXPECT_EQ(f.logged(c.secondary ? kToPrimary : kToSecondary), 0);
    EXPECT_EQ(f.history(kSecondaryShown), c.secondary ? 1 : 0);
    EXPECT_EQ(f.history(kPrimaryShown), c.secondary ? 0 : 1);
    EXPECT_EQ(f.store.findInt(game::kSwitchAds), c.count + 1);
  }
}

TEST_F(AdsCallingTest, FreshStoreAlternatesAndSecondaryFallsBackOnceItsAdIsUsed) {
  ads().setFill(engine::AdFill::Always);
  createAdapters();
  frame();

  calling->ShowInterstialAd();  // 0: primary
  EXPECT_EQ(store.findInt(game::kSwitchAds), 1);
  EXPECT_EQ(history(kPrimaryShown), 1);
  frame();

  calling->ShowInterstialAd();  // 1: secondary, its only ad
  EXPECT_EQ(history(kSecondaryShown), 1);
  frame();
  EXPECT_EQ(logged("Interstitial ad did close."), 1);

  calling->ShowInterstialAd();  // 2: primary, whose ad was used: no ad, a new load
  EXPECT_EQ(logged("Interstitial is not ready yet"), 1);
  EXPECT_EQ(history(kPrimaryShown), 1);
  frame();

  calling->ShowInterstialAd();  // 3: secondary has none, so primary shows within the same call
  EXPECT_EQ(logged(kToSecondary), 2);
  EXPECT_EQ(history(kSecondaryShown), 1);
  EXPECT_EQ(history(kPrimaryShown), 2);
  EXPECT_EQ(store.findInt(game::kSwitchAds), 4);
}

TEST(AdsCallingTable, NothingLoadedShowsNothingStartsAPrimaryLoadAndStillCounts) {
  for (int count : {0, 1}) {
    SCOPED_TRACE("SwitchAds " + std::to_string(count));
    AdAdaptersWorld f;
    f.store.setInt(game::kSwitchAds, count);
    f.createAdapters();
    f.frame();  // every load fails
    const long loadsBefore = f.history(kPrimaryLoad);

    f.calling->ShowInterstialAd();

    EXPECT_EQ(f.logged("Interstitial is not ready yet"), 1);
    EXPECT_EQ(f.history(kPrimaryLoad), loadsBefore + 1);
    EXPECT_EQ(f.history(kPrimaryShown) + f.history(kSecondaryShown), 0);
    EXPECT_EQ(f.store.findInt(game::kSwitchAds), count + 1);
    EXPECT_FALSE(f.ads().covering());
  }
}

}  // namespace
