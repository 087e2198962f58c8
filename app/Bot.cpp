#include "app/Bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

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
constexpr float kDt = engine::Time::kFixedStep;
constexpr int kReaction = 12;    // a player needs about a fifth of a second to react
constexpr float kHorizon = 6.0f; // seconds of a vehicle's course worth following
constexpr int kGlideFrames = engine::Time::kStepsPerSecond * 6;
constexpr int kStayFrames = 45;
constexpr std::size_t kBlock = 8;  // frames of a leg whose boxes are ruled out together

bool visible(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// Bounds of a point moving from `a` to `b`.
void spanOf(const glm::vec3& a, const glm::vec3& b, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::min(a, b);
  hi = glm::max(a, b);
}

// Squared gap between two axis-aligned boxes (0 when they touch).
float gap2(const glm::vec3& loA, const glm::vec3& hiA, const glm::vec3& loB, const glm::vec3& hiB) {
  const glm::vec3 g = glm::max(glm::vec3(0.0f), glm::max(loA - hiB, loB - hiA));
  return glm::dot(g, g);
}

// True when the box's axes are at right angles and of unit length (a box that is only turned).
bool orthonormal(const glm::mat3& axes) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(glm::dot(axes[i], axes[j]) - (i == j ? 1.0f : 0.0f)) > 1e-3f) return false;
  return true;
}
}  // namespace

Bot::Bot(engine::World& world, std::uint32_t seed, std::ostream& progress)
    : world_(world), rng_(seed), progress_(progress) {}

int Bot::storedInt(const char* key) const { return world_.store().getInt(key, 0); }

template <class T>
engine::Ref<T> Bot::firstLive(const std::vector<engine::Ref<T>>& all) {
  for (const engine::Ref<T>& r : all)
    if (T* t = r.get(); t && t->gameObject().activeInHierarchy()) return r;
  return {};
}

void Bot::refreshIndex() {
  const std::vector<engine::GameObject*>& roots = world_.roots();
  engine::GameObject* last = roots.empty() ? nullptr : roots.back();
  if (roots.size() == index_.rootCount && index_.lastRoot.get() == last) return;
  // Objects come only with copies (new roots) and scene loads (all roots new): nothing else
  // can add a button, a vehicle or a script the bot looks for.
  SceneIndex fresh;
  fresh.rootCount = roots.size();
  fresh.lastRoot = last;
  for (engine::Button* b : world_.allOfType<engine::Button>()) {
    fresh.buttons.emplace_back(b);
    for (const engine::ButtonCall& call : b->onClick) {
      auto& list = fresh.byMethod[call.method];
      if (list.empty() || list.back().get() != b) list.emplace_back(b);
    }
  }
  for (auto* h : world_.allOfType<game::GamePlayHandler>()) fresh.handlers.emplace_back(h);
  for (auto* m : world_.allOfType<game::MainMenuScript>()) fresh.menus.emplace_back(m);
  for (auto* g : world_.allOfType<game::BusSelectionScriptNew>()) fresh.garages.emplace_back(g);
  for (auto* c : world_.allOfType<game::CarClass>()) fresh.cars.emplace_back(c);
  for (game::EnemyScript* e : world_.allOfType<game::EnemyScript>()) {
    engine::GameObject* parent = e->gameObject().parent();
    auto group = std::find_if(fresh.traffic.begin(), fresh.traffic.end(), [&](const VehicleGroup& g) {
      return g.hasParent == (parent != nullptr) && g.parent.get() == parent;
    });
    if (group == fresh.traffic.end()) {
      fresh.traffic.push_back({parent, parent != nullptr, {}});
      group = fresh.traffic.end() - 1;
    }
    group->vehicles.push_back(
        {e, e->gameObject().getComponent<engine::BoxCollider>(), e->gameObject().getComponents<engine::Collider>(), {}});
  }
  // Sightings carry over to the same vehicles, so their speeds stay known.
  std::unordered_map<std::uint64_t, Sighting> sightings;
  for (const VehicleGroup& g : index_.traffic)
    for (const Vehicle& v : g.vehicles)
      if (const game::EnemyScript* e = v.script.get()) sightings.emplace(e->gameObject().id().serial, v.last);
  for (VehicleGroup& g : fresh.traffic)
    for (Vehicle& v : g.vehicles)
      if (auto s = sightings.find(v.script->gameObject().id().serial); s != sightings.end()) v.last = s->second;
  index_ = std::move(fresh);
}

