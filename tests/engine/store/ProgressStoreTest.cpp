// Behaviour every progress store backend shares: defaults, one type per key, exact keys, clear.
// Each case runs on the memory store and on the SQLite store, the latter also after a reopen.
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct MemoryBackend {
  MemoryStore store;
  ProgressStore& get() { return store; }
  void reopen() {}  // nothing outlives the object, and nothing needs to
};

struct SqliteBackend {
  testkit::TempFolder folder;
  std::unique_ptr<SqliteStore> store = std::make_unique<SqliteStore>(folder.path() / "progress.db");
  ProgressStore& get() { return *store; }
  /// Closes the file and opens it again, as the next launch of the game does.
  void reopen() {
    store.reset();
    store = std::make_unique<SqliteStore>(folder.path() / "progress.db");
  }
};

template <class Backend>
class ProgressStoreTest : public ::testing::Test {
protected:
  Backend backend;
  ProgressStore& store() { return backend.get(); }
  /// Runs the check on the open store, then again after closing and reopening it.
  template <class Check>
  void nowAndAfterReopen(Check check) {
    check();
    backend.reopen();
    check();
  }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(ProgressStoreTest, Backends);

TYPED_TEST(ProgressStoreTest, AbsentKeysYieldTheReadersDefault) {
  ProgressStore& s = this->store();
  EXPECT_EQ(s.getInt("UserCash"), 0);
  EXPECT_EQ(s.getInt("ShowRateDialog", 1), 1);
  EXPECT_EQ(s.getInt("sound", 2), 2);
  EXPECT_EQ(s.getString("LastChestOpen", "0"), "0");
  EXPECT_EQ(s.getString("LastChestOpen"), "");
  EXPECT_EQ(s.findInt("UserCash"), std::nullopt);
  EXPECT_EQ(s.findString("LastChestOpen"), std::nullopt);
}

TYPED_TEST(ProgressStoreTest, ReadingTheOtherTypeYieldsTheDefault) {
  ProgressStore& s = this->store();
  s.setString("LastChestOpen", "42");  // digits, yet text: must not read as the integer 42
  s.setInt("Diamond", 7);
  this->nowAndAfterReopen([&] {
    ProgressStore& r = this->store();
    EXPECT_EQ(r.getInt("LastChestOpen", -5), -5);
    EXPECT_EQ(r.findInt("LastChestOpen"), std::nullopt);
    EXPECT_EQ(r.getString("LastChestOpen", "0"), "42");
    EXPECT_EQ(r.getString("Diamond", "none"), "none");
    EXPECT_EQ(r.findString("Diamond"), std::nullopt);
    EXPECT_EQ(r.getInt("Diamond"), 7);
  });
}

TYPED_TEST(ProgressStoreTest, OverwriteReplacesValueAndType) {
  ProgressStore& s = this->store();
  s.setInt("UserCash", 40);
  s.setInt("UserCash", 540);
  EXPECT_EQ(s.getInt("UserCash"), 540);

  s.setString("UserCash", "rich");
  this->nowAndAfterReopen([&] {
    EXPECT_EQ(this->store().findInt("UserCash"), std::nullopt);
    EXPECT_EQ(this->store().findString("UserCash"), "rich");
  });

  this->store().setInt("UserCash", 3);
  this->nowAndAfterReopen([&] {
    EXPECT_EQ(this->store().findString("UserCash"), std::nullopt);
    EXPECT_EQ(this->store().findInt("UserCash"), 3);
  });
}

TYPED_TEST(ProgressStoreTest, WholeIntegerRangeRoundTrips) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"min", INT_MIN}, {"max", INT_MAX}, {"minusOne", -1}, {"zero", 0}, {"big", 1 << 30}};
  for (const auto& [key, value] : cases) this->store().setInt(key, value);
  this->nowAndAfterReopen([&] {
    for (const auto& [key, value] : cases) {
      EXPECT_EQ(this->store().findInt(key), value) << key;
      EXPECT_EQ(this->store().getInt(key, 99), value) << key;
    }
  });
}

TYPED_TEST(ProgressStoreTest, OddKeysAreStoredAsThemselves) {
  // Each key gets its own value: any two keys that collapsed into one would show up here.
  const std::vector<std::string> keys = {
      "Bus1Status",
      "bus1status",   // keys are compared exactly, case included
      "Bus1Status ",  // and trailing blanks
      "",
      "it's",
      "say \"hi\"",
      "x'); DELETE FROM kv; --",
      "a;b;c",
      "%_*?",
      "Ключ-🚌-鍵",
      std::string("nul\0inside", 10),
      "nul",
  };
  for (std::size_t i = 0; i < keys.size(); ++i) this->store().setInt(keys[i], static_cast<int>(100 + i));
  this->store().setString("it's text", "it's; \"quoted\"");
  this->nowAndAfterReopen([&] {
    for (std::size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(this->store().findInt(keys[i]), static_cast<int>(100 + i)) << "key #" << i << ": " << keys[i];
    EXPECT_EQ(this->store().findString("it's text"), "it's; \"quoted\"");
    EXPECT_EQ(this->store().findInt("Bus2Status"), std::nullopt);
  });
}

TYPED_TEST(ProgressStoreTest, StringValuesRoundTripByteForByte) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},  // an empty string is a stored value, not an absent key
      {"LastChestOpen", "638712345678901234"},
      {"quotes", "'\"; DROP TABLE kv; --"},
      {"unicode", "Grüße 🚌 東京"},
      {"nul", std::string("a\0b", 3)},
      {"long", std::string(1 << 20, 'x')},
  };
  for (const auto& [key, value] : cases) this->store().setString(key, value);
  this->nowAndAfterReopen([&] {
    for (const auto& [key, value] : cases) {
      EXPECT_EQ(this->store().findString(key), value) << key;
      EXPECT_EQ(this->store().getString(key, "default"), value) << key;
    }
  });
}

TYPED_TEST(ProgressStoreTest, ClearRemovesEveryKey) {
  ProgressStore& s = this->store();
  s.setInt("UserCash", 900);
  s.setInt("Bus3Status", 1);
  s.setString("LastChestOpen", "5");
  s.clear();
  this->nowAndAfterReopen([&] {
    EXPECT_EQ(this->store().findInt("UserCash"), std::nullopt);
    EXPECT_EQ(this->store().findInt("Bus3Status"), std::nullopt);
    EXPECT_EQ(this->store().getString("LastChestOpen", "0"), "0");
  });
  this->store().setInt("UserCash", 1);  // still usable after clearing
  EXPECT_EQ(this->store().getInt("UserCash"), 1);
}

}  // namespace
}  // namespace engine
