#pragma once
// The title screen of the game scene: cash, diamonds and best score, Play, the garage, settings,
// the rate-us dialog that comes up every third start, external links, the exit dialog with its ad,
// and a rewarded video that pays cash. The script is disabled while a run or the garage is on.

#include <string>

#include "engine/ads/ShowResult.h"
#include "game/GameScript.h"

namespace game {

class MainMenuScript : public Behaviour {
 public:
  // ---- scene references ------------------------------------------------------------------------
  Ref<GameObject> MainMenuButtons;      ///< the main menu's button group
  Ref<GameObject> CarSelectionButtons;  ///< the garage's button group
  Ref<GameObject> GamePlayButtons;      ///< the on-screen buttons of a run
  Ref<GameObject> MainMenuScene;        ///< root of the main menu's scenery
  Ref<GameObject> CarSelectionScene;    ///< root of the garage's scenery
  Ref<GameObject> RateUsDialog;
  Ref<GameObject> ExitDialog;
  Ref<GameObject> SettingDialouge;
  Ref<TextLabel> BestScoreText;         ///< best score, the number alone
  Ref<TextLabel> totalcash;             ///< cash, " " + number
  Ref<TextLabel> diamond;               ///< diamonds, " " + number

  // ---- settings of the scene -------------------------------------------------------------------
  std::string StoreUrl;      ///< the game's store page (Like)
  std::string SocialUrl;     ///< the game's social page (Facebook button)
  std::string DeveloperUrl;  ///< the developer's page on an app store (Twitter button)
  std::string MoreGamesUrl;  ///< the store's search for the publisher's games
  std::string GameId;        ///< the rewarded-video service's game identifier

  /// Every third start-up shows the rate dialog.
  static constexpr int kRatePeriod = 3;
  /// Seconds the first-play tap hint stays on screen.
  static constexpr float kHandHintSeconds = 4.0f;
  /// Cash paid for a rewarded video watched to the end.
  static constexpr int kVideoReward = 500;
  /// The rewarded-video placement that pays cash.
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  void onEnable() override;
  void onStart() override;
  void onUpdate() override;

  // ---- buttons ---------------------------------------------------------------------------------
  void PlayButtonClicked();
  void CarSelectionButtonClicked();
  void SettingbuttonClicked();
  void SettingOkButtonClicked();
  void LikeButtonClicked();
  void LaterButtonClicked();
  void FacebookButtonClicked();
  void TwitterButtonClicked();
  void MoreAppsButtonClicked();
  void QuitButtonClicked();
  void YesButtonClicked();
  void NoButtonClicked();
  void VideoButtonClicked();

  // ---- further operations ----------------------------------------------------------------------
  /// Shows the rate dialog over the menu (hides the menu buttons).
  void ShowRateDialog();
  /// Opens the exit dialog and shows an ad: a ready video, else an interstitial.
  void ShowExitDialog();
  /// Ends the first-play tap hint for good (stores "Hand" = 2, hides the hint).
  void HandAnimOff();
  /// Result of the cash video: logs it, and pays 500 cash when it was watched to the end.
  void HandleShowResult(ShowResult result);

  static void reflect(Reflect<MainMenuScript>& r);

 private:
  void showCounters();
};

}  // namespace game
