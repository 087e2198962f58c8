#include "engine/physics/Physics.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Unordered removal from a list whose members remember their index in it (order is of no meaning:
// the step sorts what it reports).
template <class Index>
void Physics::removeAt(std::vector<Collider*>& list, Collider& c, Index index) {
  const std::size_t at = index(c);
  if (at == Collider::kNowhere) return;
  Collider* last = list.back();
  list[at] = last;
  index(*last) = at;
  list.pop_back();
  index(c) = Collider::kNowhere;
}

void Physics::add(Collider& c) {
  if (c.registeredAt_.value != Collider::kNowhere) return;
  c.registeredAt_.value = colliders_.size();
  colliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
  setLive(c, false);
  removeAt(colliders_, c, [](Collider& x) -> std::size_t& { return x.registeredAt_.value; });
}

void Physics::setLive(Collider& c, bool live) {
  if (live) {
    if (c.registeredAt_.value == Collider::kNowhere || c.liveAt_.value != Collider::kNowhere) return;
    c.liveAt_.value = live_.size();
    live_.push_back(&c);
  } else {
    removeAt(live_, c, [](Collider& x) -> std::size_t& { return x.liveAt_.value; });
    endOverlapsOf(c);
  }
  place(c);
}

void Physics::enabledChanged(Collider& c) {
  if (!c.enabled) endOverlapsOf(c);
  place(c);
}

void Physics::shapeChanged(const Collider& c) {
  if (c.volumeAt_.value != Collider::kNowhere) volumes_[c.volumeAt_.value].stale = true;
}

void Physics::place(Collider& c) {
  if (bodiesChanged_) return;  // the next step sorts every volume out again
  const bool live = c.liveAt_.value != Collider::kNowhere;
  const bool body = live && c.cachedRigidbody() != nullptr;
  if (live && !body && c.enabled) {
    if (c.volumeAt_.value == Collider::kNowhere) {
      c.volumeAt_.value = volumes_.size();
      Volume v;  // its shape is worked out at its first step
      v.object = &c.gameObject();
      v.kind = c.kind_;
      volumes_.push_back(v);
      volumeColliders_.push_back(&c);
    }
  } else {
    dropVolume(c);
  }
  if (body && !c.isBody_.value) {
    c.isBody_.value = true;
    bodies_.push_back(&c);
  } else if (!body) {
    dropBody(c);
  }
}

void Physics::dropVolume(Collider& c) {
  const std::size_t at = c.volumeAt_.value;
  if (at == Collider::kNowhere) return;
  volumes_[at] = volumes_.back();
  Collider* last = volumeColliders_.back();
  volumeColliders_[at] = last;
  last->volumeAt_.value = at;
  volumes_.pop_back();
  volumeColliders_.pop_back();
  c.volumeAt_.value = Collider::kNowhere;
}

void Physics::dropBody(Collider& c) {
  if (!c.isBody_.value) return;
  c.isBody_.value = false;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &c));
}

void Physics::sortOutBodies() {
  bodiesChanged_ = false;
  volumes_.clear();
  volumeColliders_.clear();
  bodies_.clear();
  for (Collider* c : colliders_) {
    c->forgetBody();
    c->volumeAt_.value = Collider::kNowhere;
    c->isBody_.value = false;
  }
  for (Collider* c : live_) place(*c);
}

void Physics::endOverlapsOf(const Collider& c) {
  // The last step's set is sorted and small (the bus's overlaps): drop the pairs in place.
  const std::uint64_t key = c.serial();
  current_.erase(std::remove_if(current_.begin(), current_.end(),
                                [&](const Pair& p) { return p.keyA == key || p.keyB == key; }),
                 current_.end());
}

void Physics::clear() {
  for (Collider* c : colliders_) {
    c->registeredAt_.value = c->liveAt_.value = c->volumeAt_.value = Collider::kNowhere;
    c->isBody_.value = false;
  }
  colliders_.clear();
  live_.clear();
  volumes_.clear();
  volumeColliders_.clear();
  bodies_.clear();
  current_.clear();
  previous_.clear();
}

void Physics::consider(const Entry& x, const Entry& y) {
  // Cheapest tests first: most volumes are far from every body, and their boxes are at hand.
  if (!x.box.overlaps(y.box)) return;
  if (x.collider == y.collider) return;
  if (!x.collider->isTrigger && !y.collider->isTrigger) return;
  if (!x.body && !y.body) return;
  if (x.body && x.body == y.body) return;  // two volumes of one body never trigger each other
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

Aabb Physics::boxOf(Volume& v, const Collider& collider) {
  if (v.kind != Collider::Kind::Box) return collider.worldBounds();
  const auto& box = static_cast<const BoxCollider&>(collider);
  glm::vec3 origin;
  if (!v.object->positionIfParentsOnlyMove(origin)) return box.bounds();  // below a parent that turns
  const Transform& t = v.object->transform();
  // As BoxCollider::bounds(), with the kept shape in this entry: equal bits give an equal shape.
  if (v.stale || std::memcmp(&v.rotation, &t.localRotation, sizeof v.rotation) != 0 ||
      std::memcmp(&v.scale, &t.localScale, sizeof v.scale) != 0) {
    v.stale = false;
    v.rotation = t.localRotation;
    v.scale = t.localScale;
    BoxCollider::shapeFor(t, box.size, box.center, v.offset, v.extent);
  }
  const glm::vec3 c = origin + v.offset;
  return {c - v.extent, c + v.extent};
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
  if (bodiesChanged_) sortOutBodies();

  // 1. Boxes of the bodies' volumes (enabled, on live objects) — a handful, like the bus.
  entries_.clear();
  for (Collider* c : bodies_)
    if (c->enabled) entries_.push_back({c, c->worldBounds(), c->cachedRigidbody()});
  const std::size_t bodies = entries_.size();

  // 2. Overlapping pairs: every pair needs a body, so with few bodies each other volume is only
  //    boxed and held against them, and kept nowhere unless it touches one.
  std::swap(previous_, current_);
  current_.clear();
  if (bodies <= kFewBodies) {
    for (std::size_t i = 0; i < bodies; ++i)
      for (std::size_t j = i + 1; j < bodies; ++j) consider(entries_[i], entries_[j]);
    if (bodies > 0) {
      Aabb near = entries_[0].box;  // the box around every body: most volumes fall outside it
      for (std::size_t i = 1; i < bodies; ++i) {
        near.min = glm::min(near.min, entries_[i].box.min);
        near.max = glm::max(near.max, entries_[i].box.max);
      }
      // One pass over the packed volumes. A box that only moves needs its object's transform
      // line alone, scattered in memory: ask for those of a few entries ahead so they arrive
      // while this one is boxed (other volumes need their collider too).
      constexpr std::size_t kAhead = 16;
      const std::size_t count = volumes_.size();
      Volume* volume = volumes_.data();
      Collider* const* collider = volumeColliders_.data();
      for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
          const Volume& ahead = volume[i + kAhead];
          if (ahead.kind != Collider::Kind::Box) __builtin_prefetch(collider[i + kAhead]);
          __builtin_prefetch(&ahead.object->transform());  // the object's line a frame reads
        }
        Volume& v = volume[i];
        const Aabb box = boxOf(v, *collider[i]);
        if (!near.overlaps(box)) continue;
        const Entry other{collider[i], box, nullptr};
        for (std::size_t b = 0; b < bodies; ++b)
          if (entries_[b].box.overlaps(other.box)) consider(entries_[b], other);
      }
    }
  } else {
    for (Collider* c : volumeColliders_) entries_.push_back({c, c->worldBounds(), nullptr});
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
