// The progress store treats keys and values as data: its statements are fixed SQL texts with
// bound parameters, so text shaped like SQL is stored and read back as itself, matches no other
// key, and changes nothing else in the database.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Keys and values that would change a statement built by pasting text into SQL.
const std::vector<std::string> kHostile = {
    "'; DROP TABLE kv; --",
    "x'); DELETE FROM kv WHERE ('1'='1",
    "' OR '1'='1",
    "\" OR \"\"=\"",
    "UserCash'--",
    "a;b;c",
    "?1",
    ":key",
    "@key",
    "$key",
    "%",
    "_",
    "\\'",
    std::string("UserCash\0' OR 1=1 --", 20),
};

// Every row of the store's table, read through SQLite directly: key -> (type, value as text).
std::map<std::string, std::pair<std::string, std::string>> rawRows(const fs::path& file) {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << file;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "the kv table is gone: " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto text = [&](int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_blob(st, column)),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
      };
      rows[text(0)] = {text(1), text(2)};
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

class StoreBindingTest : public ::testing::Test {
 protected:
  testkit::TempFolder folder;
  fs::path file = folder.path() / "progress.db";
};

TEST_F(StoreBindingTest, SqlShapedKeysAndValuesAreStoredAsThemselvesAndTouchNothingElse) {
  {
    engine::SqliteStore store(file);
    store.setInt("UserCash", 900);
    store.setString("LastChestOpen", "638712345678901234");
    for (std::size_t i = 0; i < kHostile.size(); ++i) {
      store.setInt(kHostile[i], static_cast<int>(i));
      store.setString("text " + kHostile[i], kHostile[i]);
    }
    for (std::size_t i = 0; i < kHostile.size(); ++i) {
      EXPECT_EQ(store.findInt(kHostile[i]), static_cast<int>(i)) << kHostile[i];
      EXPECT_EQ(store.findString("text " + kHostile[i]), kHostile[i]) << kHostile[i];
    }
    EXPECT_EQ(store.getInt("UserCash"), 900);
  }
  // Looked at from outside: exactly the rows written, each key and value byte for byte.
  const auto rows = rawRows(file);
  EXPECT_EQ(rows.size(), 2 + 2 * kHostile.size());
  EXPECT_EQ(rows.at("UserCash"), std::make_pair(std::string("integer"), std::string("900")));
  for (std::size_t i = 0; i < kHostile.size(); ++i) {
    ASSERT_TRUE(rows.count(kHostile[i])) << "key missing: " << kHostile[i];
    EXPECT_EQ(rows.at(kHostile[i]), std::make_pair(std::string("integer"), std::to_string(i)));
    EXPECT_EQ(rows.at("text " + kHostile[i]), std::make_pair(std::string("text"), kHostile[i]));
  }
  // And the same after a relaunch.
  engine::SqliteStore again(file);
  for (std::size_t i = 0; i < kHostile.size(); ++i) EXPECT_EQ(again.findInt(kHostile[i]), static_cast<int>(i));
}

TEST_F(StoreBindingTest, AbsentSqlShapedKeysMatchNoOtherKey) {
  engine::SqliteStore store(file);
  store.setInt("UserCash", 900);
  store.setString("LastChestOpen", "5");
  // A pasted "OR 1=1" or a LIKE pattern would find the rows above.
  for (const std::string& key : kHostile) {
    EXPECT_EQ(store.findInt(key), std::nullopt) << key;
    EXPECT_EQ(store.findString(key), std::nullopt) << key;
    EXPECT_EQ(store.getInt(key, -7), -7) << key;
    EXPECT_EQ(store.getString(key, "none"), "none") << key;
  }
  store.clear();
  store.setInt("Diamond", 3);
  EXPECT_EQ(store.findInt("Diamond"), 3);
}

TEST(StoreStatements, EverySqlTextIsFixedInTheSource) {
  // No statement may be assembled from a key or value: every call that hands SQL to SQLite gets
  // a string literal (or, inside the two helpers, their `const char* sql` parameter).
  const fs::path source = fs::path(CROSSTOWN_TEST_DIR) / ".." / "engine" / "store" / "SqliteStore.cpp";
  std::ifstream in(source);
  ASSERT_TRUE(in) << source;
  std::stringstream text;
  text << in.rdbuf();
  const std::string code = text.str();

  for (const char* formatter : {"sqlite3_mprintf", "sqlite3_vmprintf", "sqlite3_snprintf", "sqlite3_str_"})
    EXPECT_EQ(code.find(formatter), std::string::npos) << formatter << " builds SQL from text";

  const std::regex direct(R"(sqlite3_(?:exec|prepare\w*)\s*\(\s*[^,]+,\s*([^,]+),)");
  int directCalls = 0;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), direct); it != std::sregex_iterator(); ++it) {
    const std::string sql = (*it)[1];
    EXPECT_TRUE(sql.front() == '"' || sql == "sql") << "SQL from " << sql;
    ++directCalls;
  }
  const std::regex helper(R"((?:[^:\w])(?:execute|prepare)\s*\(\s*([^)\s][^)]*)\))");
  int helperCalls = 0;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), helper); it != std::sregex_iterator(); ++it) {
    const std::string argument = (*it)[1];
    if (argument.rfind("const char*", 0) == 0) continue;  // the helper's own definition
    EXPECT_EQ(argument.front(), '"') << "SQL from " << argument;
    ++helperCalls;
  }
  EXPECT_GT(directCalls, 0) << "the check no longer sees the store's SQLite calls";
  EXPECT_GT(helperCalls, 0) << "the check no longer sees the store's statements";
}

}  // namespace
