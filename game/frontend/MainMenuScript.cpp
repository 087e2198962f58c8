/*
 * Runs the title menu by switching groups of scene objects on and off, with the progress store as
 * the only lasting state. Start-up fills the counters, hides the dialogs and may open the rating
 * dialog; after that, button presses and Escape drive everything. Each dialog opens by hiding the
 * menu buttons, and its closing handler must bring them back. Play and the garage hand control to
 * other scripts and disable this one. The rewarded video is the one flow that finishes later,
 * through a callback that pays into the store and redraws the counters.
 */
#include "game/frontend/MainMenuScript.h"

#include <string>

#include "engine/ads/AdServices.h"
#include "engine/input/Key.h"
#include "engine/platform/OutsideWorld.h"
#include "game/ads/AdsCalling.h"
#include "game/garage/BusSelectionScriptNew.h"
#include "game/run/GamePlayHandler.h"
#include "game/state/StoreKeys.h"

namespace game {

// Reads both amounts from the store on every call and keeps no copy, so whatever another script
// has stored in the meantime shows up here.
void MainMenuScript::showCounters() {
  totalcash->text = counterText(store().getInt(kUserCash, kUserCashDefault));
  diamond->text = counterText(store().getInt(kDiamond, kDiamondDefault));
}

// Refreshes cash and diamonds each time the menu is switched back on, since a run or the garage
// may have changed them. The best score is written in onStart alone.
void MainMenuScript::onEnable() { showCounters(); }

void MainMenuScript::onStart() {
  totalcash->text = counterText(store().getInt(kUserCash, kUserCashDefault));
  BestScoreText->text = std::to_string(store().getInt(kBestScore, kBestScoreDefault));
  diamond->text = counterText(store().getInt(kDiamond, kDiamondDefault));
  world().ads().video().initialize(GameId, false);

  // The dialogs are reset before the rating check below; done afterwards, this would hide a rating
  // dialog that had just been opened.
  RateUsDialog->setActive(false);
  ExitDialog->setActive(false);
  MainMenuButtons->setActive(true);

  // The start-up count advances once per load of the game scene; every third one asks for a
  // rating until the player has given one.
  const int startups = store().getInt(kShowRateDialog, kShowRateDialogDefault);
  // The count is tested before it is advanced: a stored 3 asks and becomes 4, 4 and 5 pass
  // silently, and 6 asks again. A stored 0 also asks, as 0 % 3 is 0.
  if (startups % kRatePeriod == 0 && store().getInt(kAlreadyRated, kAlreadyRatedDefault) == 0) ShowRateDialog();
  store().setInt(kShowRateDialog, addToCount(startups, 1));
}

void MainMenuScript::onUpdate() {
  if (input().keyDown(Key::Escape)) ShowExitDialog();
}

// ---- play and garage -------------------------------------------------------------------------------

void MainMenuScript::PlayButtonClicked() {
  click();
  playNamedSound("Idle");
  // The hint stays pending until HandAnimOff has run, so a game closed within those four seconds
  // shows it again at the next Play.
  if (store().getInt(kHand, kHandDefault) == kHandPending) {
    findScript<GamePlayHandler>("GamePlayHandler")->HandAnim->setActive(true);
    // A delayed call runs although this script is disabled below.
    invoke(&MainMenuScript::HandAnimOff, kHandHintSeconds);
  }
  MainMenuButtons->setActive(false);
  GamePlayButtons->setActive(true);
  findScript<MainMenuScript>("MainMenuScript")->setEnabled(false);
}

void MainMenuScript::HandAnimOff() {
  store().setInt(kHand, kHandShown);
  findScript<GamePlayHandler>("GamePlayHandler")->HandAnim->setActive(false);
}

// Unlike Play, this swaps the scenery as well as the button groups, and it turns the run's handler
// off while the garage's script is on.
void MainMenuScript::CarSelectionButtonClicked() {
  click();
  findScript<BusSelectionScriptNew>("BusSelectionScriptNew")->setEnabled(true);
  findScript<GamePlayHandler>("GamePlayHandler")->setEnabled(false);
  MainMenuScene->setActive(false);
  CarSelectionScene->setActive(true);
  CarSelectionButtons->setActive(true);
  MainMenuButtons->setActive(false);
  findScript<MainMenuScript>("MainMenuScript")->setEnabled(false);
}

// ---- dialogs ---------------------------------------------------------------------------------------

void MainMenuScript::SettingbuttonClicked() {
  click();
  SettingDialouge->setActive(true);
  MainMenuButtons->setActive(false);
}

void MainMenuScript::SettingOkButtonClicked() {
  SettingDialouge->setActive(false);
  MainMenuButtons->setActive(true);
}

// Makes no click of its own, because onStart calls it without a press. LikeButtonClicked or
// LaterButtonClicked ends it.
void MainMenuScript::ShowRateDialog() {
  RateUsDialog->setActive(true);
  MainMenuButtons->setActive(false);
}

void MainMenuScript::LikeButtonClicked() {
  // Stored on the press itself, before the store page opens, so onStart stops asking whether or
  // not a rating is actually given.
  store().setInt(kAlreadyRated, 1);
  click();
  RateUsDialog->setActive(false);
  MainMenuButtons->setActive(true);
  world().outside().openUrl(StoreUrl);
}

// Leaves the rated flag untouched, so the dialog returns three start-ups later.
void MainMenuScript::LaterButtonClicked() {
  click();
  RateUsDialog->setActive(false);
  MainMenuButtons->setActive(true);
}

void MainMenuScript::ShowExitDialog() {
  click();
  MainMenuButtons->setActive(false);
  // The dialog is up before any ad is requested, so the question is there whichever ad branch
  // follows.
  ExitDialog->setActive(true);
  RewardedVideoService& video = world().ads().video();
  if (video.isReady()) {
    // Shown for its own sake: nothing is awaited and nothing is paid.
    video.show();
  } else {
    findScript<AdsCalling>("AdsCalling")->ShowInterstialAd();
  }
}

// The exit dialog plays the click itself.
void MainMenuScript::QuitButtonClicked() { ShowExitDialog(); }

void MainMenuScript::YesButtonClicked() {
  click();
  world().outside().quit();
}

void MainMenuScript::NoButtonClicked() {
  click();
  MainMenuButtons->setActive(true);
  ExitDialog->setActive(false);
}

// ---- links -----------------------------------------------------------------------------------------

void MainMenuScript::FacebookButtonClicked() {
  click();
  world().outside().openUrl(SocialUrl);
}

void MainMenuScript::TwitterButtonClicked() {
  click();
  world().outside().openUrl(DeveloperUrl);
}

void MainMenuScript::MoreAppsButtonClicked() {
  click();
  world().outside().openUrl(MoreGamesUrl);
}

// ---- the cash video --------------------------------------------------------------------------------

void MainMenuScript::VideoButtonClicked() {
  RewardedVideoService& video = world().ads().video();
  // Without a ready video the press does nothing at all, not even a click.
  if (!video.isReady(kRewardedPlacement)) return;
  // The result comes in a later frame; a menu gone by then hears nothing.
  Ref<MainMenuScript> self(this);
  video.show(kRewardedPlacement, [self](ShowResult result) {
    if (self) self->HandleShowResult(result);
  });
}

void MainMenuScript::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      log().error("The ad failed to be shown.");
      break;
    case ShowResult::Skipped:
      log().info("The ad was skipped before reaching the end.");
      break;
    case ShowResult::Finished:
      log().info("The ad was successfully shown.");
      // The balance is read when the result arrives, not when the button was pressed, so changes
      // made in between are kept: 1200 becomes 1700.
      store().setInt(kUserCash, addToCount(store().getInt(kUserCash, kUserCashDefault), kVideoReward));
      // the player watched for the cash: the menu's counter shows it at once, not at the next visit
      showCounters();
      break;
  }
}