engine::Button* Bot::visibleButton(std::string_view method) const {
  const auto list = index_.byMethod.find(method);
  if (list == index_.byMethod.end()) return nullptr;
  for (const engine::Ref<engine::Button>& r : list->second)
    if (engine::Button* b = r.get(); b && b->interactable && b->gameObject().activeInHierarchy()) return b;
  return nullptr;
}

void Bot::touch(std::optional<glm::vec2> point) {
  if (point) world_.input().pointerPress(*point);
  else world_.input().pressKey(engine::Key::Space);
}

bool Bot::press(std::string_view method) {
  engine::Button* b = visibleButton(method);
  if (!b) return false;
  if (auto* rect = b->gameObject().getComponent<engine::UIRect>())
    touch(rect->center);
  else
    world_.input().pressButton(*b);
  reactionFrames_ = kReaction;
  return true;
}

Bot::Place Bot::look() const {
  auto handler = firstLive(index_.handlers);
  auto menu = firstLive(index_.menus);
  if (!menu) return Place::Waiting;
  if (auto garage = firstLive(index_.garages); garage && garage->isEnabled() && visibleButton("BackButtonClicked"))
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
  live_.clear();
  liveBefore_ = liveAt_;
  liveAt_ = iteration_;
  for (VehicleGroup& g : index_.traffic) {
    if (g.hasParent && !visible(g.parent)) continue;
    for (Vehicle& v : g.vehicles) {
      const game::EnemyScript* e = v.script.get();
      if (!e || !e->gameObject().activeInHierarchy()) continue;
      const glm::vec3 p = e->gameObject().position();
      glm::vec3 velocity(0.0f);
      if (v.last.frame + 1 == iteration_) {
        velocity = (p - v.last.position) / kDt;
        if (glm::length(velocity) > 60.0f) velocity = glm::vec3(0.0f);  // it jumped back to the start of its lane
      }
      v.last = {iteration_, p};
      live_.push_back({&v, velocity});
    }
  }
}

void Bot::observeBus() {
  auto car = firstLive(index_.cars);
  if (!car) {
    bus_.turn = ~std::uint64_t{0};
    return;
  }
  const glm::vec3 p = car->gameObject().position();
  const bool consecutive = bus_.turn + 1 == iteration_;
  bus_.before = consecutive ? bus_.at : p;
  bus_.moved = consecutive && p != bus_.at;
  bus_.at = p;
  bus_.turn = iteration_;
  engine::GameObject* route = car->Targets.get();
  if (route != bus_.route.get()) {  // a new run's road: the bus stands before its first waypoint
    bus_.route = route;
    bus_.heading = -1;
    bus_.arrived = true;
    bus_.settling = false;
    bus_.moved = false;  // put back at the start, not gliding
  }
  if (!route) return;
  const int count = static_cast<int>(route->childCount());
  auto waypoint = [&](int k) { return route->child(static_cast<std::size_t>(k)).position(); };
  if (bus_.moved) {
    // It glides straight at its waypoint, covering the same share of the way left every frame,
    // and drives the waypoints in order: the one it was driving to (again, after a revive) or
    // the next. Of those lying in the direction it moved, the one whose distance fits the share
    // seen before (two waypoints on one straight line lie in the same direction).
    const glm::vec3 step = p - bus_.before;
    const float moved = glm::length(step);
    int best = -1;
    float bestMiss = std::numeric_limits<float>::infinity();
    for (const int k : {bus_.heading, bus_.heading + 1}) {
      if (k < 0 || k >= count) continue;
      const glm::vec3 way = waypoint(k) - bus_.before;
      const float left = glm::length(way);
      if (left <= 0.0f || moved > left || glm::dot(step, way) < 0.999f * moved * left) continue;
      const float miss = bus_.glide > 0.0f ? std::abs(moved / left - bus_.glide) : static_cast<float>(k - bus_.heading);
      // A step that is no glide's share of the way to it (a bus at rest on its waypoint, moved by
      // the last bits of its rounding) tells nothing.
      if (bus_.glide > 0.0f && miss > 0.05f * bus_.glide) continue;
      if (miss < bestMiss) {
        bestMiss = miss;
        best = k;
      }
    }
    if (best >= 0) {
      bus_.settling = true;
      if (best != bus_.heading) {
        bus_.heading = best;
        bus_.arrived = false;
      }
      const float left = glm::distance(waypoint(best), bus_.before);
      if (left > 1.0f) bus_.glide = moved / left;
    }
  }
  if (bus_.heading >= 0 && bus_.heading < count &&
      glm::distance(p, waypoint(bus_.heading)) < game::CarClass::kArriveDistance)
    bus_.arrived = true;
  // A crash stops the bus where it is: revived, it stands there until the next tap.
  if (bus_.settling && !bus_.moved) {
    const Place place = look();
    if (place == Place::Revive || place == Place::Failed) bus_.settling = false;
  }
}

