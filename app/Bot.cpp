#include "app/Bot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/OutsideWorld.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RealTimeScript.h"
#include "game/garage/BusSelectionScriptNew.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/EnemyScript.h"
#include "game/vehicle/checkPosScript.h"

namespace app {

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr int kReaction = 12;   // a player needs about a fifth of a second to react
constexpr float kMargin = 0.4f; // world units of room the bot wants around the bus

bool visible(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

Bot::Bot(engine::World& world, std::uint32_t seed, std::ostream& progress)
    : world_(world), rng_(seed), progress_(progress) {}

int Bot::storedInt(const char* key) const { return world_.store().getInt(key, 0); }

engine::Button* Bot::visibleButton(const std::string& method) const {
  for (engine::Button* b : world_.allOfType<engine::Button>()) {
    if (!b->interactable || !b->gameObject().activeInHierarchy()) continue;
    for (const engine::ButtonCall& call : b->onClick)
      if (call.method == method) return b;
  }
  return nullptr;
}

bool Bot::press(const std::string& method) {
  engine::Button* b = visibleButton(method);
  if (!b) return false;
  if (auto* rect = b->gameObject().getComponent<engine::UIRect>())
    world_.input().pointerPress(rect->center);
  else
    world_.input().pressButton(*b);
  reactionFrames_ = kReaction;
  return true;
}

Bot::Place Bot::look() const {
  auto handler = world_.findObjectOfType<game::GamePlayHandler>();
  auto menu = world_.findObjectOfType<game::MainMenuScript>();
  if (!menu) return Place::Waiting;
  if (auto garage = world_.findObjectOfType<game::BusSelectionScriptNew>(); garage && garage->isEnabled() &&
                                                                           visibleButton("BackButtonClicked"))
    return Place::Garage;
  if (visibleButton("CrossClick")) return Place::Chest;
  if (handler) {
    if (visible(handler->ReviveDialouge)) return Place::Revive;
    if (visible(handler->failDialouge)) return Place::Failed;
    if (visible(handler->CompleteDialouge)) return Place::Complete;
  }
  if (menu->isEnabled() && visible(menu->MainMenuButtons)) return Place::Menu;
  if (visible(menu->GamePlayButtons)) return Place::Run;
  return Place::Waiting;
}

void Bot::observeTraffic() {
  std::map<std::uint64_t, glm::vec3> seen;
  for (engine::Ref<game::EnemyScript>& e : world_.findObjectsOfType<game::EnemyScript>()) {
    const engine::GameObject& o = e->gameObject();
    const glm::vec3 p = o.position();
    const auto key = o.id().serial;
    auto last = lastSeen_.find(key);
    glm::vec3 v(0.0f);
    if (last != lastSeen_.end()) {
      v = (p - last->second) / kDt;
      if (glm::length(v) > 60.0f) v = glm::vec3(0.0f);  // it jumped back to the start of its lane
    }
    velocity_[key] = v;
    seen[key] = p;
  }
  lastSeen_.swap(seen);
}

bool Bot::legIsClear() {
  auto car = world_.findObjectOfType<game::CarClass>();
  if (!car || !car->Targets) return false;
  const int next = game::CarClass::i + 1;
  if (next < 0 || next >= static_cast<int>(car->Targets->childCount())) return false;
  const glm::vec3 target = car->Targets->child(static_cast<std::size_t>(next)).position();
  auto* busBox = car->gameObject().getComponent<engine::BoxCollider>();
  if (!busBox) return false;
  engine::OrientedBox bus = busBox->orientedBox();
  bus.half += glm::vec3(kMargin);
  const glm::vec3 start = car->gameObject().position();
  const glm::vec3 offset = bus.centre - start;  // the box's centre relative to the bus's origin
  glm::vec3 at = start;
  const float t = std::clamp(kDt * car->speed, 0.0f, 1.0f);

  struct Seen {
    engine::OrientedBox box;
    glm::vec3 velocity;
  };
  // Only vehicles whose sweep over the next seconds can reach the bus's way are worth following.
  constexpr float kHorizon = 6.0f;
  const glm::vec3 reach(glm::length(bus.half));
  const glm::vec3 endAt = game::CarClass::isTap && car->endMarker ? car->endMarker->position() : start;
  const glm::vec3 wayMin = glm::min(glm::min(start, target), endAt) + offset - reach;
  const glm::vec3 wayMax = glm::max(glm::max(start, target), endAt) + offset + reach;
  std::vector<Seen> traffic;
  for (engine::Ref<game::EnemyScript>& e : world_.findObjectsOfType<game::EnemyScript>()) {
    auto* box = e->gameObject().getComponent<engine::BoxCollider>();
    if (!box) continue;
    const engine::OrientedBox b = box->orientedBox();
    const glm::vec3 v = velocity_[e->gameObject().id().serial];
    const glm::vec3 r(glm::length(b.half));
    const glm::vec3 lo = glm::min(b.centre, b.centre + v * kHorizon) - r;
    const glm::vec3 hi = glm::max(b.centre, b.centre + v * kHorizon) + r;
    if (glm::any(glm::lessThan(hi, wayMin)) || glm::any(glm::greaterThan(lo, wayMax))) continue;
    traffic.push_back({b, v});
  }
  auto hitAt = [&](const glm::vec3& where, int k) {
    bus.centre = where + offset;
    for (const Seen& s : traffic) {
      engine::OrientedBox moved = s.box;
      moved.centre += s.velocity * (kDt * static_cast<float>(k));
      if (moved.overlaps(bus)) return true;
    }
    return false;
  };
  // Follow the glide frame by frame until the bus has settled at the waypoint, plus a short stay.
  bool goSafe = true;
  int settled = 0;
  for (int k = 1; k < 60 * 6 && settled < 30 && goSafe; ++k) {
    at += (target - at) * t;
    if (glm::distance(at, target) < 4.0f) ++settled;
    goSafe = !hitAt(at, k);
  }
  if (goSafe) return true;
  // Not tapping means settling onto the waypoint reached (or, after a revive, standing where the
  // crash was): when that is no safer than going, go.
  glm::vec3 stay = start;
  const glm::vec3 reached = game::CarClass::isTap && car->endMarker ? car->endMarker->position() : start;
  for (int k = 1; k <= 45; ++k) {
    stay += (reached - stay) * t;
    if (hitAt(stay, k)) return true;
  }
  return false;
}

void Bot::noteRunEnd() {
  if (!inRun_) return;
  inRun_ = false;
  ++report_.runs;
  report_.scores.push_back(lastScore_);
  if (report_.runs % 10 == 0 || report_.runs == 1) {
    const double mean = std::accumulate(report_.scores.begin(), report_.scores.end(), 0.0) / report_.scores.size();
    char line[160];
    std::snprintf(line, sizeof line, "bot: run %d, score %d, mean %.1f, best %d, frames %llu\n", report_.runs, lastScore_,
                  mean, *std::max_element(report_.scores.begin(), report_.scores.end()),
                  static_cast<unsigned long long>(report_.frames));
    progress_ << line << std::flush;
  }
}

void Bot::actInMenu() {
  if (visibleButton("LaterButtonClicked")) {  // the rate dialog: not now
    press("LaterButtonClicked");
    return;
  }
  if (wantChest_ > 0 && press("DailyRewrdClick")) {
    wantChest_ = 0;
    chestSteps_ = 0;
    return;
  }
  if (wantGarage_ > 0 && press("CarSelectionButtonClicked")) {
    wantGarage_ = 0;
    garageSteps_ = 0;
    return;
  }
  if (press("PlayButtonClicked")) {
    inRun_ = true;
    crashNoted_ = false;
    diamondTried_ = false;
    videoRevives_ = 0;
    reactionFrames_ = 30;
  }
}

void Bot::actInGarage() {
  auto garage = world_.findObjectOfType<game::BusSelectionScriptNew>();
  if (!garage) return;
  if (press("OkButtonNotEnoughCash")) return;
  if (visibleButton("YesButtonClickedBuyDialog")) {
    const int before = storedInt(game::kUserCash);
    press("YesButtonClickedBuyDialog");
    world_.step(kDt);  // the press lands in the next frame's input phase
    ++report_.frames;
    const int spent = before - storedInt(game::kUserCash);
    if (spent > 0) {
      spentCash_ += spent;
      ++report_.busesBought;
    }
    return;
  }
  const int cash = storedInt(game::kUserCash);
  const int bus = garage->currentBus;
  // The price label shows what the bus costs; the bot reads the same number from the garage.
  const bool locked = visible(garage->BuyButton);
  if (locked && bus < static_cast<int>(garage->busPrices.size()) && garage->busPrices[static_cast<std::size_t>(bus)] <= cash) {
    press("BuyButtonClicked");
    return;
  }
  if (!locked && bus > storedInt(game::kSelectedBus) && visible(garage->SelectButton)) {
    press("SelectButtonClicked");
    return;
  }
  if (++garageSteps_ > game::BusSelectionScriptNew::kBusCount || !press("RightButtonClicked")) press("BackButtonClicked");
}

void Bot::actInChest() {
  for (int n = 1; n <= 7; ++n) {
    engine::Button* b = nullptr;
    for (engine::Button* candidate : world_.allOfType<engine::Button>())
      if (candidate->gameObject().name() == std::to_string(n) && candidate->gameObject().activeInHierarchy() &&
          candidate->interactable)
        b = candidate;
    if (b && b->gameObject().activeInHierarchy()) {
      if (auto* rect = b->gameObject().getComponent<engine::UIRect>()) world_.input().pointerPress(rect->center);
      else world_.input().pressButton(*b);
      ++report_.chestsCollected;
      reactionFrames_ = kReaction;
      return;
    }
  }
  if (press("Ok")) return;
  if (++chestSteps_ > 3) press("CrossClick");
}

void Bot::actInRun() {
  // At the finish of the road there is nothing left to drive: back to the menu.
  auto car = world_.findObjectOfType<game::CarClass>();
  if (car && car->Targets && game::CarClass::i + 1 >= static_cast<int>(car->Targets->childCount()) &&
      game::CarClass::Distance < 4.0f) {
    noteRunEnd();
    press("HomebuttonClicked");
    return;
  }
  // Standing at the start, at a waypoint, or revived: tap when the way is clear.
  if (game::CarClass::isTapClick && legIsClear()) {
    world_.input().pressKey(engine::Key::Space);
    reactionFrames_ = 2;
  }
}

void Bot::act() {
  const Place place = look();
  auto handler = world_.findObjectOfType<game::GamePlayHandler>();
  if ((place == Place::Revive || place == Place::Failed) && !crashNoted_) {
    crashNoted_ = true;
    ++report_.crashesAtWaypoint[game::CarClass::i];
    reactionFrames_ = 30;  // a moment to take in the crash
    return;
  }
  if (place == Place::Run || place == Place::Revive || place == Place::Failed || place == Place::Complete)
    lastScore_ = game::checkPosScript::CurrentScore;
  switch (place) {
    case Place::Waiting: break;
    case Place::Menu: actInMenu(); break;
    case Place::Garage: actInGarage(); break;
    case Place::Chest: actInChest(); break;
    case Place::Run: actInRun(); break;
    case Place::Complete: press("CompleteresumeButtonClicked"); break;
    case Place::Revive:
      // Like most players, one video per run; after that the offer is declined.
      if (videoRevives_ == 0 && press("VideoButtonClicked")) {
        ++report_.revivesByVideo;
        ++videoRevives_;
        crashNoted_ = false;
        reactionFrames_ = 20;
      } else if (videoRevives_ > 0) {
        press("noThanksClicked");
      }
      break;
    case Place::Failed: {
      if (press("notEnoughDiamondsOk")) break;
      const int diamonds = storedInt(game::kDiamond);
      if (!diamondTried_ && diamonds >= 10 && std::uniform_real_distribution<float>(0, 1)(rng_) < 0.4f) {
        diamondTried_ = true;
        if (press("give3DiamondToReviveButtonClicked")) {
          ++report_.revivesByDiamonds;
          spentDiamonds_ += 10;
          crashNoted_ = false;
        }
        break;
      }
      noteRunEnd();
      if (press("RestartBtnClicked")) {
        // Between runs: now and then a look at the garage and the chest.
        if (report_.runs % 7 == 3) wantGarage_ = 1;
        if (report_.runs % 11 == 5) wantChest_ = 1;
      }
      break;
    }
  }
  (void)handler;
}

BotReport Bot::play(int runs, std::uint64_t maxFrames) {
  const auto start = std::chrono::steady_clock::now();
  startCash_ = storedInt(game::kUserCash);
  startDiamonds_ = storedInt(game::kDiamond);
  int settle = 60 * 6;  // the loading screen and the start-up attract sequence play first
  while (report_.runs < runs && report_.frames < maxFrames) {
    observeTraffic();
    if (settle > 0) --settle;
    else if (reactionFrames_ > 0) --reactionFrames_;
    else act();
    world_.step(kDt);
    ++report_.frames;
    if (world_.outside().quitRequested()) break;
  }
  report_.cashEarned = storedInt(game::kUserCash) - startCash_ + spentCash_;
  report_.diamondsEarned = storedInt(game::kDiamond) - startDiamonds_ + spentDiamonds_;
  report_.busesOwned = 1;
  for (int n = 1; n < game::BusSelectionScriptNew::kBusCount; ++n)
    if (world_.store().getInt(game::busStatusKey(n), 0) == 1) ++report_.busesOwned;
  report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report_;
}

void Bot::printReport(const BotReport& r, std::ostream& out) {
  std::vector<int> sorted = r.scores;
  std::sort(sorted.begin(), sorted.end());
  const double mean = sorted.empty() ? 0 : std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
  const double median = sorted.empty() ? 0
                        : sorted.size() % 2 ? sorted[sorted.size() / 2]
                                            : 0.5 * (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]);
  char line[200];
  out << "| figure | value |\n|---|---|\n";
  auto row = [&](const char* name, const std::string& value) { out << "| " << name << " | " << value << " |\n"; };
  row("runs", std::to_string(r.runs));
  std::snprintf(line, sizeof line, "%.2f / %.1f / %d", mean, median, sorted.empty() ? 0 : sorted.back());
  row("score mean / median / best", line);
  std::vector<std::pair<int, int>> spots(r.crashesAtWaypoint.begin(), r.crashesAtWaypoint.end());
  std::sort(spots.begin(), spots.end(), [](auto& a, auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  std::string top;
  int total = 0;
  for (auto& s : spots) total += s.second;
  for (std::size_t i = 0; i < spots.size() && i < 5; ++i)
    top += (i ? ", " : "") + std::string("waypoint ") + std::to_string(spots[i].first) + " (" + std::to_string(spots[i].second) + ")";
  row("crashes (top five spots)", std::to_string(total) + (top.empty() ? "" : ": " + top));
  row("crash spots in all", std::to_string(spots.size()));
  row("revives by video / by diamonds", std::to_string(r.revivesByVideo) + " / " + std::to_string(r.revivesByDiamonds));
  row("cash earned / diamonds earned", std::to_string(r.cashEarned) + " / " + std::to_string(r.diamondsEarned));
  row("buses owned (bought this session)", std::to_string(r.busesOwned) + " (" + std::to_string(r.busesBought) + ")");
  row("chest rewards collected", std::to_string(r.chestsCollected));
  std::snprintf(line, sizeof line, "%llu (%.0fx real time)", static_cast<unsigned long long>(r.frames),
                r.seconds > 0 ? static_cast<double>(r.frames) / 60.0 / r.seconds : 0.0);
  row("frames simulated", line);
}

}  // namespace app
