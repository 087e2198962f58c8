#pragma once
// ReplaySummary: what `crosstown replay FILE --headless` prints of a saved crash — the span
// recorded, the vehicle that touched the bus and when, both boxes at the contact, where they met,
// the smallest gap between them before the contact, and the taps.

#include <ostream>
#include <string>

#include "engine/replay/ReplayRecord.h"

namespace app {

class ReplaySummary {
 public:
  /// The smallest gap between the bus and the vehicle that touched it, over the frames before
  /// the contact frame.
  struct Approach {
    bool seen = false;        ///< the vehicle is in a frame before the contact
    float gap = 0.0f;         ///< world units
    double time = 0.0;        ///< when (recorded seconds)
  };
  static Approach approach(const engine::ReplayRecord& record);
  /// Prints the summary of `record` (read from `label`).
  static void print(const engine::ReplayRecord& record, const std::string& label, std::ostream& out);
};

}  // namespace app