bool Bot::busTakesTaps() const {
  if (bus_.turn != iteration_ || !bus_.route) return false;
  // Not under a crash's dialog, and not at the end of the road (no waypoint left to drive to).
  if (auto handler = firstLive(index_.handlers); handler && (visible(handler->ReviveDialouge) || visible(handler->failDialouge)))
    return false;
  if (nextWaypoint() >= static_cast<int>(bus_.route->childCount())) return false;
  return !bus_.moved || bus_.arrived;
}

int Bot::labelNumber(const std::string& text) {
  const std::size_t digits = text.find_first_of("0123456789");
  if (digits == std::string::npos) return 0;
  return std::atoi(text.c_str() + digits);
}

void Bot::takeLook() {
  look_.taken = true;
  look_.traffic.clear();
  for (const Live& seen : live_)
    if (seen.vehicle->box) look_.traffic.push_back({seen.vehicle->box->orientedBox(), seen.velocity});
  look_.lag = std::uniform_int_distribution<int>(9, 21)(rng_);  // 0.15 to 0.35 s
  look_.anticipation = std::uniform_real_distribution<float>(0.3f, 0.9f)(rng_);
  look_.misjudges = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < 0.05f;
  look_.overlooks = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < 0.35f;
  look_.speedSeen = std::uniform_real_distribution<float>(0.3f, 0.7f)(rng_);
  look_.which = static_cast<std::uint32_t>(rng_());
}

void Bot::newTemper() {
  temper_.carefulRoom = std::uniform_real_distribution<float>(0.8f, 1.4f)(rng_);
  temper_.boldRoom = std::uniform_real_distribution<float>(0.0f, 0.4f)(rng_);
  temper_.patience = std::uniform_real_distribution<float>(3.0f, 9.0f)(rng_);
}

