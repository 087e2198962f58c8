#pragma once
// ReplayPlayer: the clock of a replay being watched. It plays the last seconds of a recording up
// to the contact in slow motion, holds the moment of contact for a short pause, and starts over.

#include "engine/replay/ReplayRecord.h"

namespace engine {

class ReplayPlayer {
 public:
  /// Recorded seconds played before the contact (less when the recording is shorter).
  static constexpr double kLead = 2.0;
  /// Recorded seconds per real second.
  static constexpr double kSpeed = 0.25;
  /// Real seconds the moment of contact is held before the replay starts over.
  static constexpr double kPause = 0.75;

  /// Starts playing `record` from its beginning (the record must outlive the player's use of it).
  void start(const ReplayRecord& record);
  /// Moves on by `realSeconds` of real (unscaled) time.
  void advance(double realSeconds);
  /// The recorded moment to show now (recorded scaled seconds).
  double time() const { return at_; }
  /// First and last recorded moments played.
  double from() const { return from_; }
  double to() const { return to_; }
  /// True while the moment of contact is held.
  bool holding() const { return held_ > 0.0; }

 private:
  double from_ = 0.0, to_ = 0.0, at_ = 0.0;
  double held_ = 0.0;  // real seconds the contact has been held so far
};

}  // namespace engine
