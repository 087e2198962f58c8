#pragma once
// The common life of a simulated ad object: asked to load, answered at the next delivery as the
// fill in force says, taken by a show, destroyed. The concrete ads add their events.

#include "engine/ads/AdChannel.h"
#include "engine/ads/AdFill.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSimulation.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Base of the ad objects the networks create; held by std::shared_ptr. Once the last holder lets
/// go, nothing more is delivered for it.
class SimulatedAd : public std::enable_shared_from_this<SimulatedAd> {
public:
  virtual ~SimulatedAd() = default;
  SimulatedAd(const SimulatedAd&) = delete;
  SimulatedAd& operator=(const SimulatedAd&) = delete;

  /// The unit or placement id the ad was created with.
  const std::string& adId() const { return id_; }
  /// True from its loaded event until it is shown, expires or is destroyed; answers at once,
  /// without side effects.
  bool isLoaded() const { return state_ == State::Loaded; }

protected:
  enum class State { Idle, Loading, Loaded, Failed, Shown, Destroyed };

  /// `kind` names the class in event sources and history; `missingIdMessage` is the load failure
  /// when `id` is empty.
  SimulatedAd(std::weak_ptr<AdSimulation> simulation, AdChannel channel, std::string kind, std::string id,
              std::string missingIdMessage);

  State state() const { return state_; }
  const std::string& kind() const { return kind_; }
  /// "Kind(id)", for history lines.
  std::string label() const;
  void record(const std::string& what) const;
  /// Starts a load, answered at the next delivery (a destroyed ad ignores it).
  void requestLoad();
  /// The same, for a network that takes a request (kept as the network's last request).
  void requestLoad(const AdRequest& request);
  /// Takes the loaded ad for a show: true when it was loaded (it is shown now, no longer loaded).
  bool takeForShow();
  /// Puts the taken ad on screen; queueShowEvents runs when it closes.
  void present(double countdownSeconds, bool rewarded);
  /// Destroys the ad: its queued events are dropped and later calls ignored.
  void markDestroyed(const std::string& what);

  /// The call for one of the ad's handlers with its arguments; empty when nobody subscribed.
  template <class... Params, class... Values>
  static std::function<void()> bind(const std::function<void(Params...)>& handler, Values... values) {
    if (!handler) return {};
    return [handler, values...] { handler(values...); };
  }

  /// Queues one event of the ad; `pick` runs at delivery on the ad (as Derived) and returns the
  /// call, so a handler subscribed after the event was queued still hears it.
  template <class Derived, class Pick>
  void queueEvent(std::string who, Pick pick) {
    enqueueEvent(std::move(who), [pick](SimulatedAd& ad) { return pick(static_cast<Derived&>(ad)); });
  }

  /// The loaded event and the failed-to-load event with its message.
  virtual AdSimulation::Delivery loadedEvent() = 0;
  virtual AdSimulation::Delivery failedToLoadEvent(const std::string& message) = 0;
  /// Queues the events of a full-screen show that has closed (ads that never cover the game: none).
  virtual void queueShowEvents(bool /*watchedToEnd*/) {}

  std::shared_ptr<AdSimulation> simulation() const { return simulation_.lock(); }

private:
  friend class AdSimulation;
  AdChannel channel() const { return channel_; }
  /// A new fill for the ad's channel (see AdSimulation::setChannelFill).
  void fillChanged(AdFill fill);
  void beginLoading(AdSimulation& simulation);
  AdSimulation::Delivery answerLoad(AdSimulation& simulation);
  void enqueueEvent(std::string who, std::function<std::function<void()>(SimulatedAd&)> pick);
  /// Keeps the ad alive while its handler runs (the handler may drop the last holder).
  AdSimulation::Delivery keptAlive(AdSimulation::Delivery delivery);

  std::weak_ptr<AdSimulation> simulation_;
  AdChannel channel_;
  std::string kind_;
  std::string id_;
  std::string missingIdMessage_;
  State state_ = State::Idle;
  unsigned loadNumber_ = 0;
};

}  // namespace engine
