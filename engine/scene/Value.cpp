/*
 * Turns a Value into message text, with the format picked at compile time for each type the
 * variant can hold.
 */
#include "engine/scene/Value.h"

#include <sstream>

namespace engine {

std::string Value::describe() const {
  std::ostringstream out;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        // A bool needs its own branch, or the stream would print 1 or 0. Numbers reach the last
        // branch and get the stream's default six significant digits, so 0.1234567f reads
        // 0.123457. Quotes inside a string are not escaped.
        if constexpr (std::is_same_v<V, std::monostate>) out << "nothing";
        else if constexpr (std::is_same_v<V, bool>) out << (v ? "true" : "false");
        else if constexpr (std::is_same_v<V, std::string>) out << '"' << v << '"';
        else if constexpr (std::is_same_v<V, glm::vec2>) out << "(" << v.x << ", " << v.y << ")";
        else if constexpr (std::is_same_v<V, glm::vec3>) out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
        else if constexpr (std::is_same_v<V, glm::vec4>) out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
        else if constexpr (std::is_same_v<V, Ref<GameObject>>) out << (v ? v->path() : std::string("empty reference"));
        else if constexpr (std::is_same_v<V, Ref<Component>>)
          out << (v ? v->gameObject().path() + "#" + v->typeName() : std::string("empty reference"));
        else out << v;
      },
      data);
  return out.str();
}

}  // namespace engine
