/*
 * Checks the ad request builder: what a built request carries, what it reports when nothing was
 * set, and which birthdays it accepts. Each test chains setters on a Builder and reads the result
 * back through the request's accessors.
 */
#include "engine/ads/AdRequest.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>

using namespace engine;
using ::testing::ElementsAre;

// Repeats are deliberate: "device-1" goes in twice but is listed once, in first-added order, and
// the second "color_bg" value replaces the first.
TEST(AdRequestTest, BuilderCarriesEveryPart) {
  const AdRequest request = AdRequest::Builder()
                                .addTestDevice("device-1")
                                .addTestDevice("device-2")
                                .addTestDevice("device-1")
                                .addKeyword("game")
                                .setGender(Gender::Male)
                                .setBirthday(1985, 1, 1)
                                .tagForChildDirectedTreatment(true)
                                .addExtra("color_bg", "000000")
                                .addExtra("color_bg", "9B30FF")
                                .build();
  EXPECT_THAT(request.testDevices(), ElementsAre("device-1", "device-2"));
  EXPECT_THAT(request.keywords(), ElementsAre("game"));
  EXPECT_EQ(request.gender(), Gender::Male);
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(request.birthday(), (AdRequest::Date{1985, 1, 1}));
  EXPECT_EQ(request.childDirected(), true);
  ASSERT_EQ(request.extras().size(), 1u);
  EXPECT_EQ(request.extras().at("color_bg"), "9B30FF");
}

TEST(AdRequestTest, EmptyRequestLeavesTargetingUnset) {
  const AdRequest request = AdRequest::Builder().build();
  EXPECT_TRUE(request.keywords().empty());
  EXPECT_EQ(request.gender(), Gender::Unknown);
  EXPECT_FALSE(request.birthday().has_value());
  EXPECT_FALSE(request.childDirected().has_value());
}

TEST(AdRequestTest, BirthdayMustBeACalendarDate) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it; 1900 is not, being divisible by 100 but not by
  // 400. Year 0 and negative years are refused too.
  for (const Case c : {Case{1985, 1, 1, true}, Case{2000, 2, 29, true}, Case{1900, 2, 29, false},
                       Case{1985, 4, 31, false}, Case{1985, 13, 1, false}, Case{1985, 0, 1, false},
                       Case{1985, 1, 0, false}, Case{0, 1, 1, false}, Case{1985, -1, 1, false}}) {
    AdRequest::Builder builder;
    if (c.valid) {
      EXPECT_NO_THROW(builder.setBirthday(c.year, c.month, c.day))
          << c.year << "-" << c.month << "-" << c.day;
    } else {
      EXPECT_THROW(builder.setBirthday(c.year, c.month, c.day), std::invalid_argument)
          << c.year << "-" << c.month << "-" << c.day;
      // A refused date must leave the builder usable, with its birthday still unset.
      EXPECT_FALSE(builder.build().birthday().has_value());
    }
  }
}
