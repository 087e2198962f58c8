/*
 * Gives local time as a tick count, read from the system clock until set() or add() switches to a
 * manual count that advance() then moves on. Calendar dates, from the system or from text, pass
 * through ticksOf(), so both kinds of time share one scale. Nothing here switches back to the
 * system clock.
 */
#include "engine/core/LocalClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ctime>

namespace engine {

namespace {
// Days from 0001-01-01 to the given civil date (Howard Hinnant's days-from-civil, shifted).
constexpr std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day falls at the end: January and February belong to
  // the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January of year 1, y becomes 0 and doy 306, so the result is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 306;  // days since 0000-03-01, minus shift
}
// Computed at compile time: ticksOf() runs in other files' static initialisers (constants of
// dates), which may come before this file's.
constexpr std::int64_t kDayOfYear1 = daysFromCivil(1, 1, 1);
}  // namespace

std::uint64_t LocalClock::ticksOf(int year, int month, int day, int hour, int minute, int second) {
  const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDayOfYear1;
  const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  return static_cast<std::uint64_t>(seconds) * kTicksPerSecond;
}

bool LocalClock::parseIso(const std::string& text, std::uint64_t& ticks) {
  int y, mo, d, h, mi, s;
  char tail = 0;
  // The final %c catches trailing text: a seventh match means something follows the seconds, and
  // the text is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
    return false;
  ticks = ticksOf(y, mo, d, h, mi, s);
  return true;
}

std::uint64_t LocalClock::nowTicks() const {
  if (manual_) return manualTicks_;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The calendar fields stop at whole seconds, so the part below a second is added separately, 100
  // ns per tick.
  const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000LL;
  return ticksOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) +
         static_cast<std::uint64_t>(sub / 100);
}

void LocalClock::set(std::uint64_t ticks) {
  manual_ = true;
  manualTicks_ = ticks;
  fraction_ = 0.0;
}

void LocalClock::add(double seconds) {
  if (!manual_) set(nowTicks());
  const double t = static_cast<double>(manualTicks_) + seconds * static_cast<double>(kTicksPerSecond);
  // Kept within the clock's range (a NaN moves nothing): converting a double beyond it is undefined.
  constexpr double kEnd = static_cast<double>(std::numeric_limits<std::uint64_t>::max());  // 2^64
  if (std::isnan(t)) return;
  manualTicks_ = t <= 0 ? 0 : t >= kEnd ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(t);
}

void LocalClock::advance(double unscaledSeconds) {
  if (!manual_) return;
  // The remainder is carried over so that short frames lose no time: 1/60 s is about 166666.67
  // ticks, so 166666 are added and 0.67 waits for the next call.
  fraction_ += unscaledSeconds * static_cast<double>(kTicksPerSecond);
  const auto whole = static_cast<std::uint64_t>(fraction_);
  manualTicks_ += whole;
  fraction_ -= static_cast<double>(whole);
}

}  // namespace engine
