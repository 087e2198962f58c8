#pragma once
// The shared state behind the simulated ad services: fill settings and the seeded coin of flaky
// fill, the queue of events waiting for the next delivery, the ads on screen and a short history.
// AdServices owns it; the networks, the video service and the ad objects work through it.

#include "engine/ads/AdChannel.h"
#include "engine/ads/AdFill.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/ShowResult.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {

class SimulatedAd;

/// Shared simulation state; held by std::shared_ptr (ad objects keep only a weak_ptr to it).
class AdSimulation {
public:
  /// A game callback ready to run; `call` is empty when nobody listens.
  struct Delivery {
    std::string who;
    std::function<void()> call;
  };
  /// Queued work, run once at the next deliver(); it settles its outcome then and says what to call.
  using Step = std::function<Delivery()>;
  /// Runs one game callback; the World wraps it in its script-error boundary.
  using Runner = std::function<void(const std::string& who, const std::function<void()>& call)>;

  /// Proof that an ad object is made by a network, which registers it here.
  class Access {
    friend class PrimaryNetwork;
    friend class SecondaryNetwork;
    Access() = default;
  };

  /// Starts with every channel at `fill` and the coin seeded with `seed`.
  AdSimulation(AdFill fill, std::uint32_t seed);

  /// Sets every channel to `fill` (see setChannelFill).
  void setFill(AdFill fill);
  /// The fill last set for every channel at once.
  AdFill fill() const { return fill_; }
  /// Sets one channel. Always: failed ads of the channel load again (answered at the next delivery).
  /// Never: loaded, unshown ads of the channel expire at once, without an event. Loads in flight
  /// are answered by the fill in force when they are answered.
  void setChannelFill(AdChannel channel, AdFill fill);
  AdFill channelFill(AdChannel channel) const;
  /// Reseeds the coin of flaky fill (a flaky video readiness is drawn again).
  void setSeed(std::uint32_t seed);
  /// Whether a load on `channel` fills now; draws the coin when the channel is flaky.
  bool decideFill(AdChannel channel);

  /// Video readiness in force (Flaky: drawn at each delivery).
  bool videoReady() const { return videoReady_; }
  void setNextVideoResult(ShowResult result) { nextVideoResult_ = result; }
  /// Result of every video shown headless from now on (until changed); default Finished.
  ShowResult nextVideoResult() const { return nextVideoResult_; }
  /// Reward a rewarded ad grants when watched to the end; default "coins", 10.
  void setReward(std::string type, int amount);
  const std::string& rewardType() const { return rewardType_; }
  int rewardAmount() const { return rewardAmount_; }

  /// Registers an ad made by a network (kept weakly: an ad nobody holds is forgotten).
  void track(const std::shared_ptr<SimulatedAd>& ad);
  /// The live ads of one channel, in creation order.
  std::vector<std::shared_ptr<SimulatedAd>> liveAds(AdChannel channel) const;

  /// Queues a step for the next frame's deliver().
  void enqueue(Step step);
  /// Marks the start of a frame: what is queued from now on waits for the next frame's deliver().
  void beginFrame();
  /// Runs, in order, the steps queued before this frame began (without beginFrame(): before this
  /// call), each game callback through `run`; steps queued meanwhile wait for the next frame. If
  /// `run` throws, the steps not yet run stay due.
  void deliver(const Runner& run);
  /// Forgets every queued step (their callbacks point into a scene that is going away).
  void dropPending();

  /// Interactive: shown ads stay on screen until closeCurrent(); headless: they close at once.
  void setInteractive(bool interactive);
  bool interactive() const { return interactive_; }
  /// Puts a full-screen ad on screen; `close(watchedToEnd)` queues its closing events. Headless it
  /// is closed, watched to the end, within this call.
  void present(AdOverlay overlay, std::function<void(bool watchedToEnd)> close);
  /// The ad on screen (the first of them when several were shown), if any.
  std::optional<AdOverlay> current() const;
  /// Closes the ad on screen; its events come at the next delivery. Nothing on screen: no effect.
  void closeCurrent(bool watchedToEnd);
  /// True while a full-screen ad covers the game.
  bool covering() const { return !onScreen_.empty(); }

  /// Adds a line to the history (the oldest lines go beyond historyLimit).
  void record(std::string line);
  /// What was requested, answered and shown, oldest first.
  std::vector<std::string> history() const { return {history_.begin(), history_.end()}; }
  void clearHistory() { history_.clear(); }
  /// Lines kept in the history.
  static constexpr std::size_t historyLimit = 200;

  /// Remembers the request of the latest primary-network load.
  void noteRequest(const AdRequest& request) { lastRequest_ = request; }
  const std::optional<AdRequest>& lastRequest() const { return lastRequest_; }

private:
  struct OnScreen {
    AdOverlay overlay;
    std::function<void(bool)> close;
  };
  bool coin();

  AdFill fill_;
  std::array<AdFill, adChannelCount> channelFill_;
  std::mt19937 rng_;
  bool videoReady_ = false;
  ShowResult nextVideoResult_ = ShowResult::Finished;
  std::string rewardType_ = "coins";
  int rewardAmount_ = 10;
  std::vector<std::weak_ptr<SimulatedAd>> ads_;
  std::vector<Step> due_;    // for this frame's deliver()
  std::vector<Step> queue_;  // queued since the frame began
  bool framed_ = false;      // beginFrame() was called since the last deliver()
  bool interactive_ = false;
  std::deque<OnScreen> onScreen_;
  std::deque<std::string> history_;
  std::optional<AdRequest> lastRequest_;
};

}  // namespace engine
