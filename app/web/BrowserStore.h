// The progress store of the browser build: the page's localStorage, one item per key, written
// at once on every set. Compiled only under emscripten.
#pragma once

#include "engine/store/ProgressStore.h"

#include <functional>
#include <map>
#include <string>

namespace app {

/// Keeps the player's progress in the browser's localStorage for this page's origin (scheme, host
/// and port). Each key is one item named prefix + key whose text carries the value's type:
/// "i:" and a decimal integer, or "s:" and the string. Bytes map one to one onto the item's
/// characters, so any key or value comes back exactly as it was stored. Items of other pages on
/// the same origin, and items of this prefix that the game never writes, are left alone.
///
/// When the browser refuses a write (storage full, a quota, the game taken over by another tab),
/// the store goes on in memory for the rest of the page's life: that write and every later one
/// are kept in memory only and read back from there, and nothing more is written to the
/// browser's storage, so what it holds stays the progress as it was up to some write, whole
/// (never half of one step's writes with a later step's). What it held is never removed.
class BrowserStore : public engine::ProgressStore {
public:
  /// Told once, with the browser's reason, when the store goes on in memory.
  using Refused = std::function<void(const std::string& why)>;

  /// Throws engine::StoreError when the browser gives no localStorage (storage turned off, some private
  /// windows); the message says why.
  explicit BrowserStore(std::string prefix = "crosstown/");

  /// `refused` (may be empty) hears of the first refused write.
  void onRefused(Refused refused) { refused_ = std::move(refused); }
  /// True once a write was refused and the progress lives in memory.
  bool inMemory() const { return inMemory_; }

  int getInt(const std::string& key, int defaultValue = 0) override;
  /// Never throws for a refused write: the value is kept in memory (see the class comment).
  void setInt(const std::string& key, int value) override;
  std::string getString(const std::string& key, const std::string& defaultValue = "") override;
  /// Never throws for a refused write: the value is kept in memory.
  void setString(const std::string& key, const std::string& value) override;
  std::optional<int> findInt(const std::string& key) override;
  std::optional<std::string> findString(const std::string& key) override;
  /// Removes this store's items only (in memory only, once the store lives there).
  void clear() override;

private:
  std::optional<std::string> read(const std::string& key) const;
  void write(const std::string& key, const std::string& item);

  std::string prefix_;
  bool inMemory_ = false;
  std::map<std::string, std::string> memory_;  // once in memory: the items written since, by key
  bool clearedInMemory_ = false;  // a clear() in memory hides every stored item
  Refused refused_;
};

}  // namespace app
