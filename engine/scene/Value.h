#pragma once
// Value: a field's or an argument's value as the scene files, buttons and the scenario runner
// handle them, without knowing the script's C++ types.

#include <string>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

/// Nothing, a bool, int, float, text, vector, or a reference to an object or a component.
struct Value {
  using Data = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                            Ref<GameObject>, Ref<Component>>;
  Data data;

  Value() = default;
  template <class T>
  Value(T v) : data(std::move(v)) {}
  Value(const char* text) : data(std::string(text)) {}

  bool isNone() const { return std::holds_alternative<std::monostate>(data); }
  /// Readable form for messages: 3, 0.5, true, "text", /path/to/object, (1, 2, 3).
  std::string describe() const;
};

}  // namespace engine
