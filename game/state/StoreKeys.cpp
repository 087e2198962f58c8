/*
 * Builds the numbered store keys and adds to stored counts within the int range.
 */
#include "game/state/StoreKeys.h"

#include <algorithm>
#include <limits>

namespace game {

std::string busStatusKey(int busIndex) { return "Bus" + std::to_string(busIndex) + "Status"; }

int addToCount(int count, int amount) {
  // The wider type holds the true sum for the clamp: 2147483647 plus 10 stays 2147483647.
  const long long sum = static_cast<long long>(count) + amount;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string rewardKey(int rewardNumber) { return "click" + std::to_string(rewardNumber) + "rewrd"; }

}  // namespace game
