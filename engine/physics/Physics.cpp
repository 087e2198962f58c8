#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

void Physics::add(Collider& c) { colliders_.push_back(&c); }

void Physics::remove(Collider& c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it != colliders_.end()) {
    *it = nullptr;
    dirty_ = true;
  }
}

void Physics::clear() {
  colliders_.clear();
  current_.clear();
  previous_.clear();
}

void Physics::consider(const Entry& x, const Entry& y) {
  if (x.collider == y.collider) return;
  if (!x.collider->isTrigger && !y.collider->isTrigger) return;
  if (!x.body && !y.body) return;
  if (x.body && x.body == y.body) return;  // two volumes of one body never trigger each other
  if (!x.box.overlaps(y.box)) return;
  if (!x.collider->overlaps(*y.collider)) return;
  Pair p;
  const bool ordered = x.collider->serial() < y.collider->serial();
  Collider* a = ordered ? x.collider : y.collider;
  Collider* b = ordered ? y.collider : x.collider;
  p.keyA = a->serial();
  p.keyB = b->serial();
  p.event = {a, b, a->gameObject().id(), b->gameObject().id()};
  current_.push_back(p);
}

void Physics::sweep() {
  // Axis of widest spread of the box centres.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& e : entries_) {
    const glm::vec3 c = 0.5f * (e.box.min + e.box.max);
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  const glm::vec3 spread = hi - lo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  order_.resize(entries_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [&](std::size_t l, std::size_t r) { return entries_[l].box.min[axis] < entries_[r].box.min[axis]; });
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Entry& x = entries_[order_[i]];
    for (std::size_t j = i + 1; j < order_.size(); ++j) {
      const Entry& y = entries_[order_[j]];
      if (y.box.min[axis] > x.box.max[axis]) break;
      consider(x, y);
    }
  }
}

void Physics::step(std::vector<TriggerEvent>& entered, std::vector<TriggerEvent>& exited) {
  entered.clear();
  exited.clear();
  if (dirty_) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), nullptr), colliders_.end());
    dirty_ = false;
  }

  if (bodiesChanged_) {
    for (Collider* c : colliders_) c->forgetBody();
    bodiesChanged_ = false;
  }

  // 1. Boxes of every volume that takes part this step.
  entries_.clear();
  bodies_.clear();
  for (Collider* c : colliders_) {
    if (!c->enabled || !c->gameObject().activeInHierarchy()) continue;
    const void* body = c->cachedRigidbody();
    if (body) bodies_.push_back(entries_.size());
    entries_.push_back({c, c->worldBounds(), body});
  }

  // 2. Overlapping pairs.
  std::swap(previous_, current_);
  current_.clear();
  if (bodies_.size() <= kFewBodies) {
    for (std::size_t bi = 0; bi < bodies_.size(); ++bi) {
      const Entry& body = entries_[bodies_[bi]];
      for (std::size_t j = 0; j < entries_.size(); ++j) {
        const Entry& other = entries_[j];
        // A pair of two bodies is seen from both sides: keep it from the first one only.
        if (other.body && j <= bodies_[bi]) continue;
        consider(body, other);
      }
    }
  } else {
    sweep();
  }
  std::sort(current_.begin(), current_.end());

  // 3. Began: in this step's set only. Ended: in the previous set only, while both volumes still
  //    take part (a deactivated, disabled or destroyed volume ends its overlaps silently).
  auto takesPart = [](const TriggerEvent& e) {
    return detail::isAlive(e.objectA) && detail::isAlive(e.objectB) && e.a->enabled && e.b->enabled &&
           e.a->gameObject().activeInHierarchy() && e.b->gameObject().activeInHierarchy();
  };
  std::size_t i = 0, j = 0;
  while (i < current_.size() || j < previous_.size()) {
    if (j == previous_.size() || (i < current_.size() && current_[i] < previous_[j])) {
      entered.push_back(current_[i++].event);
    } else if (i == current_.size() || previous_[j] < current_[i]) {
      if (takesPart(previous_[j].event)) exited.push_back(previous_[j].event);
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
}

}  // namespace engine
