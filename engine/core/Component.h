#pragma once
// Component: the base of everything attached to a scene object — the engine's state-only parts
// (audio, renderers, UI widgets, colliders) and, through Behaviour, the game's scripts.
//
// Lifecycle hooks run in this order, driven by the World:
//   onCreate   once, when the object is first active in hierarchy (with its scene or copy);
//   onEnable   each time the component becomes enabled and active in hierarchy;
//   onDisable  each time it stops being so;
//   onDestroy  once, when its object is destroyed (only if onCreate ran).

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class World;
struct TypeInfo;
class RefRemap;
class ObjectArena;

/// Base of all components. Owned by its GameObject; lives exactly as long as it. Cache-line
/// aligned: what a frame reads of a component (its flags, object and first fields) then starts
/// a line instead of straddling two.
class alignas(64) Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  /// Copies carry state but no identity: the copy gets its own object and lifecycle.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;

  /// The object this component is attached to (set before any hook runs).
  GameObject& gameObject() const { return *object_; }
  /// The world the object lives in.
  World& world() const;
  /// Registered class name ("GamePlayHandler"), or the C++ type name when unregistered.
  std::string typeName() const;
  /// Type description from the registry (null for unregistered test types).
  const TypeInfo* typeInfo() const { return type_; }
  /// Enabled flag; plain components are always enabled unless they override this.
  virtual bool isEnabled() const { return true; }
  /// Switches the component on or off; components without a switch ignore it.
  virtual void setEnabled(bool) {}
  /// Process-unique number, used to key physics pairs and stable sorting.
  std::uint64_t serial() const { return serial_; }

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// Called on a fresh copy so references into the copied tree can be pointed into the copy.
  virtual void remapRefs(const RefRemap&) {}

  /// Memory. The World builds a scene's components in its ObjectArena (`makeIn`); others
  /// (`addComponent<T>()`, tests) come from the heap. `delete` (and so a unique_ptr) gives the
  /// memory back to wherever it came from.
  static void* operator new(std::size_t size) { return ::operator new(size, std::align_val_t{alignof(Component)}); }
  static void operator delete(void* p) { ::operator delete(p, std::align_val_t{alignof(Component)}); }
  static void* operator new(std::size_t size, ObjectArena& arena);
  static void operator delete(void* p, ObjectArena& arena);  // a constructor threw
  static void operator delete(Component* c, std::destroying_delete_t);
  /// A new C(args...) in `arena` when it fits a block there, else on the heap.
  template <class C, class... Args>
  static C* makeIn(ObjectArena& arena, Args&&... args);

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint64_t serial_ = 0;
  bool created_ = false;         // onCreate has run
  bool enableNotified_ = false;  // onEnable ran and onDisable has not followed
  // What the world must do with it (a volume, a body, a script), found out once when it is
  // registered, so that showing and hiding objects costs no casts.
  enum Role : unsigned char { kVolume = 1, kBody = 2, kScript = 4, kPath = 8 };  // kPath: moved by the PathSystem
  unsigned char roles_ = 0;
  bool inArena_ = false;  // its memory is a block of an ObjectArena (set by makeIn)
  static constexpr std::size_t kArenaLargest = 32 * 64;  // ObjectArena::kLargest
};

template <class C, class... Args>
C* Component::makeIn(ObjectArena& arena, Args&&... args) {
  if constexpr (sizeof(C) > kArenaLargest) {
    return new C(std::forward<Args>(args)...);
  } else {
    C* c = new (arena) C(std::forward<Args>(args)...);
    c->inArena_ = true;
    return c;
  }
}

}  // namespace engine
