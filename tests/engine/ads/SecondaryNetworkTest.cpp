/*
 * Covers the secondary network's interstitial, whose show() answers at once whether it showed
 * anything while its events wait for a later frame(). A showing is reported as impression, closed
 * and activity destroyed, in that order. Calling release() ends all further callbacks, including
 * those already due.
 */
#include "AdServicesFixture.h"

#include "engine/ads/SecondaryInterstitial.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Records each event as text in the caller's vector, which is held by reference and must outlive
// the deliveries.
void listen(SecondaryInterstitial& ad, std::vector<std::string>& events) {
  ad.onLoaded = [&events] { events.push_back("loaded"); };
  ad.onFailedToLoad = [&events](const std::string& m) { events.push_back("failed: " + m); };
  ad.onImpressionLogged = [&events] { events.push_back("impression"); };
  ad.onClicked = [&events] { events.push_back("clicked"); };
  ad.onClosed = [&events] { events.push_back("closed"); };
  ad.onActivityDestroyed = [&events] { events.push_back("activity destroyed"); };
}

}  // namespace

TEST_F(AdServicesFixture, SecondaryShowAnswersWhetherItShowedAndReportsLater) {
  auto ad = ads.secondary().createInterstitial("placement");
  ad->registerOwner("SecondaryAds");
  EXPECT_EQ(ad->owner(), "SecondaryAds");
  std::vector<std::string> events;
  listen(*ad, events);
  EXPECT_FALSE(ad->show()) << "not loaded yet";
  ad->load();
  frame();
  EXPECT_THAT(events, ElementsAre("loaded"));
  EXPECT_TRUE(ad->show());
  EXPECT_FALSE(ad->show()) << "spent by the first show";
  EXPECT_THAT(events, ElementsAre("loaded"));
  frame();
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "closed", "activity destroyed"));
}

TEST_F(AdServicesFixture, ReleasingInTheClosedCallbackEndsTheCallbacks) {
  auto ad = ads.secondary().createInterstitial("placement");
  std::vector<std::string> events;
  listen(*ad, events);
  // This replaces the handler set by listen(), so it has to record "closed" itself.
  ad->onClosed = [&] {
    events.push_back("closed");
    // Releasing from within the ad's own callback drops the "activity destroyed" event that would
    // have come next in the same frame.
    ad->release();
  };
  ad->load();
  frame();
  ad->show();
  frame();
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "closed"));
  EXPECT_TRUE(ad->isReleased());
  ad->load();
  frame();
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "closed")) << "a released ad stays quiet";
}

TEST_F(AdServicesFixture, SecondaryReleasedBeforeTheAnswerHearsNothing) {
  auto ad = ads.secondary().createInterstitial("placement");
  std::vector<std::string> events;
  listen(*ad, events);
  ad->load();
  // The release falls between the request and its answer, so the pending load neither calls back
  // nor marks the ad as loaded.
  ad->release();
  frame();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdServicesFixture, SecondaryInteractiveShowWaitsForTheClose) {
  ads.setInteractive(true);
  auto ad = ads.secondary().createInterstitial("placement");
  std::vector<std::string> events;
  listen(*ad, events);
  ad->load();
  frame();
  ASSERT_TRUE(ad->show());
  ASSERT_TRUE(ads.current().has_value());
  EXPECT_EQ(ads.current()->kind, "SecondaryInterstitial");
  EXPECT_EQ(ads.current()->id, "placement");
  EXPECT_FALSE(ads.current()->rewarded);
  // While the window is open even the impression is held back; it arrives together with the close.
  frame();
  EXPECT_THAT(events, ElementsAre("loaded"));
  ads.closeCurrent(false);
  frame();
  EXPECT_THAT(events, ElementsAre("loaded", "impression", "closed", "activity destroyed"));
}
