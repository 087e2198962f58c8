#include "game/state/StoreKeys.h"

namespace game {

std::string busStatusKey(int busIndex) { return "Bus" + std::to_string(busIndex) + "Status"; }

std::string rewardKey(int rewardNumber) { return "click" + std::to_string(rewardNumber) + "rewrd"; }

}  // namespace game
