// The SQLite progress store's own promises: files and rights, values other tools may have left,
// refusing foreign or busy files without touching them, failed writes, and surviving a kill.
#include "engine/store/SqliteStore.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

unsigned mode(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

/// Runs SQL on the file through a connection of its own, as an outside tool would.
std::string runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string result;
  char* error = nullptr;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
        return 0;
      },
      &result, &error);
  if (error) result = std::string("error: ") + error;
  sqlite3_free(error);
  sqlite3_close(db);
  return result;
}

/// Reads everything from a descriptor until the writer closes it.
std::string drain(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

/// Runs `body` in a forked child process. The result is what the body returned ("" when all went
/// as expected), the exception it threw, or how the child died.
std::string inChildProcess(const std::function<std::string()>& body) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    std::string message;
    try {
      message = body();
    } catch (const std::exception& e) {
      message = std::string("child threw: ") + e.what();
    }
    (void)!::write(report[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string message = drain(report[0]);
  ::close(report[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) message += " (child died with status " + std::to_string(status) + ")";
  return message;
}

class SqliteStoreTest : public ::testing::Test {
protected:
  testkit::TempFolder folder;
  fs::path file = folder.path() / "progress.db";
};

TEST_F(SqliteStoreTest, CreatesOwnerOnlyFoldersAndFiles) {
  const fs::path nested = folder.path() / "data" / "crosstown" / "progress.db";
  SqliteStore store(nested);
  store.setInt("UserCash", 40);
  EXPECT_EQ(mode(folder.path() / "data"), 0700u);
  EXPECT_EQ(mode(folder.path() / "data" / "crosstown"), 0700u);
  EXPECT_EQ(mode(nested), 0600u);
  EXPECT_EQ(mode(nested.string() + "-wal"), 0600u);
  EXPECT_EQ(mode(nested.string() + ".lock"), 0600u);
  EXPECT_EQ(store.file(), nested);
}

TEST_F(SqliteStoreTest, CheckpointFoldsTheLogBackAndKeepsEveryValue) {
  SqliteStore store(file);
  for (int i = 0; i < 50; ++i) store.setInt("Levels", i);
  store.setString("LastChestOpen", "638712345678901234");
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
  store.checkpoint();
  EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
  EXPECT_EQ(store.getInt("Levels"), 49);
  // What an outside reader of the main file sees, with the log folded in.
  EXPECT_EQ(runSql(file, "SELECT value FROM kv WHERE key = 'LastChestOpen'"), "638712345678901234");
}

TEST_F(SqliteStoreTest, ValuesTheGameNeverWritesReadAsTheDefault) {
  SqliteStore(file).setInt("seed", 1);  // creates the table
  ASSERT_EQ(runSql(file,
                   "INSERT INTO kv VALUES ('tooBig', 2147483648), ('tooSmall', -2147483649), "
                   "('huge', 1099511627776), ('max', 2147483647), ('real', 3.5), ('blob', x'00ff'), "
                   "('null', NULL)"),
            "");
  SqliteStore store(file);
  for (const char* key : {"tooBig", "tooSmall", "huge", "real", "blob", "null"}) {
    EXPECT_EQ(store.getInt(key, -7), -7) << key;
    EXPECT_EQ(store.findInt(key), std::nullopt) << key;
    EXPECT_EQ(store.getString(key, "d"), "d") << key;
  }
  EXPECT_EQ(store.findInt("max"), 2147483647);
  store.setInt("tooBig", 5);  // the game's own write replaces it
  EXPECT_EQ(store.getInt("tooBig"), 5);
}

TEST_F(SqliteStoreTest, RefusesFilesThatAreNotProgressDatabasesAndLeavesThemUntouched) {
  const fs::path otherApp = folder.path() / "other.db";
  ASSERT_EQ(runSql(otherApp, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES ('ann', 3)"), "");
  const fs::path truncated = folder.path() / "truncated.db";
  {
    SqliteStore store(truncated);
    for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  writeFile(truncated, readFile(truncated).substr(0, 100));  // header only: the pages are lost

  struct Case {
    fs::path file;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {folder.path() / "short.txt", "is not a progress database"},
      {folder.path() / "long.txt", "is not a progress database"},
      {otherApp, "is not a progress database"},
      {truncated, "is damaged"},
  };
  writeFile(cases[0].file, "hello");
  std::string page;
  for (int i = 0; i < 400; ++i) page += "UserCash=500; Diamond=3\n";
  writeFile(cases[1].file, page);

  for (const Case& c : cases) {
    const std::string before = readFile(c.file);
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second attempt must meet the same file
      try {
        SqliteStore store(c.file);
        ADD_FAILURE() << c.file << " was opened";
      } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"" + c.file.string() + "\""));
        EXPECT_THAT(e.what(), HasSubstr(c.expected));
      }
    }
    EXPECT_EQ(readFile(c.file), before) << c.file;
    EXPECT_FALSE(fs::exists(c.file.string() + "-wal")) << c.file;
  }
}

TEST_F(SqliteStoreTest, RefusesAStoreInUseByAnotherRunningGame) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t other = ::fork();
  if (other == 0) {  // the first game: opens the store and keeps it until told to quit
    ::close(ready[0]);
    ::close(release[1]);
    {
      SqliteStore store(file);
      store.setInt("UserCash", 70);
      (void)!::write(ready[1], "1", 1);
      char go;
      (void)!::read(release[0], &go, 1);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the first game did not open its store";

  try {
    SqliteStore second(file);
    ADD_FAILURE() << "a second game opened the store in use";
  } catch (const StoreError& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"" + file.string() + "\" is in use by another running game"));
  }

  ::close(release[1]);  // the first game quits
  int status = 0;
  ::waitpid(other, &status, 0);
  ::close(ready[0]);
  SqliteStore store(file);
  EXPECT_EQ(store.getInt("UserCash"), 70);
}

TEST_F(SqliteStoreTest, FailedWriteNamesTheKeyAndKeepsTheOldValue) {
  // A file size limit makes every further write fail as on a full disk; it is set in a child
  // so that this test process keeps its own limits.
  const std::string report = inChildProcess([&]() -> std::string {
    SqliteStore store(file);
    store.setInt("UserCash", 500);
    store.setString("LastChestOpen", "100");
    std::signal(SIGXFSZ, SIG_IGN);
    const auto limit = static_cast<rlim_t>(std::max(fs::file_size(file), fs::file_size(file.string() + "-wal")));
    const rlimit full{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &full) != 0) return "could not limit the file size";
    try {
      store.setString("LastChestOpen", std::string(64 * 1024, '9'));
      return "the write past the limit reported success";
    } catch (const StoreError& e) {
      const std::string what = e.what();
      if (what.find("could not save \"LastChestOpen\" to progress store \"" + file.string() + "\": ") ==
          std::string::npos)
        return "unexpected message: " + what;
    }
    if (store.getString("LastChestOpen") != "100") return "the old value was lost in this process";
    if (store.getInt("UserCash") != 500) return "another key was lost";
    return "";
  });
  EXPECT_EQ(report, "");
  SqliteStore store(file);
  EXPECT_EQ(store.getString("LastChestOpen"), "100");
  EXPECT_EQ(store.getInt("UserCash"), 500);
}

