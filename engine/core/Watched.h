#pragma once
// Watched<T, Owner>: a public field of an engine component that reads and is written like a T
// and tells its component of every write (Owner::fieldWritten()). The systems that keep a dense
// copy of what a frame reads (the physics' boxes, the path followers' lanes) learn of a change
// that way and never look at the component to find out. WatchedList<T, Owner> is the same for a
// list: every access that could change it (assignment, push_back, a non-const element) counts as
// a write, before the change is made; the copy is taken again before the system's next use.

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

/// A field that reads as a T and reports every write to its owner. Not copied on its own: the
/// owner's copy constructor gives the copy its new owner (Watched(owner, other)).
template <class T, class Owner>
class Watched {
 public:
  using value_type = T;
  explicit Watched(Owner& owner, T value = T{}) : owner_(&owner), value_(std::move(value)) {}
  Watched(Owner& owner, const Watched& other) : owner_(&owner), value_(other.value_) {}
  Watched(const Watched&) = delete;
  Watched& operator=(const Watched& other) { return *this = other.value_; }
  Watched& operator=(T value) {
    value_ = std::move(value);
    owner_->fieldWritten();
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }

 private:
  Owner* owner_;
  T value_;
};

/// A list field that reports every access that could change it to its owner.
template <class T, class Owner>
class WatchedList {
 public:
  using value_type = T;
  using Items = std::vector<T>;
  explicit WatchedList(Owner& owner) : owner_(&owner) {}
  WatchedList(Owner& owner, const WatchedList& other) : owner_(&owner), items_(other.items_) {}
  WatchedList(const WatchedList&) = delete;
  WatchedList& operator=(const WatchedList& other) { return *this = other.items_; }
  WatchedList& operator=(Items items) {
    items_ = std::move(items);
    owner_->fieldWritten();
    return *this;
  }
  WatchedList& operator=(std::initializer_list<T> items) { return *this = Items(items); }
  operator const Items&() const { return items_; }
  const Items& get() const { return items_; }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T* data() const { return items_.data(); }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const T& at(std::size_t i) const { return items_.at(i); }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  typename Items::const_iterator begin() const { return items_.begin(); }
  typename Items::const_iterator end() const { return items_.end(); }

  // Access that may change the list: reported first, then given.
  T& operator[](std::size_t i) { return changing()[i]; }
  T& at(std::size_t i) { return changing().at(i); }
  typename Items::iterator begin() { return changing().begin(); }
  typename Items::iterator end() { return items_.end(); }  // begin() has reported already
  void push_back(const T& item) { changing().push_back(item); }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    return changing().emplace_back(std::forward<Args>(args)...);
  }
  void resize(std::size_t n) { changing().resize(n); }
  void clear() { changing().clear(); }

 private:
  Items& changing() {
    owner_->fieldWritten();
    return items_;
  }
  Owner* owner_;
  Items items_;
};

}  // namespace engine