// The strings are the names by which scene files and buttons reach these members, so renaming one
// breaks its bindings. HandleShowResult is not listed; the payout is reached through the video's
// callback.
void MainMenuScript::reflect(Reflect<MainMenuScript>& r) {
  r.field("MainMenuButtons", &MainMenuScript::MainMenuButtons)
      .field("CarSelectionButtons", &MainMenuScript::CarSelectionButtons)
      .field("GamePlayButtons", &MainMenuScript::GamePlayButtons)
      .field("MainMenuScene", &MainMenuScript::MainMenuScene)
      .field("CarSelectionScene", &MainMenuScript::CarSelectionScene)
      .field("RateUsDialog", &MainMenuScript::RateUsDialog)
      .field("ExitDialog", &MainMenuScript::ExitDialog)
      .field("SettingDialouge", &MainMenuScript::SettingDialouge)
      .field("BestScoreText", &MainMenuScript::BestScoreText)
      .field("totalcash", &MainMenuScript::totalcash)
      .field("diamond", &MainMenuScript::diamond)
      .field("StoreUrl", &MainMenuScript::StoreUrl)
      .field("SocialUrl", &MainMenuScript::SocialUrl)
      .field("DeveloperUrl", &MainMenuScript::DeveloperUrl)
      .field("MoreGamesUrl", &MainMenuScript::MoreGamesUrl)
      .field("GameId", &MainMenuScript::GameId)
      .method("PlayButtonClicked", &MainMenuScript::PlayButtonClicked)
      .method("CarSelectionButtonClicked", &MainMenuScript::CarSelectionButtonClicked)
      .method("SettingbuttonClicked", &MainMenuScript::SettingbuttonClicked)
      .method("SettingOkButtonClicked", &MainMenuScript::SettingOkButtonClicked)
      .method("LikeButtonClicked", &MainMenuScript::LikeButtonClicked)
      .method("LaterButtonClicked", &MainMenuScript::LaterButtonClicked)
      .method("FacebookButtonClicked", &MainMenuScript::FacebookButtonClicked)
      .method("TwitterButtonClicked", &MainMenuScript::TwitterButtonClicked)
      .method("MoreAppsButtonClicked", &MainMenuScript::MoreAppsButtonClicked)
      .method("QuitButtonClicked", &MainMenuScript::QuitButtonClicked)
      .method("YesButtonClicked", &MainMenuScript::YesButtonClicked)
      .method("NoButtonClicked", &MainMenuScript::NoButtonClicked)
      .method("VideoButtonClicked", &MainMenuScript::VideoButtonClicked)
      .method("ShowRateDialog", &MainMenuScript::ShowRateDialog)
      .method("ShowExitDialog", &MainMenuScript::ShowExitDialog)
      .method("HandAnimOff", &MainMenuScript::HandAnimOff);
}

}  // namespace game
