/*
 * Gives components their copy rule, memory handling and names. Storage comes from an ObjectArena
 * or from the aligned heap, and the inArena_ flag decides where deletion returns it.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace engine {

// Object, serial, lifecycle flags, roles and inArena_ keep their defaults, so a heap copy of an
// arena component is freed correctly.
Component::Component(const Component& other) : type_(other.type_) {}

void* Component::operator new(std::size_t size, ObjectArena& arena) {
  static_assert(kArenaLargest == ObjectArena::kLargest);
  return arena.allocate(size);
}

void Component::operator delete(void* p, ObjectArena&) { ObjectArena::release(p); }

void Component::operator delete(Component* c, std::destroying_delete_t) {
  // Read first, because the flag is part of the object that the explicit destructor call ends.
  const bool inArena = c->inArena_;
  c->~Component();
  if (inArena) ObjectArena::release(c);
  else ::operator delete(c, std::align_val_t{alignof(Component)});
}

World& Component::world() const { return object_->world(); }

std::string Component::typeName() const {
  if (type_) return type_->name;
  return detail::demangle(typeid(*this).name());
}

MissingReference::MissingReference(const std::string& field)
    : std::runtime_error("missing reference: field '" + field + "' holds no object"), field_(field) {}

namespace detail {
ObjectId ownerOf(const GameObject* object) { return object->id(); }
ObjectId ownerOf(const Component* component) { return component->gameObject().id(); }
}  // namespace detail

}  // namespace engine
