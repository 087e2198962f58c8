/*
 * Holds progress in one map of int-or-string values; each getter is its find method plus the
 * caller's default.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

int MemoryStore::getInt(const std::string& key, int defaultValue) {
  return findInt(key).value_or(defaultValue);
}

// Assignment also replaces a string held under the key, so a key never has two types.
void MemoryStore::setInt(const std::string& key, int value) { values_[key] = value; }

std::string MemoryStore::getString(const std::string& key, const std::string& defaultValue) {
  return findString(key).value_or(defaultValue);
}

void MemoryStore::setString(const std::string& key, const std::string& value) { values_[key] = value; }

std::optional<int> MemoryStore::findInt(const std::string& key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // The pointer is null when the key holds a string: after setString("a", "5"), getInt("a", 7)
  // returns 7.
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<std::string> MemoryStore::findString(const std::string& key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  return std::nullopt;
}

void MemoryStore::clear() { values_.clear(); }

}  // namespace engine
