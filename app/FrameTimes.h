#pragma once
// FrameTimes: the times of the drawn frames of a measurement, for the figures a player feels —
// the median frame and the slow ones (95th and 99th percentile), where a stutter shows. Both
// front ends measure through it.

#include <cstddef>
#include <vector>

namespace app {

class FrameTimes {
 public:
  /// Forgets the frames counted so far.
  void clear() { times_.clear(); }
  /// Counts one frame that took `seconds` (real time).
  void add(double seconds) { times_.push_back(seconds); }
  std::size_t count() const { return times_.size(); }
  /// The frame time (s) that `fraction` (0..1) of the frames do not exceed, by the nearest-rank
  /// rule; 0 without frames.
  double percentile(double fraction) const;

 private:
  std::vector<double> times_;
};

}  // namespace app
