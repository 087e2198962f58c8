// The progress store kept in an SQLite database file in the player's data folder.
// Every set is committed and synced before it returns, so progress survives a crash or power loss.
#pragma once

#include "engine/store/ProgressStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The default progress store: one SQLite database file, held open and locked for the store's
/// lifetime so that a second running game on the same data folder is refused.
class SqliteStore : public ProgressStore {
public:
  /// Opens the database at `file`, creating it (0600) and its missing parent folders (0700) on
  /// first use. Throws StoreError when the file is not a progress database (leaving it untouched),
  /// is damaged, is in use by another running game, or cannot be opened.
  explicit SqliteStore(const std::filesystem::path& file);
  /// Folds the write-ahead log back into the database, closes it and releases the lock.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  /// Throws StoreError when the database cannot be read (never answers a failed read with the default).
  int getInt(const std::string& key, int defaultValue = 0) override;
  /// Throws StoreError naming the key when the write fails (disk full, read-only); the old value stays.
  void setInt(const std::string& key, int value) override;
  std::string getString(const std::string& key, const std::string& defaultValue = "") override;
  void setString(const std::string& key, const std::string& value) override;
  std::optional<int> findInt(const std::string& key) override;
  std::optional<std::string> findString(const std::string& key) override;
  void clear() override;
  /// Truncating checkpoint, a few ms: call at a scene change or on exit, never per frame.
  void checkpoint() override;

  /// The database file, as an absolute path.
  const std::filesystem::path& file() const { return file_; }

private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
  /// The exclusive lock on `<file>.lock`; closing the descriptor releases it (also when killed).
  struct LockFile {
    int fd = -1;
    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile();
  };
  /// What a key holds: nothing usable (absent, or a type the game never writes), an integer or text.
  using StoredValue = std::variant<std::monostate, std::int64_t, std::string>;

  void lock();
  void open();
  void refuseForeignFile();
  void execute(const char* sql);
  Statement prepare(const char* sql);
  StoredValue read(const std::string& key);
  void commitUpsert(const std::string& key);
  [[noreturn]] void fail(const std::string& what) const;

  // Declared in release order: statements are finalised before the database closes, and the
  // lock goes last.
  std::filesystem::path file_;
  LockFile lock_;
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  Statement select_;
  Statement upsert_;
  Statement deleteAll_;
};

}  // namespace engine
