#pragma once
// The log sink: every log and error-log line of the game and engine goes here. Tests and the
// scenario runner read the captured lines; the app echoes them to the terminal.

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One line written to the log.
struct LogLine {
  enum class Level { Info, Error } level;
  std::string text;
};

/// Collects log lines in order and optionally echoes each one as it is written.
class Log {
 public:
  void info(const std::string& text);
  void error(const std::string& text);
  /// The lines written since the world began (or since clear()); past the capacity the oldest
  /// have been dropped.
  const std::vector<LogLine>& lines() const { return lines_; }
  std::size_t errorCount() const { return errors_; }
  void clear();
  /// Called for every line as it is written (the app prints; tests may assert).
  void setEcho(std::function<void(const LogLine&)> echo) { echo_ = std::move(echo); }
  /// Keep at most this many lines in memory: when full, the older half is dropped (a long
  /// headless session must not grow forever).
  void setCapacity(std::size_t lines) { capacity_ = lines; }

 private:
  void add(LogLine line);
  std::vector<LogLine> lines_;
  std::size_t errors_ = 0;
  std::size_t capacity_ = 100000;
  std::function<void(const LogLine&)> echo_;
};

}  // namespace engine
