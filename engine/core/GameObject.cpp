/*
 * Implements a node of the scene tree: its activity, its world-space transform and its components.
 * Activity is cached in live_, which refreshLive carries down the tree before setActive has the
 * world activate or deactivate it. World positions and rotations are not cached here but worked
 * out from the parent chain on each call.
 */
#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ObjectArena.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : name_(std::move(name)), world_(&world) {}

GameObject::~GameObject() = default;

void* GameObject::operator new(std::size_t size, ObjectArena& arena) { return arena.allocate(size); }

void GameObject::operator delete(void* p, ObjectArena&) { ObjectArena::release(p); }

void GameObject::operator delete(void* p) { ObjectArena::release(p); }

GameObject* GameObject::root() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<GameObject*>(o);
}

bool GameObject::isTemplate() const { return root()->prototype_; }

void GameObject::refreshLive() {
  // Live: active itself, below a live parent, or a root of the running scene (not a template, not
  // a tree still being built aside). Where this object's state stays, so does every descendant's.
  const bool live = activeSelf_ && (parent_ ? parent_->live_ : !prototype_ && !pending_);
  if (live == live_) return;
  live_ = live;
  world_->objectLiveChanged(*this);
  // Children read the live_ stored above, so it must be set first. A child that is itself switched
  // off is not live whatever its parent does, so its subtree is skipped.
  for (GameObject* c : children_)
    if (c->activeSelf_) c->refreshLive();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasLive = live_;
  activeSelf_ = active;
  refreshLive();
  const bool isLive = live_;
  // Below a parent that is not live, activeSelf_ changes but live_ does not, and the world has
  // nothing to do.
  if (wasLive == isLive) return;
  if (isLive)
    world_->activateTree(*this);
  else
    world_->deactivateTree(*this);
}

glm::mat4 GameObject::localToWorld() const {
  glm::mat4 m = transform_.localMatrix();
  for (const GameObject* p = parent_; p; p = p->parent_) {
    // Adding to the translation column equals the full product here: an object at (1,0,0) below a
    // parent at (5,0,2) gets (6,0,2).
    if (p->transform_.isTranslationOnly())
      m[3] += glm::vec4(p->transform_.localPosition, 0.0f);  // most groups only move their children
    else
      m = p->transform_.localMatrix() * m;
  }
  return m;
}

glm::vec3 GameObject::position() const {
  if (!parent_) return transform_.localPosition;
  if (parent_->transform_.isTranslationOnly() && !parent_->parent_)
    return parent_->transform_.localPosition + transform_.localPosition;
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return glm::vec3(parent_->localToWorld() * glm::vec4(transform_.localPosition, 1.0f));
}

void GameObject::setPositionBelow(const glm::vec3& world) {
  // Needs a parent whose matrix can be inverted; a zero scale on any axis above rules that out.
  transform_.localPosition = glm::vec3(glm::affineInverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat GameObject::rotation() const {
  glm::quat q = transform_.localRotation;
  for (const GameObject* p = parent_; p; p = p->parent_) q = p->transform_.localRotation * q;
  return q;
}

void GameObject::setRotationBelow(const glm::quat& world) {
  // Undoes the parent's world rotation, so that rotation() multiplies back to the requested one.
  transform_.localRotation = glm::inverse(parent_->rotation()) * world;
}

glm::vec3 GameObject::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 GameObject::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 GameObject::up() const { return rotation() * glm::vec3(0, 1, 0); }

GameObject& GameObject::child(std::size_t i) const {
  if (i >= children_.size())
    throw std::out_of_range("'" + name_ + "' has no child number " + std::to_string(i) + " (it has " +
                            std::to_string(children_.size()) + ")");
  return *children_[i];
}

GameObject* GameObject::findChild(const std::string& name) const {
  // Looks at direct children only; among equal names the first in child order wins.
  for (GameObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = "/" + name_;
  const GameObject* o = this;
  for (; o->parent_; o = o->parent_) p = "/" + o->parent_->name_ + p;
  // For a Car below Road this gives "/Road/Car", or "template:Road/Car" when the root is a
  // prototype; substr drops the leading slash.
  if (o->prototype_) return "template:" + p.substr(1);
  return p;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set before attachComponent so the world sees a component that knows its object.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_->attachComponent(*this, c);
  return c;
}

}  // namespace engine
