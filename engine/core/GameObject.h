#pragma once
// GameObject: a node of the scene — name, tag, own active flag, parent and ordered children, a
// local transform and its components. Objects are owned by the World; scripts hold Ref<GameObject>.
// "Show" and "hide" in the game are setActive(true / false).

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class ObjectArena;

/// A scene object. Created and destroyed only through the World. Cache-line aligned, so that the
/// fields a frame reads (world, parent, transform, flags) share one line.
class alignas(64) GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();
  /// Objects live in their World's ObjectArena (one per scene); `delete` gives the block back.
  static void* operator new(std::size_t size, ObjectArena& arena);
  static void operator delete(void* p, ObjectArena& arena);  // the constructor threw
  static void operator delete(void* p);
  static void* operator new(std::size_t) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }

  /// The object's own active flag (what the game shows or hides).
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its ancestors, in the running scene (never true for templates).
  /// Kept up to date as objects are shown, hidden and join the scene, so asking is free.
  bool activeInHierarchy() const { return live_; }
  /// Shows or hides the object; components below it get onEnable/onDisable as their hierarchy
  /// activity changes, routines of deactivated scripts stop, trigger overlaps end silently.
  void setActive(bool active);

  /// Local transform (relative to the parent).
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  /// World placement, derived from the parents.
  glm::mat4 localToWorld() const;
  /// When no ancestor turns or scales (groups that only move what they hold), the world position
  /// of this object's origin, and true; false otherwise (then use localToWorld()).
  bool positionIfParentsOnlyMove(glm::vec3& world) const {
    glm::vec3 at = transform_.localPosition;
    for (const GameObject* p = parent_; p; p = p->parent_) {
      if (!p->transform_.isTranslationOnly()) return false;
      at += p->transform_.localPosition;
    }
    world = at;
    return true;
  }
  glm::vec3 position() const;
  void setPosition(const glm::vec3& world) {
    // A root, or a child of a root group that only moves (the traffic): no matrix to invert.
    if (!parent_)
      transform_.localPosition = world;
    else if (!parent_->parent_ && parent_->transform_.isTranslationOnly())
      transform_.localPosition = world - parent_->transform_.localPosition;
    else
      setPositionBelow(world);
  }
  glm::quat rotation() const;
  void setRotation(const glm::quat& world) {
    // Most parents (groups) do not turn what they hold: then the local rotation is the world one.
    const GameObject* turning = parent_;
    while (turning && turning->transform_.hasNoRotation()) turning = turning->parent_;
    if (turning)
      setRotationBelow(world);
    else
      transform_.localRotation = world;
  }
  /// World directions of the object's local axes: forward +Z, right +X, up +Y.
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  /// Moves by a world-space offset.
  void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  /// Child number i in child order; throws std::out_of_range naming the object when absent.
  GameObject& child(std::size_t i) const;
  const std::vector<GameObject*>& children() const { return children_; }
  /// The first direct child with this name, or nullptr.
  GameObject* findChild(const std::string& name) const;
  /// "/root/child/grandchild" from the scene root (or "template:Name/..." inside a template).
  std::string path() const;

  /// The first component of type T on this object, or nullptr.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// The first T on this object or below it (pre-order), active or not.
  template <class T>
  T* getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  /// Attaches a new component; its onCreate/onEnable run at once if the object is active.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& addComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  /// A destroy was requested; the object goes away at the end of the frame.
  bool isDestroying() const { return destroying_; }
  /// Part of an object template (a prototype for copies, never live itself).
  bool isTemplate() const;

 private:
  friend class World;
  friend class SceneBuilder;
  GameObject(World& world, std::string name);
  GameObject* root() const;
  /// Recomputes activeInHierarchy for this object and, where it changed, below it.
  void refreshLive();
  // setPosition / setRotation under parents that turn or scale.
  void setPositionBelow(const glm::vec3& world);
  void setRotationBelow(const glm::quat& world);

  std::string name_;
  std::string tag_ = "Untagged";
  // What every frame reads of a moving object, side by side (one cache line; see alignas above).
  World* world_;
  GameObject* parent_ = nullptr;
  Transform transform_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool prototype_ = false;  // set on the root of a template
  bool pending_ = false;    // built by a background scene load, not yet part of the scene
  bool live_ = false;       // activeInHierarchy(): see refreshLive()
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  ObjectId id_;
};

}  // namespace engine
