/*
 * Stores log lines in order, counts errors and echoes each line before storing it.
 */
#include "engine/core/Log.h"

namespace engine {

void Log::info(const std::string& text) { add({LogLine::Level::Info, text}); }

void Log::error(const std::string& text) {
  ++errors_;
  add({LogLine::Level::Error, text});
}

void Log::clear() {
  lines_.clear();
  errors_ = 0;
}

void Log::add(LogLine line) {
  if (echo_) echo_(line);
  // Drops the older half at once, 50000 of 100000, so trimming stays rare.
  if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
  lines_.push_back(std::move(line));
}

}  // namespace engine
