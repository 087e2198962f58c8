#include "game/frontend/RealTimeScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "game/state/StoreKeys.h"

namespace game {

namespace {
/// Local-time ticks in a millisecond.
constexpr std::uint64_t kTicksPerMs = 10'000;
/// The bus reward grants one of these buses, the lowest-numbered one not owned yet.
constexpr int kFirstGrantedBus = 2;
constexpr int kLastGrantedBus = 10;

/// The reward number a collect button's name gives: "1" to "7" exactly.
int rewardNumberOf(const GameObject& button) {
  const std::string& name = button.name();
  for (int n = 1; n <= RealTimeScript::kRewardCount; ++n)
    if (name == std::to_string(n)) return n;
  throw std::invalid_argument("collect button \"" + name + "\" (" + button.path() +
                              ") is not named with its reward's number, 1 to 7");
}
}  // namespace

void RealTimeScript::reflect(Reflect<RealTimeScript>& r) {
  r.field("UserCash", &RealTimeScript::UserCash)
      .field("Music", &RealTimeScript::Music)
      .field("ClickSound", &RealTimeScript::ClickSound)
      .field("Collected", &RealTimeScript::Collected)
      .field("unlockedAllCars", &RealTimeScript::unlockedAllCars)
      .field("TimeInMintues", &RealTimeScript::TimeInMintues)
      .field("chestTimer", &RealTimeScript::chestTimer)
      .field("ChestDialouge", &RealTimeScript::ChestDialouge)
      .field("collectButton", &RealTimeScript::collectButton)
      .field("lockRewrd", &RealTimeScript::lockRewrd)
      .field("collected", &RealTimeScript::collected)
      .field("cashAnimatr", &RealTimeScript::cashAnimatr)
      .method("DailyRewrdClick", &RealTimeScript::DailyRewrdClick)
      .method("CrossClick", &RealTimeScript::CrossClick)
      .method("lastCollectClick", &RealTimeScript::lastCollectClick)
      .method("AddCash", &RealTimeScript::AddCash)
      .method("adCar", &RealTimeScript::adCar)
      .method("animatorOff", &RealTimeScript::animatorOff)
      .method("Ok", &RealTimeScript::Ok)
      .method("ChestClicked", &RealTimeScript::ChestClicked);
}

// ---- stored state ----------------------------------------------------------------------------

std::optional<std::uint64_t> RealTimeScript::parseTicks(const std::string& text) {
  std::uint64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, ticks);
  if (error != std::errc() || stop != end) return std::nullopt;
  return ticks;
}

int RealTimeScript::storedCount(const char* key, int fallback) {
  const int count = store().getInt(key, fallback);
  if (count >= 0 && count <= kRewardCount) return count;
  // Another count would never reach the end of the cycle (or would unlock a reward that does
  // not exist), leaving the chest dead for good; the next change of the count replaces it.
  log().error("RealTimeScript: stored \"" + std::string(key) + "\" is " + std::to_string(count) +
              ", not a count of 0 to 7; counted as 0");
  return 0;
}

void RealTimeScript::loadCounters() {
  collect = storedCount(kCollect, kCollectDefault);
  collectClick = storedCount(kCollectClick, kCollectClickDefault);
}

void RealTimeScript::restartPeriod() {
  lastChestOpen = world().clock().nowTicks();
  store().setString(kLastChestOpen, std::to_string(lastChestOpen));
}

// ---- enabling and countdown ------------------------------------------------------------------

void RealTimeScript::onEnable() {
  loadCounters();
  // Seven collects end the cycle at once, so a stored 7 means the game stopped between the
  // writes of that end: finish it, or the next collect would count an 8th and the cycle never end.
  if (collectClick == kRewardCount) endCycle();
  const std::string stored = store().getString(kLastChestOpen, kLastChestOpenDefault);
  if (std::optional<std::uint64_t> ticks = parseTicks(stored)) {
    lastChestOpen = *ticks;
  } else {
    // Unreadable: count the period as over (as a fresh chest does); the next restart replaces it.
    lastChestOpen = 0;
    log().error("RealTimeScript: stored \"" + std::string(kLastChestOpen) + "\" is \"" + stored +
                "\", not a tick count; read as 0, so the waiting period is over");
  }
  for (int n = 1; n <= kRewardCount; ++n) {
    status = store().getInt(rewardKey(n), kRewardDefault);
    showReward(n, status);
  }
  if (isChestReady()) {
    ChestDialouge->setActive(true);
    Music->setEnabled(false);
  }
}

void RealTimeScript::showReward(int n, int state) {
  const auto i = static_cast<std::size_t>(n - 1);
  if (state == kRewardLocked) {
    collectButton.at(i)->setActive(false);
    lockRewrd.at(i)->setActive(true);
  } else if (state == kRewardReady) {
    collectButton.at(i)->setActive(true);
    lockRewrd.at(i)->setActive(false);
    cashAnimatr.at(i)->setEnabled(true);
  } else if (state == kRewardCollected) {
    collectButton.at(i)->setActive(false);
    lockRewrd.at(i)->setActive(false);
    collected.at(i)->setActive(true);
  }
  // Any other stored state leaves the reward as the scene has it.
}

