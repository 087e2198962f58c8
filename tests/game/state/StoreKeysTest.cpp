// The keys of the two key families are spelled in decimal without leading zeros or signs.

#include <gtest/gtest.h>

#include "game/state/StoreKeys.h"

namespace {

TEST(StoreKeysTest, FamilyKeysCarryThePlainDecimalNumber) {
  struct Case {
    int n;
    const char* bus;
    const char* reward;
  };
  for (Case c : {Case{0, "Bus0Status", "click0rewrd"}, Case{1, "Bus1Status", "click1rewrd"},
                 Case{7, "Bus7Status", "click7rewrd"}, Case{10, "Bus10Status", "click10rewrd"},
                 Case{13, "Bus13Status", "click13rewrd"}}) {
    EXPECT_EQ(game::busStatusKey(c.n), c.bus);
    EXPECT_EQ(game::rewardKey(c.n), c.reward);
  }
}

}  // namespace
