#pragma once
// Ref<T>: the handle scripts hold to a scene object or a component. It reads as empty once its
// object has been destroyed (at the end of the frame the destroy was asked in), and dereferencing
// an empty Ref throws MissingReference naming the field, which the script-error boundary reports.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/ObjectId.h"

namespace engine {

class GameObject;
class Component;

/// Thrown when a script uses a reference that holds nothing (unset in the scene, or destroyed).
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& field);
  /// The name of the field (or array entry, "myCars[3]") that was empty; "?" if unnamed.
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

namespace detail {
/// True while the object with this id exists in the current world (not yet destroyed).
bool isAlive(ObjectId id);
ObjectId ownerOf(const GameObject* object);
ObjectId ownerOf(const Component* component);
}  // namespace detail

/// A non-owning handle to a GameObject or a Component, valid only while its object lives.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Points at target (or nothing when target is null).
  Ref(T* target) : target_(target), owner_(target ? detail::ownerOf(target) : ObjectId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
  Ref(const Ref<U>& other) : target_(other.get()), owner_(other.get() ? other.owner() : ObjectId{}) {}

  Ref(const Ref& other) = default;
  /// Assignment takes the other handle's target but keeps this handle's field name, so a field
  /// filled by a look-up still reports its own name when it goes empty.
  Ref& operator=(const Ref& other) {
    target_ = other.target_;
    owner_ = other.owner_;
    if (!name_) name_ = other.name_;
    return *this;
  }

  /// The target, or nullptr when it has been destroyed or was never set.
  T* get() const { return (target_ && detail::isAlive(owner_)) ? target_ : nullptr; }
  /// The target; throws MissingReference when empty.
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingReference(name_ ? name_ : "?");
    return *p;
  }
  explicit operator bool() const { return get() != nullptr; }
  /// Same live target (two empty handles compare equal; callers that must not treat
  /// "nothing" as a match test for emptiness first).
  bool operator==(const Ref& other) const { return get() == other.get(); }
  void reset() {
    target_ = nullptr;
    owner_ = {};
  }
  /// Id of the object the target lives on.
  ObjectId owner() const { return owner_; }
  /// Field name used in MissingReference messages; static storage (set by the registry).
  const char* name() const { return name_; }
  void setName(const char* name) { name_ = name; }

 private:
  T* target_ = nullptr;
  ObjectId owner_{};
  const char* name_ = nullptr;
};

}  // namespace engine