bool Bot::legIsClear(const Look& look, float room) {
  auto car = firstLive(index_.cars);
  if (!car || !car->Targets) return false;
  const int next = nextWaypoint();
  if (next < 0 || next >= static_cast<int>(car->Targets->childCount())) return false;
  const glm::vec3 target = car->Targets->child(static_cast<std::size_t>(next)).position();
  auto* busBox = car->gameObject().getComponent<engine::BoxCollider>();
  if (!busBox) return false;
  engine::OrientedBox bus = busBox->orientedBox();
  bus.half += glm::vec3(room);
  const glm::vec3 start = car->gameObject().position();
  const glm::vec3 offset = bus.centre - start;  // the box's centre relative to the bus's origin
  // The share of its way the bus glides per frame, as seen; until it has been seen gliding, that of
  // a bus that covers its way in about a second.
  const float t = std::clamp(bus_.glide > 0.0f ? bus_.glide : kDt, 0.0f, 1.0f);

  // Only vehicles whose sweep over the next seconds can reach the bus's way are worth following.
  const glm::vec3 reach(glm::length(bus.half));
  // Left alone, a bus that set off settles onto its waypoint; one that crashed, or stands at the
  // start, stays where it is.
  const glm::vec3 endAt =
      bus_.settling ? car->Targets->child(static_cast<std::size_t>(bus_.heading)).position() : start;
  const glm::vec3 wayMin = glm::min(glm::min(start, target), endAt) + offset - reach;
  const glm::vec3 wayMax = glm::max(glm::max(start, target), endAt) + offset + reach;
  // Centres farther apart than the bus's half sizes plus a vehicle's half edges cannot overlap
  // (a bound from the bus's own axes, which hold for a box that is only turned).
  const bool boundable = orthonormal(bus.axes);
  // What the look caught, moved on by the part of its age the player makes up for.
  const float madeUp = look.anticipation * static_cast<float>(look.lag) * kDt;
  follow_.clear();
  for (const Glimpse& g : look.traffic) {
    engine::OrientedBox b = g.box;
    const glm::vec3 v = g.velocity;
    b.centre += v * madeUp;
    const glm::vec3 r(glm::length(b.half));
    const glm::vec3 lo = glm::min(b.centre, b.centre + v * kHorizon) - r;
    const glm::vec3 hi = glm::max(b.centre, b.centre + v * kHorizon) + r;
    if (glm::any(glm::lessThan(hi, wayMin)) || glm::any(glm::greaterThan(lo, wayMax))) continue;
    float near = std::numeric_limits<float>::infinity();
    if (boundable) {
      const float edges = b.half.x + b.half.y + b.half.z;
      near = glm::length(bus.half + glm::vec3(edges)) * 1.001f + 0.01f;
    }
    follow_.push_back({b, v, near});
  }
  // Now and then one vehicle near the way is misjudged: overlooked, or thought slower than it is.
  if (look.misjudges && !follow_.empty()) {
    const std::size_t n = look.which % follow_.size();
    if (look.overlooks) follow_.erase(follow_.begin() + static_cast<std::ptrdiff_t>(n));
    else follow_[n].velocity *= look.speedSeen;
  }
  // Whether any followed vehicle, moving on as it goes, meets the bus's box at the centres given
  // frame by frame (frame k at centres[k - 1]).
  auto meets = [&](const std::vector<glm::vec3>& centres) {
    for (const Follow& f : follow_) {
      const float near2 = f.reach * f.reach;
      for (std::size_t b0 = 0; b0 < centres.size(); b0 += kBlock) {
        const std::size_t b1 = std::min(centres.size(), b0 + kBlock);
        glm::vec3 busLo = centres[b0], busHi = centres[b0];
        for (std::size_t n = b0 + 1; n < b1; ++n) {
          busLo = glm::min(busLo, centres[n]);
          busHi = glm::max(busHi, centres[n]);
        }
        glm::vec3 carLo, carHi;
        spanOf(f.box.centre + f.velocity * (kDt * static_cast<float>(b0 + 1)),
               f.box.centre + f.velocity * (kDt * static_cast<float>(b1)), carLo, carHi);
        if (gap2(busLo, busHi, carLo, carHi) > near2) continue;
        for (std::size_t n = b0; n < b1; ++n) {
          engine::OrientedBox moved = f.box;
          moved.centre += f.velocity * (kDt * static_cast<float>(n + 1));
          const glm::vec3 d = moved.centre - centres[n];
          if (glm::dot(d, d) > near2) continue;
          bus.centre = centres[n];
          if (moved.overlaps(bus)) return true;
        }
      }
    }
    return false;
  };
  // Follow the glide frame by frame until the bus has settled at the waypoint, plus a short stay.
  glide_.clear();
  glm::vec3 at = start;
  for (int k = 1, settled = 0; k < kGlideFrames && settled < 30; ++k) {
    at += (target - at) * t;
    if (glm::distance(at, target) < game::CarClass::kArriveDistance) ++settled;
    glide_.push_back(at + offset);
  }
  if (!meets(glide_)) return true;
  // Not tapping means settling onto the waypoint reached (or, after a revive, standing where the
  // crash was): when that is no safer than going, go.
  stay_.clear();
  glm::vec3 stay = start;
  for (int k = 1; k <= kStayFrames; ++k) {
    stay += (endAt - stay) * t;
    stay_.push_back(stay + offset);
  }
  return meets(stay_);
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
    newTemper();
    inRun_ = true;
    crashNoted_ = false;
    diamondTried_ = false;
    videoRevives_ = 0;
    reactionFrames_ = 30;
  }
}

