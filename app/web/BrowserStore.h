// The progress store of the browser build: the page's localStorage, one item per key, written
// at once on every set. Compiled only under emscripten.
#pragma once

#include "engine/store/ProgressStore.h"

#include <string>

namespace app {

/// Keeps the player's progress in the browser's localStorage for this page's origin (scheme, host
/// and port). Each key is one item named prefix + key whose text carries the value's type:
/// "i:" and a decimal integer, or "s:" and the string. Bytes map one to one onto the item's
/// characters, so any key or value comes back exactly as it was stored. Items of other pages on
/// the same origin, and items of this prefix that the game never writes, are left alone.
class BrowserStore : public engine::ProgressStore {
public:
  /// Throws engine::StoreError when the browser gives no localStorage (storage turned off, some private
  /// windows); the message says why.
  explicit BrowserStore(std::string prefix = "crosstown/");

  int getInt(const std::string& key, int defaultValue = 0) override;
  /// Throws engine::StoreError naming the key when the browser refuses the write (storage full); the
  /// old value stays.
  void setInt(const std::string& key, int value) override;
  std::string getString(const std::string& key, const std::string& defaultValue = "") override;
  /// Throws engine::StoreError naming the key when the browser refuses the write; the old value stays.
  void setString(const std::string& key, const std::string& value) override;
  std::optional<int> findInt(const std::string& key) override;
  std::optional<std::string> findString(const std::string& key) override;
  /// Removes this store's items only.
  void clear() override;

private:
  std::optional<std::string> read(const std::string& key) const;
  void write(const std::string& key, const std::string& item);

  std::string prefix_;
};

}  // namespace app
