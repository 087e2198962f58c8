/*
 * Answers lookups by name or type, with null when nothing matches, and turns compiler type names
 * into short ones for messages and reference targets. Returned descriptions stay owned by the
 * registry.
 */
#include "engine/scene/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

namespace detail {

std::string demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && out ? out : name;
  // The demangler allocates with malloc; on failure the pointer is null, which free accepts.
  std::free(out);
  // Keeps what follows the last "::", so "engine::TextLabel" becomes "TextLabel".
  if (auto p = result.rfind("::"); p != std::string::npos) result = result.substr(p + 2);
  return result;
}

void wrongValue(const std::string& field, const char* expected, const Value& got) {
  throw std::invalid_argument(field + ": expected " + expected + ", got " + got.describe());
}

}  // namespace detail

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f->name == n) return f.get();
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  // Methods are stored by value, so registering another one later can invalidate a returned
  // pointer.
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const StaticFieldInfo* TypeInfo::staticField(std::string_view n) const {
  for (auto& s : statics)
    if (s.name == n) return &s;
  return nullptr;
}

Registry::Registry() { registerEngineTypes(*this); }

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void Registry::restoreStatics() const {
  for (auto& t : types_)
    for (auto& s : t->statics) s.restore();
}

}  // namespace engine
