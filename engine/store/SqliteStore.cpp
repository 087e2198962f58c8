#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Appended: "literal" + std::string&& sets off a false -Wrestrict in GCC 12 at -O3.
std::string quoted(const std::string& key) { return std::string("\"").append(key).append("\""); }
std::string quoted(const fs::path& path) { return quoted(path.string()); }

/// Creates the missing folders above the database, owner-only: the store is the player's own.
void createFolders(const fs::path& dir) {
  if (dir.empty() || fs::is_directory(dir)) return;
  createFolders(dir.parent_path());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw StoreError("could not create the folder " + quoted(dir) + " for the progress store: " +
                     std::strerror(errno));
  if (!fs::is_directory(dir))
    throw StoreError("the progress store's folder " + quoted(dir) + " is not a folder");
}

/// Resets a statement and drops its bindings on every way out, so a failed step leaves it reusable.
class StatementUse {
public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

private:
  sqlite3_stmt* statement_;
};

/// Binds text by its length, so keys and values with any bytes (quotes, NULs) are stored as they are.
bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::LockFile::~LockFile() {
  if (fd >= 0) ::close(fd);
}

SqliteStore::SqliteStore(const fs::path& file) : file_(fs::absolute(file)) {
  createFolders(file_.parent_path());
  lock();
  open();
}

SqliteStore::~SqliteStore() {
  // Nothing is lost if this fails: the log is replayed on the next open.
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// Two games writing one store would overwrite each other's cash and purchases, so the second one
// is refused before it touches the database. The lock lives on a side file (never deleted, so
// every process locks the same inode) and the kernel drops it when the holder dies.
void SqliteStore::lock() {
  const fs::path lockPath = file_.string() + ".lock";
  lock_.fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (lock_.fd < 0)
    throw StoreError("could not open the lock file " + quoted(lockPath) + " of progress store " +
                     quoted(file_) + ": " + std::strerror(errno));
  if (::flock(lock_.fd, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK)
    throw StoreError("progress store " + quoted(file_) + " is in use by another running game");
  throw StoreError("could not lock progress store " + quoted(file_) + ": " + std::strerror(errno));
}

void SqliteStore::open() {
  // Created here rather than by SQLite so that it is owner-only from the start; SQLite gives
  // its -wal and -shm files the database file's mode.
  const int created = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (created >= 0) ::close(created);

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK)
    throw StoreError("could not open progress store " + quoted(file_) + ": " +
                     (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 1000);

  refuseForeignFile();

  // WAL with FULL sync: a set is on the disk when it returns, at about 0.2 ms. Should the file
  // system refuse WAL, the rollback journal with FULL sync is just as durable, only slower.
  // The log is kept short and used over again: every 100 pages the commit that fills it
  // copies them back (a passive checkpoint: the game's few keys make that a page or two and one
  // sync, a few tenths of a millisecond), and the next writes overwrite the log from its start.
  // A log that only grows costs more per write (the file's size changes with every sync) and a
  // long truncating checkpoint later; that one, checkpoint(), runs at scene changes and on exit.
  execute("PRAGMA journal_mode=WAL");
  execute("PRAGMA synchronous=FULL");
  execute("PRAGMA wal_autocheckpoint=100");
  execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID");

  select_ = prepare("SELECT value FROM kv WHERE key = ?1");
  upsert_ = prepare(
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  deleteAll_ = prepare("DELETE FROM kv");
}

// Runs before anything writes to the file: a file that is not ours must be reported and left
// exactly as it is, never replaced by an empty store (that would wipe the player's progress).
void SqliteStore::refuseForeignFile() {
  // Preparing reads the schema, so a foreign or damaged file already fails there.
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &raw, nullptr);
  const Statement tables(raw);
  bool anyTable = false;
  bool hasKv = false;
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
      anyTable = true;
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
      if (name && std::strcmp(name, "kv") == 0) hasKv = true;
    }
  }
  const int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || (rc == SQLITE_DONE && anyTable && !hasKv))
    throw StoreError("progress store " + quoted(file_) +
                     " is not a progress database; the file was left untouched");
  if (primary == SQLITE_CORRUPT)
    throw StoreError("progress store " + quoted(file_) + " is damaged (" + sqlite3_errmsg(db_.get()) +
                     "); the file was left untouched");
  if (rc != SQLITE_DONE) fail("could not open progress store " + quoted(file_));
}

void SqliteStore::execute(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail("could not set up progress store " + quoted(file_) + " (" + sql + ")");
}

SqliteStore::Statement SqliteStore::prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    fail("could not open progress store " + quoted(file_));
  return Statement(statement);
}

void SqliteStore::fail(const std::string& what) const {
  throw StoreError(what + ": " + sqlite3_errmsg(db_.get()));
}

SqliteStore::StoredValue SqliteStore::read(const std::string& key) {
  sqlite3_stmt* statement = select_.get();
  const StatementUse use(statement);
  if (!bindText(statement, 1, key))
    fail("could not read " + quoted(key) + " from progress store " + quoted(file_));
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return {};
  // A failed read must not pass for an absent key: the game would start the player from zero.
  if (rc != SQLITE_ROW) fail("could not read " + quoted(key) + " from progress store " + quoted(file_));
  switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER:
      return std::int64_t{sqlite3_column_int64(statement, 0)};
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (!text) fail("could not read " + quoted(key) + " from progress store " + quoted(file_));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    default:
      return {};  // reals, blobs and nulls are never written by the game
  }
}

std::optional<int> SqliteStore::findInt(const std::string& key) {
  const StoredValue value = read(key);
  const auto* integer = std::get_if<std::int64_t>(&value);
  if (!integer || *integer < std::numeric_limits<int>::min() || *integer > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*integer);
}

std::optional<std::string> SqliteStore::findString(const std::string& key) {
  StoredValue value = read(key);
  if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
  return std::nullopt;
}

int SqliteStore::getInt(const std::string& key, int defaultValue) {
  return findInt(key).value_or(defaultValue);
}

std::string SqliteStore::getString(const std::string& key, const std::string& defaultValue) {
  return findString(key).value_or(defaultValue);
}

void SqliteStore::setInt(const std::string& key, int value) {
  const StatementUse use(upsert_.get());
  if (!bindText(upsert_.get(), 1, key) || sqlite3_bind_int(upsert_.get(), 2, value) != SQLITE_OK)
    fail("could not save " + quoted(key) + " to progress store " + quoted(file_));
  commitUpsert(key);
}

void SqliteStore::setString(const std::string& key, const std::string& value) {
  const StatementUse use(upsert_.get());
  if (!bindText(upsert_.get(), 1, key) || !bindText(upsert_.get(), 2, value))
    fail("could not save " + quoted(key) + " to progress store " + quoted(file_));
  commitUpsert(key);
}

// Autocommit: the step is its own transaction, synced before it returns. On failure SQLite
// rolls it back, so the key keeps its previous value.
void SqliteStore::commitUpsert(const std::string& key) {
  if (sqlite3_step(upsert_.get()) != SQLITE_DONE)
    fail("could not save " + quoted(key) + " to progress store " + quoted(file_));
}

void SqliteStore::clear() {
  const StatementUse use(deleteAll_.get());
  if (sqlite3_step(deleteAll_.get()) != SQLITE_DONE)
    fail("could not clear progress store " + quoted(file_));
}

void SqliteStore::checkpoint() {
  const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Busy means another reader (say, a sqlite3 shell) holds the log: the writes are safe in it.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
    fail("could not checkpoint progress store " + quoted(file_));
}

}  // namespace engine
