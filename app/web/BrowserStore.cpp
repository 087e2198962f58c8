#include "app/web/BrowserStore.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <memory>

namespace app {

namespace {

// The page side. Keys and item texts cross as bytes, each byte one character of the JavaScript
// string (0-255), so nothing is lost to a text encoding on the way.

// "" when localStorage can be written, else why not (malloc'd, freed by the caller).
EM_JS(char*, crosstown_storage_problem, (), {
  var why = "";
  try {
    var storage = window.localStorage;
    if (!storage) throw new Error("this browser has no localStorage");
    var probe = "crosstown-probe";
    storage.setItem(probe, "1");
    storage.removeItem(probe);
  } catch (e) {
    why = String(e && e.message ? e.message : e) || "storage is turned off";
  }
  var size = lengthBytesUTF8(why) + 1;
  var out = _malloc(size);
  stringToUTF8(why, out, size);
  return out;
});

// The item's bytes (malloc'd) with their count in *length; or null with *length -1 when the item
// is absent, -2 when the browser failed to read, -3 when it holds characters the game never writes.
EM_JS(char*, crosstown_storage_get, (const char* key, int keyLength, int* length), {
  var name = "";
  for (var i = 0; i < keyLength; ++i) name += String.fromCharCode(HEAPU8[key + i]);
  var item;
  try {
    item = window.localStorage.getItem(name);
  } catch (e) {
    HEAP32[length >> 2] = -2;
    return 0;
  }
  if (item === null) {
    HEAP32[length >> 2] = -1;
    return 0;
  }
  for (var j = 0; j < item.length; ++j)
    if (item.charCodeAt(j) > 255) {
      HEAP32[length >> 2] = -3;
      return 0;
    }
  var out = _malloc(item.length + 1);
  for (var k = 0; k < item.length; ++k) HEAPU8[out + k] = item.charCodeAt(k);
  HEAP32[length >> 2] = item.length;
  return out;
});

// Null when stored, else the browser's reason (malloc'd). A tab whose game was taken over by
// another tab writes nothing more (the page sets the flag when it loses the game's lock).
EM_JS(char*, crosstown_storage_set, (const char* key, int keyLength, const char* item, int itemLength), {
  if (Module.crosstownWritesStopped) {
    var taken = "the game is now open in another tab";
    var room = lengthBytesUTF8(taken) + 1;
    var reason = _malloc(room);
    stringToUTF8(taken, reason, room);
    return reason;
  }
  var name = "";
  for (var i = 0; i < keyLength; ++i) name += String.fromCharCode(HEAPU8[key + i]);
  var chunks = [];
  for (var at = 0; at < itemLength; at += 8192)
    chunks.push(String.fromCharCode.apply(null, HEAPU8.subarray(item + at, item + Math.min(itemLength, at + 8192))));
  try {
    window.localStorage.setItem(name, chunks.join(""));
    return 0;
  } catch (e) {
    var why = String(e && e.message ? e.message : e) || "the browser refused to store it";
    var size = lengthBytesUTF8(why) + 1;
    var out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
  }
});

// Removes every item whose name starts with the prefix; returns false when the browser refused.
EM_JS(int, crosstown_storage_clear, (const char* prefix, int prefixLength), {
  var start = "";
  for (var i = 0; i < prefixLength; ++i) start += String.fromCharCode(HEAPU8[prefix + i]);
  try {
    var storage = window.localStorage;
    var ours = [];
    for (var n = 0; n < storage.length; ++n) {
      var name = storage.key(n);
      if (name !== null && name.startsWith(start)) ours.push(name);
    }
    ours.forEach(function(name) { storage.removeItem(name); });
    return 1;
  } catch (e) {
    return 0;
  }
});

struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using PageText = std::unique_ptr<char, FreeText>;

constexpr const char* kIntTag = "i:";
constexpr const char* kStringTag = "s:";

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

std::optional<int> decodeInt(const std::string& item) {
  if (item.rfind(kIntTag, 0) != 0) return std::nullopt;
  const char* first = item.data() + 2;
  const char* last = item.data() + item.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::optional<std::string> decodeString(const std::string& item) {
  if (item.rfind(kStringTag, 0) != 0) return std::nullopt;
  return item.substr(2);
}

}  // namespace

BrowserStore::BrowserStore(std::string prefix) : prefix_(std::move(prefix)) {
  const PageText problem(crosstown_storage_problem());
  if (problem && *problem)
    throw engine::StoreError(std::string("the browser keeps no progress for this page: ") + problem.get());
}

std::optional<std::string> BrowserStore::read(const std::string& key) const {
  if (inMemory_) {
    if (const auto kept = memory_.find(key); kept != memory_.end()) return kept->second;
    if (clearedInMemory_) return std::nullopt;
  }
  const std::string name = prefix_ + key;
  int length = 0;
  const PageText bytes(crosstown_storage_get(name.data(), static_cast<int>(name.size()), &length));
  // A failed read must not pass for an absent key: the game would start the player from zero.
  if (length == -2) throw engine::StoreError("could not read " + quoted(key) + " from the browser's storage");
  if (!bytes || length < 0) return std::nullopt;
  return std::string(bytes.get(), static_cast<std::size_t>(length));
}

void BrowserStore::write(const std::string& key, const std::string& item) {
  if (!inMemory_) {
    const std::string name = prefix_ + key;
    const PageText problem(
        crosstown_storage_set(name.data(), static_cast<int>(name.size()), item.data(), static_cast<int>(item.size())));
    if (!problem) return;
    // From here on nothing more goes to the browser's storage: a later write that happened to
    // succeed (a little room freed) would leave a step there half written.
    inMemory_ = true;
    if (refused_) refused_("could not store " + quoted(key) + " in the browser's storage: " + problem.get());
  }
  memory_[key] = item;
}

int BrowserStore::getInt(const std::string& key, int defaultValue) { return findInt(key).value_or(defaultValue); }

void BrowserStore::setInt(const std::string& key, int value) { write(key, kIntTag + std::to_string(value)); }

std::string BrowserStore::getString(const std::string& key, const std::string& defaultValue) {
  return findString(key).value_or(defaultValue);
}

void BrowserStore::setString(const std::string& key, const std::string& value) { write(key, kStringTag + value); }

std::optional<int> BrowserStore::findInt(const std::string& key) {
  const std::optional<std::string> item = read(key);
  return item ? decodeInt(*item) : std::nullopt;
}

std::optional<std::string> BrowserStore::findString(const std::string& key) {
  const std::optional<std::string> item = read(key);
  return item ? decodeString(*item) : std::nullopt;
}

void BrowserStore::clear() {
  if (inMemory_) {
    memory_.clear();
    clearedInMemory_ = true;
    return;
  }
  if (!crosstown_storage_clear(prefix_.data(), static_cast<int>(prefix_.size())))
    throw engine::StoreError("could not clear the progress in the browser's storage");
}

}  // namespace app

#endif  // __EMSCRIPTEN__
