#pragma once
// The names of everything the game keeps in the progress store, each with the value a read yields
// while the key is absent. Every script reads and writes the store through these names, so a key
// and its default are spelled in one place only.
//
// Integers unless marked otherwise. Counters are changed by read, add and write within one step.

#include <string>

namespace game {

// ---- currency and score ------------------------------------------------------------------------
/// Cash held by the player (never below 0 in play).
inline constexpr const char* kUserCash = "UserCash";
inline constexpr int kUserCashDefault = 0;
/// Diamonds held (never below 0 in play).
inline constexpr const char* kDiamond = "Diamond";
inline constexpr int kDiamondDefault = 0;
/// Highest score of any run so far.
inline constexpr const char* kBestScore = "BestScore";
inline constexpr int kBestScoreDefault = 0;
/// Current level shown in a run's HUD (the next level is shown as this + 1).
inline constexpr const char* kLevels = "Levels";
inline constexpr int kLevelsDefault = 0;

// ---- garage --------------------------------------------------------------------------------------
/// Index of the bus used in runs, 0 to 13.
inline constexpr const char* kSelectedBus = "SelectedBus";
inline constexpr int kSelectedBusDefault = 0;
/// Ownership of a bus (key from busStatusKey): 1 owned, 0 not; bus 0 is owned without any key.
inline constexpr int kBusStatusDefault = 0;
inline constexpr int kBusOwned = 1;
/// "Bus" + n + "Status", n in decimal without leading zeros: busStatusKey(10) is "Bus10Status".
std::string busStatusKey(int busIndex);

/// A stored count plus `amount`, held at the ends of the 32-bit range instead of wrapping round:
/// a count already near its end (left by another version or an edited file) must not turn a
/// payout into a debt.
int addToCount(int count, int amount);

// ---- main menu -----------------------------------------------------------------------------------
/// Count of main-menu start-ups, beginning at 1; the rate dialog comes up when divisible by 3.
inline constexpr const char* kShowRateDialog = "ShowRateDialog";
inline constexpr int kShowRateDialogDefault = 1;
/// 1 once the player pressed the rate dialog's like button, else 0.
inline constexpr const char* kAlreadyRated = "AlreadyRated";
inline constexpr int kAlreadyRatedDefault = 0;
/// 1: the tap hint is still to be shown at the next Play; 2: it has been shown.
inline constexpr const char* kHand = "Hand";
inline constexpr int kHandDefault = 1;
inline constexpr int kHandPending = 1;
inline constexpr int kHandShown = 2;

// ---- sound ---------------------------------------------------------------------------------------
/// 2 sound on, 1 sound off.
inline constexpr const char* kSound = "sound";
inline constexpr int kSoundDefault = 2;
inline constexpr int kSoundOn = 2;
inline constexpr int kSoundOff = 1;

// ---- crash replay ----------------------------------------------------------------------------
/// Whether the view behind the revive and fail dialogs replays the crash: 2 on, 1 off (read at
/// start-up like the sound switch; any other value leaves it on).
inline constexpr const char* kReplay = "replay";
inline constexpr int kReplayDefault = 2;
inline constexpr int kReplayOn = 2;
inline constexpr int kReplayOff = 1;

// ---- ads -----------------------------------------------------------------------------------------
/// Interstitial requests made so far; an even count goes to the primary network, odd to the secondary.
inline constexpr const char* kSwitchAds = "SwitchAds";
inline constexpr int kSwitchAdsDefault = 0;

// ---- daily reward chest ------------------------------------------------------------------------
/// Waiting periods completed in the current seven-reward cycle, 0 to 7.
inline constexpr const char* kCollect = "collect";
inline constexpr int kCollectDefault = 0;
/// Rewards collected in the current cycle, 0 to 7.
inline constexpr const char* kCollectClick = "CollectClick";
inline constexpr int kCollectClickDefault = 0;
/// State of a chest reward (key from rewardKey): 0 locked, 2 ready to collect, 1 collected.
inline constexpr int kRewardDefault = 0;
inline constexpr int kRewardLocked = 0;
inline constexpr int kRewardCollected = 1;
inline constexpr int kRewardReady = 2;
/// "click" + n + "rewrd", n from 1 to 7 in decimal without leading zeros: rewardKey(3) is "click3rewrd".
std::string rewardKey(int rewardNumber);
/// String: the moment the chest's waiting period last restarted, as decimal local-time ticks
/// (100 ns since 0001-01-01). "0" stands for the year 1, so a fresh chest is ready at once.
inline constexpr const char* kLastChestOpen = "LastChestOpen";
inline constexpr const char* kLastChestOpenDefault = "0";

// ---- screenshot tool ---------------------------------------------------------------------------
/// Number of screen captures taken so far.
inline constexpr const char* kImageName = "ImageName";
inline constexpr int kImageNameDefault = 0;

}  // namespace game
