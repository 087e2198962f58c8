#pragma once
// The log lines a test's worlds wrote: those of worlds already gone (kept when a world is replaced,
// as at a relaunch) and the current world's, oldest first, with the look-ups tests make of them.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testkit {

/// Reads the log of the current world and remembers the lines of the ones before it.
class LogCatcher {
 public:
  /// Follows `log` (the current world's; it must outlive the following or be let go with keep()).
  void follow(engine::Log& log) { current_ = &log; }
  /// Keeps the followed log's lines, then lets it go (call before its world is destroyed).
  void keep() {
    if (current_) earlier_.insert(earlier_.end(), current_->lines().begin(), current_->lines().end());
    current_ = nullptr;
  }
  /// Lets the followed log go without reading it (its world is already gone).
  void letGo() { current_ = nullptr; }
  /// Forgets every line so far, the current world's included.
  void clearLog() {
    earlier_.clear();
    if (current_) current_->clear();
  }

  /// Texts of every line, log and error log, oldest first.
  std::vector<std::string> lines() const { return texts([](const engine::LogLine&) { return true; }); }
  /// Texts of the error-log lines, oldest first.
  std::vector<std::string> errors() const {
    return texts([](const engine::LogLine& l) { return l.level == engine::LogLine::Level::Error; });
  }
  /// Number of lines equal to `text`, of either level.
  long logged(const std::string& text) const {
    return count([&](const engine::LogLine& l) { return l.text == text; });
  }
  /// Number of lines equal to `text` at `level`.
  long logged(const std::string& text, engine::LogLine::Level level) const {
    return count([&](const engine::LogLine& l) { return l.text == text && l.level == level; });
  }

 private:
  template <class Pick>
  long count(Pick pick) const {
    long n = std::count_if(earlier_.begin(), earlier_.end(), pick);
    if (current_) n += std::count_if(current_->lines().begin(), current_->lines().end(), pick);
    return n;
  }
  template <class Pick>
  std::vector<std::string> texts(Pick pick) const {
    std::vector<std::string> out;
    for (const auto* lines : {&earlier_, current_ ? &current_->lines() : nullptr})
      if (lines)
        for (const engine::LogLine& l : *lines)
          if (pick(l)) out.push_back(l.text);
    return out;
  }

  engine::Log* current_ = nullptr;
  std::vector<engine::LogLine> earlier_;
};

}  // namespace testkit