// A game killed at any moment (the phone's task killer, a crash) must leave a store that opens,
// passes SQLite's integrity check and holds the last value it committed.
TEST_F(SqliteStoreTest, KilledWriterLeavesAConsistentStoreWithItsLastCommit) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMs(1, 60);
  int committed = 0;  // the highest step the children reported as committed
  for (int round = 0; round < 12; ++round) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {  // writes steps in a loop; each step is reported once both sets returned
      ::close(report[0]);
      SqliteStore store(file);
      // Goes on after the last step whose both sets are stored.
      for (int step = std::stoi(store.getString("stepText", "0")) + 1;; ++step) {
        store.setInt("step", step);
        store.setString("stepText", std::to_string(step));
        (void)!::write(report[1], &step, sizeof step);
        if (step % 25 == 0) store.checkpoint();  // so that some kills land inside a checkpoint
      }
    }
    ::close(report[1]);
    const int delay = delayMs(random);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    const std::string reports = drain(report[0]);
    ::close(report[0]);
    for (std::size_t at = 0; at + sizeof(int) <= reports.size(); at += sizeof(int))
      std::memcpy(&committed, reports.data() + at, sizeof(int));

    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay) +
                 " ms, last reported step " + std::to_string(committed));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself";
    std::optional<SqliteStore> store;
    ASSERT_NO_THROW(store.emplace(file));
    EXPECT_EQ(runSql(file, "PRAGMA integrity_check"), "ok");
    // The kill may come after a set committed but before its report went out.
    const int step = store->getInt("step");
    const int text = std::stoi(store->getString("stepText", "0"));
    EXPECT_TRUE(step == committed || step == committed + 1) << "step " << step;
    EXPECT_TRUE(text == step || text == step - 1) << "stepText " << text << ", step " << step;
    EXPECT_GE(text, committed);
    committed = text;  // the next child goes on from there
  }
  EXPECT_GT(committed, 0) << "no child got to commit anything";
}

}  // namespace
}  // namespace engine
