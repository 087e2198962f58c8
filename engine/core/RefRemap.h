#pragma once
// RefRemap: when a tree of objects is copied, references that pointed into the original tree are
// pointed at the matching objects and components of the copy; references to anything outside
// the tree are kept as they are.

#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

/// Original-to-copy maps of one instantiate call.
class RefRemap {
 public:
  void add(const GameObject& original, GameObject& copy) { objects_[&original] = &copy; }
  void add(const Component& original, Component& copy) { components_[&original] = &copy; }

  GameObject* map(const GameObject* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? nullptr : it->second;
  }
  Component* map(const Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? nullptr : it->second;
  }
  /// Points `ref` into the copy when it pointed into the original tree.
  template <class T>
  void apply(Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      if (GameObject* m = map(target)) ref = Ref<T>(static_cast<T*>(m));
    } else {
      if (Component* m = map(static_cast<const Component*>(target))) ref = Ref<T>(dynamic_cast<T*>(m));
    }
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
