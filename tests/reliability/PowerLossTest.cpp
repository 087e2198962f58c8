// The player's progress under sudden death. The headless bot plays on the SQLite store and is
// killed with SIGKILL at random moments: no destructor, no checkpoint, the write-ahead log left
// as it stands — what a crash or a power cut leaves of the game. After each kill a copy of the
// store's files must open through engine::SqliteStore, pass SQLite's integrity check and hold only
// values the game can have written; the next bot then plays on from the store the kill left, so
// the progress accumulates over the kills and nothing may go backwards that the game only moves
// forward (owned buses, the best score, the level, the start-up count...).
//
// Four chains of kills run side by side (one fresh install, three players with progress); each
// kill comes at a random moment: one in five while the game starts (the store is created or
// opened, the scenes load), the rest within 3 s after its first write (the menu's start-up, the
// daily chest, the bot's runs), however slow the build or busy the machine.
// The seed of the kill times is printed; CROSSTOWN_POWER_LOSS_SEED repeats a sequence.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LocalClock.h"
#include "engine/store/SqliteStore.h"
#include "game/state/StoreKeys.h"
#include "tests/support/TempFolder.h"
#include "tests/reliability/ChildProcess.h"

#ifdef CROSSTOWN_EXECUTABLE

namespace {

namespace fs = std::filesystem;
using reliability::ChildExit;
using reliability::ChildProcess;
using reliability::readFile;
using Stored = std::variant<std::int64_t, std::string>;
/// Every row of the store: key -> an integer or a text (anything else is reported on reading).
using Snapshot = std::map<std::string, Stored>;

constexpr int kChains = 4;
constexpr int kKillsPerChain = 15;
constexpr int kBusCount = 14;

/// Prices of the buses and the chest's cash rewards, as the game scene sets them.
struct GameAmounts {
  std::vector<int> busPrices;
};

GameAmounts readAmounts() {
  std::ifstream in(fs::path(CROSSTOWN_CONTENT_DIR) / "scenes" / "game.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  GameAmounts amounts;
  std::vector<const nlohmann::json*> todo;
  for (const auto& o : scene["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const nlohmann::json& o = *todo.back();
    todo.pop_back();
    if (o.contains("components"))
      for (const auto& c : o["components"])
        if (c.value("type", "") == "BusSelectionScriptNew") amounts.busPrices = c["busPrices"].get<std::vector<int>>();
    if (o.contains("children"))
      for (const auto& child : o["children"]) todo.push_back(&child);
  }
  return amounts;
}

std::set<std::string> gameKeys() {
  std::set<std::string> keys = {game::kUserCash,    game::kDiamond,       game::kBestScore,    game::kLevels,
                                game::kSelectedBus, game::kShowRateDialog, game::kAlreadyRated, game::kHand,
                                game::kSound,       game::kSwitchAds,     game::kCollect,      game::kCollectClick,
                                game::kLastChestOpen, game::kImageName};
  for (int bus = 1; bus < kBusCount; ++bus) keys.insert(game::busStatusKey(bus));
  for (int reward = 1; reward <= 7; ++reward) keys.insert(game::rewardKey(reward));
  return keys;
}

/// Opens a copy of the store the kill left the way the game does, checks it with SQLite and
/// reads every row. Problems go to `problems`; an unreadable store gives nothing.
std::optional<Snapshot> openAndRead(const fs::path& db, std::vector<std::string>& problems) {
  std::optional<engine::SqliteStore> store;
  try {
    store.emplace(db);
  } catch (const engine::StoreError& e) {
    problems.push_back(std::string("the store does not open: ") + e.what());
    return std::nullopt;
  }
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    problems.push_back(std::string("sqlite3 cannot open the store: ") + sqlite3_errmsg(raw));
    sqlite3_close(raw);
    return std::nullopt;
  }
  std::string integrity;
  sqlite3_exec(raw, "PRAGMA integrity_check", [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "(null)";
        return 0;
      }, &integrity, nullptr);
  if (integrity != "ok") problems.push_back("integrity_check says: " + integrity);

  Snapshot rows;
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(raw, "SELECT key, typeof(value), value FROM kv", -1, &select, nullptr);
  while (select && sqlite3_step(select) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    if (type == "integer")
      rows[key] = std::int64_t{sqlite3_column_int64(select, 2)};
    else if (type == "text")
      rows[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
    else
      problems.push_back("\"" + key + "\" holds a value of type " + type + ", which the game never writes");
  }
  sqlite3_finalize(select);
  sqlite3_close(raw);

  // The game's own reader must see the same values.
  for (const auto& [key, value] : rows) {
    if (const auto* i = std::get_if<std::int64_t>(&value); i && store->findInt(key) != std::optional<int>(*i))
      problems.push_back("the store reads \"" + key + "\" back differently from what the file holds");
    if (const auto* s = std::get_if<std::string>(&value); s && store->findString(key) != *s)
      problems.push_back("the store reads \"" + key + "\" back differently from what the file holds");
  }
  return rows;
}

std::string show(const Stored& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return "\"" + std::get<std::string>(v) + "\"";
}

/// What a key of the store may hold, by itself.
bool inRange(const std::string& key, std::int64_t v) {
  using namespace game;
  if (key == kUserCash || key == kDiamond || key == kBestScore || key == kLevels || key == kSwitchAds ||
      key == kImageName)
    return v >= 0;
  if (key == kSelectedBus) return v >= 0 && v < kBusCount;
  if (key == kShowRateDialog) return v >= 1;
  if (key == kAlreadyRated) return v == 0 || v == 1;
  if (key == kHand) return v == kHandPending || v == kHandShown;
  if (key == kSound) return v == kSoundOn || v == kSoundOff;
  if (key == kCollect || key == kCollectClick) return v >= 0 && v <= 7;
  if (key.rfind("Bus", 0) == 0) return v == 0 || v == kBusOwned;
  if (key.rfind("click", 0) == 0) return v == kRewardLocked || v == kRewardCollected || v == kRewardReady;
  return false;
}

std::int64_t intOf(const Snapshot& s, const std::string& key, std::int64_t absent) {
  auto it = s.find(key);
  if (it == s.end()) return absent;
  const auto* i = std::get_if<std::int64_t>(&it->second);
  return i ? *i : absent;
}

bool owned(const Snapshot& s, int bus) { return bus == 0 || intOf(s, game::busStatusKey(bus), 0) == game::kBusOwned; }

/// Every way `after` (the store a kill left) is not a state the game can reach from `before` (the
/// store the killed bot started on).
std::vector<std::string> unreachable(const Snapshot& before, const Snapshot& after, const GameAmounts& amounts,
                                     std::uint64_t nowTicks) {
  using namespace game;
  static const std::set<std::string> known = gameKeys();
  std::vector<std::string> problems;
  auto problem = [&](const std::string& text) { problems.push_back(text); };

  for (const auto& [key, value] : after) {
    if (!known.count(key)) {
      problem("unknown key \"" + key + "\" = " + show(value));
      continue;
    }
    if (key == kLastChestOpen) {
      const auto* text = std::get_if<std::string>(&value);
      if (!text) {
        problem("\"LastChestOpen\" holds the integer " + show(value) + ", not a tick count");
        continue;
      }
      const bool digits = !text->empty() && text->size() <= 20 &&
                          std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                          ((*text)[0] != '0' || text->size() == 1);
      if (!digits || std::stoull(*text) > nowTicks) problem("\"LastChestOpen\" = " + show(value) + " is no moment up to now");
      continue;
    }
    const auto* i = std::get_if<std::int64_t>(&value);
    if (!i) problem("\"" + key + "\" holds the text " + show(value) + " where the game writes an integer");
    else if (*i < INT32_MIN || *i > INT32_MAX || !inRange(key, *i)) problem("\"" + key + "\" = " + show(value) + " is out of its range");
  }

  // What only moves forward.
  for (const char* key : {kBestScore, kLevels, kShowRateDialog, kSwitchAds, kImageName})
    if (intOf(after, key, 0) < intOf(before, key, 0))
      problem(std::string("\"") + key + "\" went back from " + std::to_string(intOf(before, key, 0)) + " to " +
              std::to_string(intOf(after, key, 0)));
  if (intOf(before, kAlreadyRated, 0) == 1 && intOf(after, kAlreadyRated, 0) != 1) problem("the rating was forgotten");
  if (intOf(before, kHand, kHandDefault) == kHandShown && intOf(after, kHand, kHandDefault) != kHandShown)
    problem("the tap hint is to be shown again");
  if (before.count(kLastChestOpen) && !after.count(kLastChestOpen)) problem("\"LastChestOpen\" disappeared");
  auto ticksOf = [](const Snapshot& s) -> std::uint64_t {
    auto it = s.find(kLastChestOpen);
    const auto* text = it == s.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text && !text->empty() && text->size() <= 20 ? std::strtoull(text->c_str(), nullptr, 10) : 0;
  };
  if (ticksOf(after) < ticksOf(before)) problem("the chest's waiting period restarted in the past");

  // Buses: owned ones stay owned, the selected one is owned; cash goes down only by buying.
  long long boughtFor = 0;
  for (int bus = 1; bus < kBusCount; ++bus) {
    if (owned(before, bus) && !owned(after, bus)) problem("bus " + std::to_string(bus) + " is no longer owned");
    if (!owned(before, bus) && owned(after, bus) && static_cast<std::size_t>(bus) < amounts.busPrices.size())
      boughtFor += amounts.busPrices[static_cast<std::size_t>(bus)];
  }
  if (!owned(after, static_cast<int>(intOf(after, kSelectedBus, 0))))
    problem("the selected bus " + std::to_string(intOf(after, kSelectedBus, 0)) + " is not owned");
  const long long cashDrop = intOf(before, kUserCash, 0) - intOf(after, kUserCash, 0);
  if (cashDrop > boughtFor)
    problem("cash fell by " + std::to_string(cashDrop) + " but the buses bought cost " + std::to_string(boughtFor));
  // Diamonds are not held to a direction: between two kills the bot picks them up on the road and
  // pays 10 for a revive, so any count from 0 up can follow any other (9 picked up and one revive
  // paid leave one fewer than before, even from fewer than a revive costs). Their range is
  // checked above; a lost write would show in the keys that only move forward.
  return problems;
}

/// A returning player: cash, diamonds, three buses of which the fourth is driven, a best score.
void writeReturningPlayer(const fs::path& db, int variant) {
  engine::SqliteStore store(db);
  store.setInt(game::kUserCash, 2500 + 1000 * variant);
  store.setInt(game::kDiamond, 9 + 7 * variant);
  store.setInt(game::kBestScore, 40 + variant);
  store.setInt(game::kLevels, 3 * variant);
  store.setInt(game::busStatusKey(1), game::kBusOwned);
  store.setInt(game::busStatusKey(3), game::kBusOwned);
  store.setInt(game::busStatusKey(2 + variant), game::kBusOwned);
  store.setInt(game::kSelectedBus, 3);
  store.setInt(game::kHand, game::kHandShown);
  store.setInt(game::kShowRateDialog, 4 + variant);
  store.setInt(game::kAlreadyRated, variant == 2 ? 1 : 0);
}

/// Every row of the store as one text, read while the game runs (a reader never holds up the
/// game's writes); "" while the store cannot be read yet.
std::string storeText(const fs::path& db) {
  sqlite3* raw = nullptr;
  std::string text;
  if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(raw, 100);
    sqlite3_exec(raw, "SELECT key, quote(value) FROM kv ORDER BY key", [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += std::string(values[0] ? values[0] : "") + "=" + (values[1] ? values[1] : "") + ";";
          return 0;
        }, &text, nullptr);
  }
  sqlite3_close(raw);
  return text;
}

void copyStore(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path file = from / (std::string("progress.db") + suffix);
    if (fs::exists(file)) fs::copy_file(file, to / file.filename(), fs::copy_options::overwrite_existing);
  }
}

struct ChainResult {
  int kills = 0;
  int changed = 0;  // kills after which the store differed from the one the bot started on
  std::vector<std::string> failures;
  std::set<std::string> keysSeen;
};

ChainResult runChain(int chain, std::uint32_t seed, const GameAmounts& amounts) {
  ChainResult result;
  testkit::TempFolder folder;
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  if (chain > 0) writeReturningPlayer(data / "progress.db", chain - 1);

  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> late(0, 2999), pick(0, 4);
  Snapshot before;
  if (chain > 0) {
    std::vector<std::string> ignored;
    const fs::path copy = folder.path() / "start";
    copyStore(data, copy);
    before = openAndRead(copy / "progress.db", ignored).value_or(Snapshot{});
  }
  // How long the game took from its start to its first write, last time: the early kills land
  // within it (opening the store, loading the scenes), the others after the first write, while
  // the menu and the bot's runs write on. Slower builds and busy machines only stretch it.
  auto startUp = std::chrono::milliseconds(300);
  for (int k = 0; k < kKillsPerChain; ++k) {
    const bool early = pick(rng) == 0;
    const int delayMs = early ? std::uniform_int_distribution<int>(0, static_cast<int>(startUp.count()))(rng) : late(rng);
    const std::string label = "chain " + std::to_string(chain) + ", kill " + std::to_string(k + 1) + " " +
                              std::to_string(delayMs) + " ms after " + (early ? "the start" : "the first write");
    const fs::path err = folder.path() / ("stderr-" + std::to_string(k));
    ChildExit end;
    bool written = false;  // a write of this game was seen in the store before the kill
    {
      const std::string unwritten = storeText(data / "progress.db");
      const auto started = std::chrono::steady_clock::now();
      ChildProcess bot({CROSSTOWN_EXECUTABLE, "--headless", "--bot", "--runs", "1000", "--seed",
                        std::to_string(chain * 100 + k), "--data-dir", data.string()},
                       folder.path() / "stdout", err);
      if (!early) {
        while (!(written = storeText(data / "progress.db") != unwritten) && bot.running() &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        startUp = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        if (!written) result.failures.push_back(label + ": the game wrote nothing for a minute");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      const bool stillRunning = bot.running();
      end = bot.kill();
      if (!stillRunning) result.failures.push_back(label + ": the game had ended by itself (" + end.describe() + ")");
    }
    ++result.kills;
    const std::string errors = readFile(err);
    if (!errors.empty()) result.failures.push_back(label + ": the game wrote to its error output:\n" + errors);

    // The check works on a copy, so that the next bot meets the store exactly as the kill left it.
    const fs::path copy = folder.path() / ("after-" + std::to_string(k));
    copyStore(data, copy);
    std::vector<std::string> problems;
    const std::optional<Snapshot> after = openAndRead(copy / "progress.db", problems);
    if (after) {
      for (std::string& p : unreachable(before, *after, amounts, engine::LocalClock().nowTicks())) problems.push_back(p);
      if (*after != before) ++result.changed;
      else if (written) problems.push_back("the store is as the game found it, though a write of it had been read back");
      for (const auto& row : *after) result.keysSeen.insert(row.first);
      before = *after;
    }
    for (const std::string& p : problems) result.failures.push_back(label + ": " + p);
    fs::remove_all(copy);
  }
  return result;
}

TEST(PowerLoss, ProgressSurvivesTheGameBeingKilledAtRandomMoments) {
  const GameAmounts amounts = readAmounts();
  ASSERT_EQ(amounts.busPrices.size(), static_cast<std::size_t>(kBusCount));
  std::uint32_t seed = std::random_device{}();
  if (const char* fixed = std::getenv("CROSSTOWN_POWER_LOSS_SEED")) seed = static_cast<std::uint32_t>(std::stoul(fixed));
  std::cout << "power loss: kill times from seed " << seed << " (CROSSTOWN_POWER_LOSS_SEED=" << seed << " repeats them)\n";

  std::vector<ChainResult> results(kChains);
  std::vector<std::thread> chains;
  for (int c = 0; c < kChains; ++c)
    chains.emplace_back([&, c] { results[static_cast<std::size_t>(c)] = runChain(c, seed + static_cast<std::uint32_t>(c), amounts); });
  for (std::thread& t : chains) t.join();

  int kills = 0, changed = 0;
  std::size_t failures = 0;
  std::set<std::string> keys;
  for (const ChainResult& r : results) {
    kills += r.kills;
    changed += r.changed;
    failures += r.failures.size();
    keys.insert(r.keysSeen.begin(), r.keysSeen.end());
    for (const std::string& f : r.failures) ADD_FAILURE() << f;
  }
  std::string keyList;
  for (const std::string& k : keys) keyList += (keyList.empty() ? "" : " ") + k;
  std::cout << "power loss: " << kills << " kills, " << failures << " failures; " << changed
            << " kills came after the store had changed; keys in the stores: " << keyList << "\n";
  RecordProperty("kills", kills);
  RecordProperty("failures", static_cast<int>(failures));
  EXPECT_EQ(kills, kChains * kKillsPerChain);
  // The kills must land on a store the game writes to, or the test shows nothing.
  EXPECT_GT(changed, kills / 3);
}

}  // namespace

#endif  // CROSSTOWN_EXECUTABLE
