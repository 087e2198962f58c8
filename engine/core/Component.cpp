/*
 * Links a component to its object, world and registered type, and gives Ref the id it checks for
 * life.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace engine {

Component::Component(const Component& other) : type_(other.type_) {}

World& Component::world() const { return object_->world(); }

std::string Component::typeName() const {
  if (type_) return type_->name;
  return detail::demangle(typeid(*this).name());
}

MissingReference::MissingReference(const std::string& field)
    : std::runtime_error("missing reference: field '" + field + "' holds no object"), field_(field) {}

namespace detail {
ObjectId ownerOf(const GameObject* object) { return object->id(); }
// A component has no id of its own: its Ref empties with the object, so it must already be
// attached.
ObjectId ownerOf(const Component* component) { return component->gameObject().id(); }
}  // namespace detail

}  // namespace engine