void Bot::actInGarage() {
  auto garage = firstLive(index_.garages);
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
  // What the garage shows: the cash, and for a locked bus its price.
  const int cash = labelNumber(garage->cashText->text);
  const int bus = garage->currentBus;
  const bool locked = visible(garage->BuyButton);
  if (locked && !garage->BusPriceText->text.empty() && labelNumber(garage->BusPriceText->text) <= cash) {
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
  const std::string names[] = {"1", "2", "3", "4", "5", "6", "7"};
  for (const std::string& name : names) {
    engine::Button* b = nullptr;
    for (const engine::Ref<engine::Button>& r : index_.buttons)
      if (engine::Button* candidate = r.get(); candidate && candidate->gameObject().name() == name &&
                                               candidate->gameObject().activeInHierarchy() && candidate->interactable)
        b = candidate;
    if (b) {
      if (auto* rect = b->gameObject().getComponent<engine::UIRect>()) touch(rect->center);
      else world_.input().pressButton(*b);
      chestPressed_ = &b->gameObject();
      reactionFrames_ = kReaction;
      return;
    }
  }
  if (press("Ok")) return;
  if (++chestSteps_ > 3) press("CrossClick");
}

void Bot::actInRun() {
  // At the finish of the road there is nothing left to drive: back to the menu. Home records
  // nothing, so the run counts as played but its score stays out of the table's scores, which
  // are those the game recorded (paid and set as the best at the run's last crash).
  auto car = firstLive(index_.cars);
  if (car && car->Targets && bus_.heading + 1 >= static_cast<int>(car->Targets->childCount()) && bus_.arrived) {
    if (inRun_) {
      inRun_ = false;
      ++report_.runs;
      ++report_.roadEnds;
    }
    press("HomebuttonClicked");
    return;
  }
  if (!busTakesTaps()) {  // under way: nothing to judge until the next stop
    wasReady_ = false;
    look_.taken = false;
    return;
  }
  if (tapDue_) {  // the tap decided on a moment ago lands now
    tapDue_ = false;
    look_.taken = false;
    touch(std::nullopt);
    reactionFrames_ = 2;
    return;
  }
  if (!wasReady_) {
    wasReady_ = true;
    readySince_ = iteration_;
  }
  // Standing at the start, at a waypoint, or revived: judge the last look, wanting less room
  // the longer the wait has been, and take a new one.
  if (look_.taken) {
    const float waited = static_cast<float>(iteration_ - readySince_) * kDt;
    const float impatience = std::min(1.0f, waited / temper_.patience);
    const float room = temper_.carefulRoom + (temper_.boldRoom - temper_.carefulRoom) * impatience;
    if (legIsClear(look_, room)) {
      tapDue_ = true;
      reactionFrames_ = std::uniform_int_distribution<int>(2, 6)(rng_);  // the finger follows the decision
      return;
    }
  }
  // A look needs this turn's sight of the traffic and the one before it (for the speeds).
  if (liveAt_ != iteration_ || liveBefore_ + 1 != iteration_) return;
  takeLook();
  reactionFrames_ = look_.lag;
}

void Bot::act() {
  // A touch on a reward may not get through (a cover still up): it counts once the reward's
  // button has gone, as it does when the reward is taken.
  if (chestPressed_ && !chestPressed_->activeSelf()) {
    ++report_.chestsCollected;
    chestPressed_.reset();
  }
  const Place place = look();
  if (place != Place::Run) {  // a dialog or a screen in between: a new stop, a new look
    look_.taken = false;
    tapDue_ = false;
    wasReady_ = false;
  }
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
      // The fail dialog shows the diamonds in hand.
      const auto handler = firstLive(index_.handlers);
      const int diamonds = handler ? labelNumber(handler->DiamondTextfailDialouge->text) : 0;
      if (!diamondTried_ && diamonds >= game::GamePlayHandler::kRevivePrice &&
          std::uniform_real_distribution<float>(0, 1)(rng_) < 0.4f) {
        diamondTried_ = true;
        if (press("give3DiamondToReviveButtonClicked")) {
          ++report_.revivesByDiamonds;
          spentDiamonds_ += game::GamePlayHandler::kRevivePrice;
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
}

BotReport Bot::play(int runs, std::uint64_t maxFrames) {
  const auto start = std::chrono::steady_clock::now();
  startCash_ = storedInt(game::kUserCash);
  startDiamonds_ = storedInt(game::kDiamond);
  int settle = engine::Time::kStepsPerSecond * 6;  // the loading screen and the start-up attract sequence play first
  while (report_.runs < runs && report_.frames < maxFrames) {
    refreshIndex();
    observeBus();
    // The traffic is watched while the bus stands, on the turns that act and the ones just
    // before (for its speed).
    const bool acts = settle == 0 && reactionFrames_ == 0;
    const bool actsNext = (settle == 0 && reactionFrames_ <= 1) || (settle == 1 && reactionFrames_ == 0);
    if ((acts || actsNext) && busTakesTaps()) observeTraffic();
    if (settle > 0) --settle;
    else if (reactionFrames_ > 0) --reactionFrames_;
    else act();
    world_.step(kDt);
    ++report_.frames;
    ++iteration_;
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
  if (r.roadEnds > 0) row("runs driven to the road's end (Home: no score recorded)", std::to_string(r.roadEnds));
  row("revives by video / by diamonds", std::to_string(r.revivesByVideo) + " / " + std::to_string(r.revivesByDiamonds));
  row("cash earned / diamonds earned", std::to_string(r.cashEarned) + " / " + std::to_string(r.diamondsEarned));
  row("buses owned (bought this session)", std::to_string(r.busesOwned) + " (" + std::to_string(r.busesBought) + ")");
  row("chest rewards collected", std::to_string(r.chestsCollected));
  std::snprintf(line, sizeof line, "%llu (%.0fx real time)", static_cast<unsigned long long>(r.frames),
                r.seconds > 0 ? static_cast<double>(r.frames) / engine::Time::kStepsPerSecond / r.seconds : 0.0);
  row("frames simulated", line);
}

}  // namespace app
