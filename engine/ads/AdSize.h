#pragma once
// The size of a banner ad, in layout units.

namespace engine {

/// A banner's size in density-independent layout units; width 0 means the full screen width.
struct AdSize {
  int width = 320;
  int height = 50;

  /// The standard banner, 320 × 50.
  static constexpr AdSize banner() { return {320, 50}; }
  /// The medium rectangle, 300 × 250.
  static constexpr AdSize mediumRectangle() { return {300, 250}; }
  /// The leaderboard, 728 × 90.
  static constexpr AdSize leaderboard() { return {728, 90}; }
  /// Full screen width, 50 high.
  static constexpr AdSize smartBanner() { return {0, 50}; }

  friend bool operator==(const AdSize&, const AdSize&) = default;
};

}  // namespace engine
