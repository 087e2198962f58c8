#pragma once
// The daily reward chest: seven rewards unlocked one per waiting period (24 hours unless the scene
// sets another length), each waiting in the chest dialog until its button collects it as cash or a
// free bus, with a countdown label to the next unlock. The seventh collect starts a new cycle.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Animator.h"
#include "game/GameScript.h"

namespace game {

class RealTimeScript : public Behaviour {
 public:
  /// Rewards in one cycle; each of the four reward arrays has this many entries.
  static constexpr int kRewardCount = 7;

  // ---- scene references and settings -----------------------------------------------------------
  Ref<TextLabel> UserCash;           ///< the player's cash after a cash reward, the number alone
  Ref<AudioSource> Music;            ///< switched off while the chest dialog is open
  Ref<AudioSource> ClickSound;       ///< click of the chest's buttons
  Ref<GameObject> Collected;         ///< notice: a reward has been granted
  Ref<GameObject> unlockedAllCars;   ///< notice: every bus the chest can grant is owned already
  float TimeInMintues = 1440.0f;     ///< waiting period between unlocks, in minutes of local time
  Ref<TextLabel> chestTimer;         ///< countdown to the next unlock, "h:mm:ss"
  Ref<GameObject> ChestDialouge;     ///< the chest dialog
  std::vector<Ref<GameObject>> collectButton;  ///< collect button of reward i + 1, named "i + 1"
  std::vector<Ref<GameObject>> lockRewrd;      ///< lock overlay of reward i + 1
  std::vector<Ref<GameObject>> collected;      ///< collected mark of reward i + 1
  std::vector<Ref<Animator>> cashAnimatr;      ///< highlight of reward i + 1, on while it is ready

  /// Enabling: loads the cycle from the store, shows each reward's state, and opens the dialog
  /// (music off) when the waiting period is over.
  void onEnable() override;
  /// Countdown: unlocks when the period is over, otherwise shows the time left.
  void onUpdate() override;

  // ---- buttons ---------------------------------------------------------------------------------
  void DailyRewrdClick();
  void CrossClick();
  /// Collects the reward whose collect button is `collectTap` (its name is the reward's number).
  void lastCollectClick(Ref<GameObject> collectTap);
  /// Cash reward: adds `cashWin` to the player's cash.
  void AddCash(int cashWin);
  /// Bus reward: the lowest-numbered bus from 2 to 10 the player does not own.
  void adCar();
  /// Ends a reward's highlight.
  void animatorOff(Ref<Animator> cashBlink);
  /// Closes a notice.
  void Ok(Ref<GameObject> obj);

  // ---- the unlock ------------------------------------------------------------------------------
  /// Unlocks the next reward of the cycle and opens the dialog.
  void ChestClicked();
  /// True when the waiting period is over; unlocks the next reward (restarting the period for
  /// unlocks 1 to 6) and writes the log line "collect" + count.
  bool isChestReady();

  /// "h:mm:ss" of a time left in seconds (hours without a leading zero).
  static std::string countdownText(float secondsLeft);
  /// Digits of a stored "LastChestOpen": an unsigned 64-bit decimal number, or nothing.
  static std::optional<std::uint64_t> parseTicks(const std::string& text);

  static void reflect(Reflect<RealTimeScript>& r);

 private:
  /// Seconds until the period is over (negative once it is), in single precision.
  float timeLeft() const;
  /// Restarts the waiting period now and stores the moment.
  void restartPeriod();
  /// Shows reward `n`'s elements for its stored state.
  void showReward(int n, int state);
  /// Reads the counters of the cycle back from the store.
  void loadCounters();
  /// A stored count of the cycle ("collect", "CollectClick"); one outside 0..7 reads as 0, with an
  /// error naming it.
  int storedCount(const char* key, int fallback);
  /// After the 7th collect: all seven locked again, both counts 0, the period restarted.
  void endCycle();

  std::uint64_t lastChestOpen = 0;  // local ticks when the period last restarted ("LastChestOpen")
  int collect = 0;                  // unlocks made in this cycle ("collect")
  int collectClick = 0;             // rewards collected in this cycle ("CollectClick")
  int status = 0;                   // state of the reward or bus last read
  int a = 0;                        // number of the reward last collected
};

}  // namespace game
