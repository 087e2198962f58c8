// The secondary network's adapter: one ad per creation, its callbacks' log lines, the hand-over to
// the primary network, and the release when the adapter goes away.

#include "tests/game/ads/AdAdaptersFixture.h"

namespace {

const std::string kSecondaryShown = "SecondaryInterstitial(secondary-placement) shown";
const std::string kPrimaryShown = "InterstitialAd(interstitial-unit) shown";

class SecondaryInterstitialAdsTest : public AdAdaptersFixture {};

TEST_F(SecondaryInterstitialAdsTest, LoadsOneAdForItsPlacementOwnedByItsObject) {
  ads().setSecondaryFill(true);
  createAdapters();
  EXPECT_EQ(history("SecondaryInterstitial(secondary-placement) owned by Ads"), 1);
  EXPECT_EQ(history("SecondaryInterstitial(secondary-placement) load requested"), 1);
  EXPECT_EQ(logged("Interstitial ad loaded."), 0);  // answered in the next frame
  frame();
  EXPECT_EQ(logged("Interstitial ad loaded."), 1);
}

TEST_F(SecondaryInterstitialAdsTest, ShowsItsAdOnceThenHandsEveryRequestToThePrimary) {
  ads().setFill(engine::AdFill::Always);
  createAdapters();
  frame();

  secondary->ShowInterstitial();
  EXPECT_EQ(history(kSecondaryShown), 1);
  EXPECT_EQ(history(kPrimaryShown), 0);
  frame();
  EXPECT_EQ(logged("Interstitial ad logged impression."), 1);
  EXPECT_EQ(logged("Interstitial ad did close."), 1);
  // A normal close: the activity lines are only for an ad that went away unclosed.
  EXPECT_EQ(logged("Interstitial activity destroyed without being closed first."), 0);
  EXPECT_EQ(logged("Game should resume."), 0);

  frame(10);  // the fill stays on, yet nothing loads a second secondary ad
  secondary->ShowInterstitial();
  EXPECT_EQ(history(kSecondaryShown), 1);
  EXPECT_EQ(history(kPrimaryShown), 1);
}

TEST_F(SecondaryInterstitialAdsTest, FailedLoadIsLoggedNotRetriedAndRequestsGoToThePrimary) {
  ads().setPrimaryInterstitialFill(true);
  createAdapters();
  frame();
  EXPECT_EQ(logged("Interstitial ad failed to load with error: No fill"), 1);

  secondary->ShowInterstitial();
  EXPECT_EQ(history(kPrimaryShown), 1);
  EXPECT_EQ(history("SecondaryInterstitial(secondary-placement) load requested"), 1);
}

TEST_F(SecondaryInterstitialAdsTest, DestroyingTheAdapterReleasesItsAd) {
  ads().setSecondaryFill(true);
  createAdapters();
  frame();
  world->destroy(adsObject);
  frame();
  EXPECT_EQ(logged("InterstitialAdTest was destroyed!"), 1);
  EXPECT_EQ(history("SecondaryInterstitial(secondary-placement) released"), 1);
}

TEST_F(SecondaryInterstitialAdsTest, ACopyLoadsAnAdOfItsOwn) {
  ads().setSecondaryFill(true);
  createAdapters();
  frame();
  engine::GameObject& copy = world->instantiate(*adsObject);
  frame();
  EXPECT_EQ(history("SecondaryInterstitial(secondary-placement) owned by Ads(Clone)"), 1);
  EXPECT_EQ(logged("Interstitial ad loaded."), 2);

  copy.getComponent<game::SecondaryInterstitialAds>()->ShowInterstitial();
  secondary->ShowInterstitial();
  EXPECT_EQ(history(kSecondaryShown), 2);
}

}  // namespace
