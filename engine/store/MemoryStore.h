// A progress store held in memory only: for tests and `--store memory`; gone when it is destroyed.
#pragma once

#include "engine/store/ProgressStore.h"

#include <map>
#include <variant>

namespace engine {

/// Keeps the player's progress in this object only; nothing reaches the disk.
class MemoryStore : public ProgressStore {
public:
  int getInt(const std::string& key, int defaultValue = 0) override;
  void setInt(const std::string& key, int value) override;
  std::string getString(const std::string& key, const std::string& defaultValue = "") override;
  void setString(const std::string& key, const std::string& value) override;
  std::optional<int> findInt(const std::string& key) override;
  std::optional<std::string> findString(const std::string& key) override;
  void clear() override;

private:
  std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace engine
