// The player's persistent progress: the interface every store backend implements, and its error.
// Scripts read and write cash, diamonds, owned buses and the rest through it by exact key.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

/// A store that cannot be opened, read or written; the message names the file or key and the cause.
class StoreError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The player's persistent key-value table: 32-bit integers and strings by exact key.
/// A key holds one type at a time; reading it as the other type yields the default.
class ProgressStore {
public:
  virtual ~ProgressStore() = default;

  /// The stored integer, or defaultValue while the key is absent or holds a string.
  virtual int getInt(const std::string& key, int defaultValue = 0) = 0;
  /// Stores and commits at once (durable when it returns). Replaces a string under the same key.
  virtual void setInt(const std::string& key, int value) = 0;
  /// The stored string, or defaultValue while the key is absent or holds an integer.
  virtual std::string getString(const std::string& key, const std::string& defaultValue = "") = 0;
  /// Stores and commits at once (durable when it returns). Replaces an integer under the same key.
  virtual void setString(const std::string& key, const std::string& value) = 0;

  /// Typed look-ups for tests and the scenario runner: empty when absent or of the other type.
  virtual std::optional<int> findInt(const std::string& key) = 0;
  /// Typed look-up of a string: empty when absent or of the other type.
  virtual std::optional<std::string> findString(const std::string& key) = 0;

  /// Removes every key (fresh install; --reset-progress, scenario `store clear`).
  virtual void clear() = 0;
  /// A quiet moment (scene change, exit): fold the write-ahead log back. Never called per frame.
  virtual void checkpoint() {}
};

}  // namespace engine
