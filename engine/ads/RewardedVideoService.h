#pragma once
// The rewarded-video service as the game sees it: initialise, ask whether a video is ready, show a
// placement and hear, once and later, whether the player watched it to the end.

#include "engine/ads/ShowResult.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AdSimulation;

/// The rewarded-video service; owned by AdServices. Results come at the World's input phase,
/// never inside show().
class RewardedVideoService {
public:
  explicit RewardedVideoService(std::shared_ptr<AdSimulation> simulation);

  /// The placement show() and isReady() without a name stand for.
  static constexpr const char* defaultPlacement = "video";
  /// Countdown of the on-screen video, in seconds.
  static constexpr double countdownSeconds = 5.0;

  /// Initialises with the game id; an empty id is refused (stays uninitialised). Again: re-initialises.
  void initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  /// The id of the last successful initialisation.
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  /// Whether a video is ready for the default placement: initialised and the readiness in force.
  /// Answers at once, without side effects.
  bool isReady() const;
  /// The same for a named placement (every placement shares the readiness; "" is the default).
  bool isReady(const std::string& placement) const;

  /// Shows the default placement; nothing is reported back.
  void show();
  /// Shows a placement; `onResult` (may be empty) is called once, at a later delivery: Failed when
  /// no video was ready, else the set result (headless) or how the player closed it (window).
  void show(const std::string& placement, std::function<void(ShowResult)> onResult = {});

private:
  static void queueResult(AdSimulation& simulation, const std::string& placement, ShowResult result,
                          std::function<void(ShowResult)> onResult);

  std::shared_ptr<AdSimulation> simulation_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
};

}  // namespace engine