void RealTimeScript::onUpdate() {
  if (isChestReady()) return;  // the label keeps its last text
  chestTimer->text = countdownText(timeLeft());
}

float RealTimeScript::timeLeft() const {
  // A clock set back before the last restart wraps around to a huge elapsed time: the period is over.
  const std::uint64_t elapsed = world().clock().nowTicks() - lastChestOpen;
  const std::uint64_t elapsedMs = elapsed / kTicksPerMs;
  return (TimeInMintues * 60000.0f - static_cast<float>(elapsedMs)) / 1000.0f;
}

std::string RealTimeScript::countdownText(float secondsLeft) {
  const long long hours = static_cast<long long>(secondsLeft) / 3600;
  const float rest = secondsLeft - static_cast<float>(hours * 3600);
  const long long minutes = static_cast<long long>(rest) / 60;
  const long long seconds = static_cast<long long>(std::fmod(rest, 60.0f));
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
  return text;
}

// ---- the unlock ------------------------------------------------------------------------------

bool RealTimeScript::isChestReady() {
  if (timeLeft() >= 0.0f) return false;
  // Unlocks 1 to 6 restart the period; the 7th leaves it over until the cycle ends.
  if (collect <= 5) restartPeriod();
  if (collect <= 6) {
    ChestClicked();
    ++collect;
    store().setInt(kCollect, collect);
  }
  log().info("collect" + std::to_string(collect));
  return true;
}

void RealTimeScript::ChestClicked() {
  const int k = collect + 1;
  const auto i = static_cast<std::size_t>(k - 1);
  Ref<GameObject>& button = collectButton.at(i);
  Ref<GameObject>& lock = lockRewrd.at(i);
  Ref<Animator>& highlight = cashAnimatr.at(i);
  store().setInt(rewardKey(k), kRewardReady);
  button->setActive(true);
  lock->setActive(false);
  highlight->setEnabled(true);
  ChestDialouge->setActive(true);
}

// ---- the dialog ------------------------------------------------------------------------------

void RealTimeScript::DailyRewrdClick() {
  Music->setEnabled(false);
  ClickSound->play();
  ChestDialouge->setActive(true);
}

void RealTimeScript::CrossClick() {
  // Switched back on, a play-on-awake source starts again; one that was never switched off (the
  // dialog opened by the countdown) is left as it is, playing or stopped.
  Music->setEnabled(true);
  ClickSound->play();
  ChestDialouge->setActive(false);
}

void RealTimeScript::animatorOff(Ref<Animator> cashBlink) { cashBlink->setEnabled(false); }

void RealTimeScript::Ok(Ref<GameObject> obj) {
  ClickSound->play();
  obj->setActive(false);
}

// ---- collecting ------------------------------------------------------------------------------

void RealTimeScript::lastCollectClick(Ref<GameObject> collectTap) {
  ClickSound->play();
  a = rewardNumberOf(*collectTap);
  Ref<GameObject>& mark = collected.at(static_cast<std::size_t>(a - 1));
  collectTap->setActive(false);
  mark->setActive(true);
  ++collectClick;
  store().setInt(kCollectClick, collectClick);
  store().setInt(rewardKey(a), kRewardCollected);
  if (collectClick == kRewardCount) endCycle();
}

void RealTimeScript::endCycle() {
  // The cycle is complete: lock all seven again and restart the period for reward 1.
  for (auto& lock : lockRewrd) lock->setActive(true);
  for (auto& done : collected) done->setActive(false);
  for (auto& button : collectButton) button->setActive(false);
  // "CollectClick" goes back to 0 last: should the game stop part-way, it still reads 7 at the
  // next enabling, which finishes this end again.
  for (int n = 1; n <= kRewardCount; ++n) store().setInt(rewardKey(n), kRewardLocked);
  restartPeriod();
  store().setInt(kCollect, 0);
  store().setInt(kCollectClick, 0);
  loadCounters();
}

void RealTimeScript::AddCash(int cashWin) {
  const int total = addToCount(store().getInt(kUserCash, kUserCashDefault), cashWin);
  store().setInt(kUserCash, total);
  UserCash->text = std::to_string(total);
  Collected->setActive(true);
}

void RealTimeScript::adCar() {
  for (int n = kFirstGrantedBus; n <= kLastGrantedBus; ++n) {
    status = store().getInt(busStatusKey(n), kBusStatusDefault);
    if (status == kBusOwned) {
      Collected->setActive(false);
      unlockedAllCars->setActive(true);
    } else if (status == kBusStatusDefault) {
      store().setInt(busStatusKey(n), kBusOwned);
      Collected->setActive(true);
      unlockedAllCars->setActive(false);
      return;
    }
  }
}

}  // namespace game
