#pragma once
// The simulated ad services the game talks to in place of the phone's ad SDKs: the rewarded-video
// service and the two ad networks, with the fill and outcome settings of `--ads` and of scenario
// scripts. Nothing calls the game back inside the game's own call: every event and result waits in
// a queue that the World empties with deliver() in its input phase.

#include "engine/ads/AdFill.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/PrimaryNetwork.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/ads/SecondaryNetwork.h"
#include "engine/ads/ShowResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AdSimulation;

/// All simulated ad services and their settings; one per World. Not copyable.
///
/// Timing: what is asked for during frame N is answered at the deliver() of frame N+1 (a load
/// loaded or failed as the fill in force then says). A frame begins at beginFrame(); a World that
/// does not call it gets every deliver() as the frame boundary. A shown ad closes at once headless;
/// interactive, it stays on screen until closeCurrent(). Its events (opening, reward, closed, the
/// video result) come at the deliver() of the next frame after it closed.
class AdServices {
public:
  /// Every channel starts at `fill`; `seed` seeds the coin of flaky fill.
  explicit AdServices(AdFill fill = AdFill::Always, std::uint32_t seed = 0);
  ~AdServices();
  AdServices(const AdServices&) = delete;
  AdServices& operator=(const AdServices&) = delete;

  RewardedVideoService& video() { return video_; }
  PrimaryNetwork& primary() { return primary_; }
  SecondaryNetwork& secondary() { return secondary_; }

  /// Sets the fill of every channel (`--ads`; a scenario starts at Never). Always also makes failed
  /// ads load (at the next delivery); Never also makes loaded, unshown ads expire at once.
  void setFill(AdFill fill);
  /// The fill last given to setFill (the per-channel settings below may differ since).
  AdFill fill() const;
  /// Reseeds the coin of flaky fill.
  void setSeed(std::uint32_t seed);

  /// Rewarded-video readiness, for the default and every named placement; takes effect at once.
  void setVideoReady(bool ready);
  /// Result of every video shown headless from now on, until changed (default Finished). Failed
  /// also fails videos in the window, without showing them.
  void setNextVideoResult(ShowResult result);
  ShowResult nextVideoResult() const;
  /// Fill of one kind of ad. True: later loads fill, and an ad asked to load and not answered yet,
  /// or that failed, is loaded at the next delivery (with its loaded event). False: later loads
  /// and the unanswered ones fail ("No fill"), and a loaded, unshown ad is no longer loaded, at once.
  void setPrimaryRewardedFill(bool filled);
  void setPrimaryInterstitialFill(bool filled);
  void setPrimaryBannerFill(bool filled);
  void setSecondaryFill(bool filled);
  /// What a primary rewarded ad watched to the end grants (default "coins", 10).
  void setRewardedAdReward(const std::string& type, int amount);

  /// The window's mode: shown ads stay on screen until closeCurrent(). Turning it off closes what
  /// is on screen as watched to the end.
  void setInteractive(bool interactive);
  bool interactive() const;
  /// The full-screen ad on screen, if any (interactive mode).
  std::optional<AdOverlay> current() const;
  /// The player closed the ad on screen, after its countdown (`watchedToEnd`) or before; its
  /// events come at the next deliver(). Nothing on screen: no effect.
  void closeCurrent(bool watchedToEnd);
  /// True while a full-screen ad covers the game (the World does not step then).
  bool covering() const;

  /// Start of a frame (the World's first phase): what is queued from now on, by any phase of this
  /// frame, waits for the next frame's deliver().
  void beginFrame();
  /// Runs, in order, the events and results queued before this frame began (or, without
  /// beginFrame(), before this call); each game callback goes through `run`, with `who` naming
  /// its source (e.g. "RewardedAd.onAdLoaded"). Events queued meanwhile wait for the next frame.
  /// If `run` throws, the events not yet run stay due.
  void deliver(const std::function<void(const std::string& who, const std::function<void()>& call)>& run);
  /// Forgets every queued event and result; for a scene replacement, since their callbacks point
  /// into the scene that goes away.
  void dropPending();

  /// What was requested, answered and shown, oldest first (the last 200 lines).
  std::vector<std::string> history() const;
  void clearHistory();

private:
  std::shared_ptr<AdSimulation> simulation_;
  RewardedVideoService video_;
  PrimaryNetwork primary_;
  SecondaryNetwork secondary_;
};

}  // namespace engine
