#pragma once
// The local date and time as the daily chest sees it: 100-nanosecond ticks since 00:00 on
// 1 January of the year 1. The real clock in play; a manual one in tests and scenarios, which
// runs on with the unscaled frame time and can be set or moved forward.

#include <cstdint>
#include <string>

namespace engine {

/// Local time in ticks (100 ns) since 0001-01-01T00:00:00.
class LocalClock {
 public:
  static constexpr std::uint64_t kTicksPerSecond = 10'000'000ULL;

  /// Now, in ticks of local time.
  std::uint64_t nowTicks() const;
  /// Switches to a manual clock standing at `ticks`.
  void set(std::uint64_t ticks);
  /// Moves the clock by `seconds` (a manual clock only; the real clock cannot be moved).
  void add(double seconds);
  /// Called once per frame with the unscaled frame time; advances a manual clock.
  void advance(double unscaledSeconds);
  bool isManual() const { return manual_; }

  /// Ticks of a calendar date and time (proleptic Gregorian), e.g. 2026, 1, 1, 0, 0, 0.
  static std::uint64_t ticksOf(int year, int month, int day, int hour, int minute, int second);
  /// Parses "YYYY-MM-DDTHH:MM:SS"; returns false on anything else.
  static bool parseIso(const std::string& text, std::uint64_t& ticks);

 private:
  bool manual_ = false;
  std::uint64_t manualTicks_ = 0;
  double fraction_ = 0.0;  // sub-tick remainder of advance()
};

}  // namespace engine
