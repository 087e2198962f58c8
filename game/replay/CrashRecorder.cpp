#include "game/replay/CrashRecorder.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/PathFollower.h"
#include "engine/replay/BoxGap.h"
#include "engine/store/ProgressStore.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/EnemyScript.h"

namespace game {

namespace {
bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// "parent/name" of a scene object, for the summary.
std::string labelOf(const engine::GameObject& o) {
  return o.parent() ? o.parent()->name() + "/" + o.name() : o.name();
}
}  // namespace

CrashRecorder::CrashRecorder() : recorder_(kRadius, kFrames) {}

CrashRecorder::~CrashRecorder() { detach(); }

void CrashRecorder::attach(engine::World& world) {
  detach();
  world_ = &world;
  world.setStepWatcher(this);
  viewOn_ = world.store().getInt(kReplay, kReplayDefault) != kReplayOff;
}

void CrashRecorder::detach() {
  if (world_ && world_->stepWatcher() == this) world_->setStepWatcher(nullptr);
  world_ = nullptr;
  handler_.reset();
  car_.reset();
  followedCount_ = 0;
  lookedAtList_ = nullptr;
  lookedAtSize_ = 0;
  recorder_.clear();
  waves_.clear();
  shapes_.clear();
  crashShown_ = false;
}

void CrashRecorder::toggleView() {
  viewOn_ = !viewOn_;
  if (world_) world_->store().setInt(kReplay, viewOn_ ? kReplayOn : kReplayOff);
}

bool CrashRecorder::findRun(engine::World& world) {
  if (!handler_ || !handler_->gameObject().activeInHierarchy()) handler_ = world.findObjectOfType<GamePlayHandler>();
  if (!car_ || !car_->gameObject().activeInHierarchy()) {
    car_ = world.findObjectOfType<CarClass>();
    recorder_.clear();  // another bus, another scene: the old frames are of nothing here
    lastWaypoint_ = CarClass::i;
    sinceLook_ = kScanFrames;
    if (car_) busShape_ = engine::TrackedShape::of(car_->gameObject());
  }
  return handler_ && car_;
}

void CrashRecorder::lookOverTraffic(bool everything) {
  const std::vector<engine::Ref<EnemyScript>>& list = handler_->myEnemyScript;
  // The list is gathered anew now and then; one gathered into the same storage shows by a wave
  // that no longer starts with the vehicle it started with.
  bool same = list.data() == lookedAtList_ && list.size() == lookedAtSize_ && shapes_.size() == list.size();
  for (std::size_t w = 0; same && w < waves_.size(); ++w) same = list[waves_[w].begin].get() == waves_[w].first;
  if (!same) {
    lookedAtList_ = list.data();
    lookedAtSize_ = list.size();
    shapes_.assign(list.size(), KnownShape{});
    waves_.clear();
    for (std::size_t n = 0; n < list.size(); ++n) {
      const EnemyScript* e = list[n].get();
      engine::GameObject* parent = e ? e->gameObject().parent() : nullptr;
      if (waves_.empty() || waves_.back().parent.get() != parent) waves_.push_back({parent, n, n, e});
      waves_.back().end = n + 1;
      if (!e) continue;
      KnownShape& known = shapes_[n];
      known.object = e->gameObject().id().serial;
      if (const auto* path = e->gameObject().getComponent<engine::PathFollower>(); path && !path->points.empty()) {
        known.hasPath = true;
        known.path = {path->points[0], path->points[0]};
        for (const glm::vec3& p : path->points) {
          known.path.min = glm::min(known.path.min, p);
          known.path.max = glm::max(known.path.max, p);
        }
      }
    }
  }
  sinceLook_ = 0;
  followedCount_ = 0;
  const glm::vec3 bus = car_->gameObject().position();
  if (glm::distance(bus, busAtLook_) > kBusReach) everything = true;
  busAtLook_ = bus;
  ++looks_;
  if (everything) lastFullLook_ = looks_;
  for (const Wave& wave : waves_) {
    if (const engine::GameObject* parent = wave.parent.get(); parent && !parent->activeInHierarchy()) continue;
    for (std::size_t n = wave.begin; n < wave.end; ++n) {
      KnownShape& known = shapes_[n];
      // Left out until a look that has not come yet, counted from a look since the last one that
      // took everything (a count from where the bus stood before it was put elsewhere is void).
      if (known.skipSet >= lastFullLook_ && looks_ < known.skipUntil) continue;
      // A vehicle that keeps to a path far from the bus cannot come near before the bus has
      // driven that far: it is left out of the looks until then (shown or hidden, it stays on
      // its path). The look of a crash takes every vehicle wherever it is.
      if (known.hasPath && !everything) {
        const glm::vec3 outside = glm::max(glm::vec3(0.0f), glm::max(known.path.min - bus, bus - known.path.max));
        const float gap = glm::length(outside) - kScanRadius;
        if (gap > 0.0f) {
          known.skipSet = looks_;
          known.skipUntil = looks_ + 1 + std::min(40, static_cast<int>(gap / kBusReach));
          continue;
        }
      }
      const engine::Ref<EnemyScript>& hazard = list[n];
      const EnemyScript* e = hazard.get();
      if (!e || !e->gameObject().activeInHierarchy()) continue;
      const engine::GameObject& o = e->gameObject();
      const glm::vec3 d = o.position() - bus;
      const float d2 = glm::dot(d, d);
      if (!(d2 <= kScanRadius * kScanRadius)) continue;
      std::size_t slot = followedCount_;
      if (slot == followed_.size()) {  // full: the farthest followed one makes room for a nearer one
        slot = 0;
        for (std::size_t k = 1; k < followed_.size(); ++k)
          if (followed_[k].distance2 > followed_[slot].distance2) slot = k;
        if (followed_[slot].distance2 <= d2) continue;
      } else {
        ++followedCount_;
      }
      if (!known.measured || known.object != o.id().serial) {
        known.object = o.id().serial;
        known.measured = true;
        known.shape = engine::TrackedShape::of(o);
      }
      followed_[slot] = {hazard, &known.shape, d2};
    }
  }
}

void CrashRecorder::afterStep(engine::World& world) {
  // A paused frame moves nothing: it would only push real history out of the ring.
  if (world.time().deltaTime <= 0.0f) return;
  ++sinceLook_;
  // Every other frame is recorded, and the frame of a crash. In between, the dialogs are looked
  // at only once a crash has stopped the progress bar (the hazard does that first, in the frame
  // of the crash), so an ordinary frame costs a flag.
  if (++sinceRecorded_ < kStepsPerFrame) {
    if (crashShown_ || CarClass::isProgressBar) return;
    const GamePlayHandler* run = handler_.get();
    if (!run || !(shown(run->ReviveDialouge) || shown(run->failDialouge))) return;
  }
  sinceRecorded_ = 0;
  if (!findRun(world)) {
    crashShown_ = false;
    return;
  }
  const GamePlayHandler& run = *handler_;
  const bool crash = shown(run.ReviveDialouge) || shown(run.failDialouge);
  const bool crashed = crash && !crashShown_;
  crashShown_ = crash;
  // A tap raises the waypoint index and sets the bus under way (a restart lowers it, a revive
  // steps it back, both with the bus standing).
  const std::uint32_t events = CarClass::i != lastWaypoint_ && CarClass::isTap ? engine::RecordedFrame::kTap : 0;
  lastWaypoint_ = CarClass::i;
  // The frame of a crash looks over the whole traffic again, so the record holds whatever
  // touched the bus, however it got there.
  if (crashed || sinceLook_ >= kScanFrames || run.myEnemyScript.data() != lookedAtList_ ||
      run.myEnemyScript.size() != lookedAtSize_)
    lookOverTraffic(crashed);
  const engine::GameObject& bus = car_->gameObject();
  const glm::vec3 at = bus.position();
  if (recorder_.size() > 0 && glm::distance(at, lastBus_) > kJump) recorder_.clear();
  lastBus_ = at;
  recorder_.beginFrame(world.time().time, bus, busShape_, at, 0, events);
  for (std::size_t k = 0; k < followedCount_; ++k) {
    const Followed& f = followed_[k];
    const EnemyScript* e = f.hazard.get();
    if (!e || !e->gameObject().activeInHierarchy()) continue;
    recorder_.offer(e->gameObject(), *f.shape, e->gameObject().position(), e->isFail ? engine::RecordedBody::kArmed : 0);
  }
  recorder_.endFrame();
  if (crashed) freeze();
}

bool CrashRecorder::replaying() const {
  // Asked of the dialogs as they are now: a revive or a restart pressed while the game stands
  // (paused, or between frames) ends the replay at once.
  if (!crashShown_ || !viewOn_ || frozen_.empty()) return false;
  const GamePlayHandler* run = handler_.get();
  return run && (shown(run->ReviveDialouge) || shown(run->failDialouge));
}

void CrashRecorder::freeze() {
  recorder_.freeze(frozen_);
  frozen_.contactObject = 0;
  frozen_.contactPoint = glm::vec3(0.0f);
  frozen_.names.clear();
  ++crashes_;
  if (frozen_.empty()) return;
  // The vehicle that crashed the bus touches its box now and was armed up to the contact (the
  // fail step disarms them all in the frame of the crash); of several, the one armed before,
  // then the nearest. When none touches (a crash called by hand) the nearest vehicle is named.
  const std::size_t last = frozen_.frames.size() - 1;
  const engine::RecordedFrame& at = frozen_.frames[last];
  const engine::OrientedBox bus = at.subject.box.oriented();
  int bestRank = -1;
  float bestGap = std::numeric_limits<float>::infinity();
  for (std::uint32_t k = 0; k < at.nearCount; ++k) {
    const engine::RecordedBody& v = at.near[k];
    if (!(v.flags & engine::RecordedBody::kHasBox)) continue;
    const engine::BoxGap gap = engine::BoxGap::between(bus, v.box.oriented());
    const engine::RecordedBody* before = last > 0 ? frozen_.bodyIn(last - 1, v.object) : nullptr;
    const bool armed = before && (before->flags & engine::RecordedBody::kArmed);
    const int rank = (gap.distance <= 0.0f ? 2 : 0) + (armed ? 1 : 0);
    if (rank > bestRank || (rank == bestRank && gap.distance < bestGap)) {
      bestRank = rank;
      bestGap = gap.distance;
      frozen_.contactObject = v.object;
      frozen_.contactPoint = 0.5f * (gap.onA + gap.onB);
    }
  }
  // Names of the bus and of every vehicle in the record.
  frozen_.names.push_back({at.subject.object, labelOf(car_->gameObject())});
  for (const engine::Ref<EnemyScript>& hazard : handler_->myEnemyScript) {
    const EnemyScript* e = hazard.get();
    if (!e) continue;
    const std::uint64_t serial = e->gameObject().id().serial;
    bool recorded = false;
    for (std::size_t f = 0; f < frozen_.frames.size() && !recorded; ++f) recorded = frozen_.bodyIn(f, serial) != nullptr;
    if (recorded && frozen_.nameOf(serial).empty()) frozen_.names.push_back({serial, labelOf(e->gameObject())});
  }
  player_.start(frozen_);
  if (onCrash_) onCrash_();
}

}  // namespace game
