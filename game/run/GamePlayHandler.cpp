/*
 * Drives a run of the game from scene load through fail, revive, restart and level completion.
 * onCreate places the first environment and starts routines that switch the traffic on one vehicle
 * at a time; when wave 2 is done, its routine calls RestartBtnClicked, which puts the scene into
 * its starting state. A fail enters through ShowGameFail, which either starts the countdown run by
 * onUpdate or opens the fail dialog. Both kinds of revive end in watchVideToReviveButtonClicked.
 * The static flags isWatchBar and isBarFull, together with the fill of watchFillBar, carry the
 * countdown state between these steps.
 */
#include "game/run/GamePlayHandler.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/ads/AdServices.h"
#include "game/ads/PrimaryAdsAdapter.h"
#include "game/frontend/MainMenuScript.h"
#include "game/run/EnvSpawnScript.h"
#include "game/run/TrafficStartScript.h"
#include "game/state/StoreKeys.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/DiamondScript.h"
#include "game/vehicle/EdgeScoreScript.h"
#include "game/vehicle/EnemyScript.h"
#include "game/vehicle/ParticleScript.h"
#include "game/vehicle/TestLookAt.h"
#include "game/vehicle/checkPosScript.h"

namespace game {

// ---- creation and enabling -------------------------------------------------------------------

void GamePlayHandler::onCreate() {
  const int level = store().getInt(kLevels, kLevelsDefault);
  ProgresssBar->setFillAmount(0.0f);
  showLevel(level);

  myCarClass = world().findObjectOfType<CarClass>();
  myParticleScript = world().findObjectOfType<ParticleScript>();
  mytestlookat = world().findObjectOfType<TestLookAt>();
  myEnemyScript = world().findObjectsOfType<EnemyScript>();
  mycheckpos = world().findObjectOfType<checkPosScript>();
  myDiamondScripts = world().findObjectsOfType<DiamondScript>();

  // The traffic routines continue from these counts, so they must be zero before the first routine
  // starts.
  Level1TrafficCount = 0;
  Level2TrafficCount = 0;
  Level3TrafficCount = 0;
  level3index = 1;
  cam = 0;
  // Counted on the groups the scene names; wave 2 is replaced by its template copy only below.
  Level1TrafficIndex = static_cast<int>(Level1Traffic->childCount());
  // switchOnNextVehicle later uses this number on the template copy, so the copy needs at least as
  // many children as the group counted here.
  Level2TrafficIndex = static_cast<int>(Level2Traffic->childCount());
  Level3TrafficIndex = static_cast<int>(Level3Traffic->childCount());

  level1spawn();
  startRoutine(LevelOneTraffic(), "LevelOneTraffic");
  // The copy must be in Level2Traffic before LevelTWOTraffic starts, because that routine switches
  // on the children of whatever group the member refers to.
  TrafficInstantiateLevel2();
  startRoutine(LevelTWOTraffic(), "LevelTWOTraffic");
  startRoutine(FPSSolution(), "FPSSolution");

  // Start loading a rewarded ad now so that one may be ready at the first fail.
  findScript<PrimaryAdsAdapter>("PrimaryAdsAdapter")->CreateAndLoadRewardedAd();
}

void GamePlayHandler::onEnable() {
  DiamondText->text = counterText(store().getInt(kDiamond, kDiamondDefault));
  ProgresssBar->setFillAmount(0.0f);
  // Both flags are static and can outlive a handler, so each enabling sets them again: no
  // countdown is running, and the end of the next one is still to be handled.
  isWatchBar = false;
  isBarFull = true;
  // Hiding every model first leaves just the selected one visible, whichever was active before.
  for (const Ref<GameObject>& model : myCars) model->setActive(false);
  int selected = store().getInt(kSelectedBus, kSelectedBusDefault);
  // The sign is tested before the cast, since a negative number would turn into a huge index. The
  // fallback to 0 still needs one entry in myCars; with an empty list the at() call below throws
  // std::out_of_range.
  if (selected < 0 || static_cast<std::size_t>(selected) >= myCars.size()) {
    log().error("GamePlayHandler: the stored \"SelectedBus\" " + std::to_string(selected) +
                " is not a bus of myCars (0 to " + std::to_string(static_cast<int>(myCars.size()) - 1) +
                "); showing bus 0");
    selected = 0;
  }
  GameObject& shown = *myCars.at(static_cast<std::size_t>(selected));
  shown.setActive(true);
  // MeshOFFandON blinks the object that holds this renderer, so the reference has to follow the
  // model shown.
  currentCar = shown.getComponentInChildren<MeshRenderer>();
}

void GamePlayHandler::showLevel(int level) {
  LevelCurrent->text = std::to_string(level);
  // The sum is widened before adding 1, so the largest int still gives a correct next level
  // instead of overflowing.
  LevelNext->text = std::to_string(static_cast<long long>(level) + 1);
}

// ---- the revive countdown --------------------------------------------------------------------

void GamePlayHandler::onUpdate() {
  if (isWatchBar) {
    // The drain is scaled by frame time, so its speed does not depend on the frame rate: after 3 s
    // a full bar stands near 0.7.
    watchFillBar->setFillAmount(watchFillBar->fillAmount() - kCountdownDrain * time().deltaTime);
    // Whole seconds of a five-second count; a half goes to the even neighbour (4.5 shows 4).
    const float count = std::nearbyint(watchFillBar->fillAmount() * 10.0f * 0.5f);
    watchFillBarCount->text = std::to_string(static_cast<int>(count));
  }
  // The exact comparison needs the fill to land on 0 itself, so it depends on setFillAmount
  // stopping at the bottom of its range. isBarFull makes this a one-time step; without it the fail
  // dialog would be opened again on every frame while the bar stays empty.
  if (watchFillBar->fillAmount() == 0.0f && isBarFull) {
    isWatchBar = false;
    callFailDialouge();
    isBarFull = false;
  }
}

// ---- in-run buttons and HUD effects ----------------------------------------------------------

void GamePlayHandler::pauseButtonClicked() {
  click();
  PauseDialouge->setActive(true);
  // The scale stays at 0 until resumeButtonClicked or RestartBtnClicked sets it back to 1.
  world().time().timeScale = 0.0f;
}

void GamePlayHandler::resumeButtonClicked() {
  click();
  world().time().timeScale = 1.0f;
  PauseDialouge->setActive(false);
}

// Leaving for the menu is a full restart: RestartBtnClicked also restores the time scale and
// closes the pause dialog, so this works from a paused run.
void GamePlayHandler::HomebuttonClicked() {
  click();
  myCarClass->setEnabled(false);
  mycheckpos->setEnabled(false);
  world().destroy(myCarClass->Targets);
  RestartBtnClicked();
}

// Each press swaps the two cameras and the matching render settings: shadows to 60 without fog for
// the first, shadows to 15 with fog for the second. The new camera is switched on before the old
// one goes off. A cam value other than 0 or 1 changes nothing.
void GamePlayHandler::CameraButtonClicked() {
  RenderSettings& look = world().renderSettings();
  if (cam == 0) {
    Secondcam->setActive(true);
    Firstcam->setActive(false);
    look.shadowDistance = 15.0f;
    look.fog = true;
    cam = 1;
  } else if (cam == 1) {
    Secondcam->setActive(false);
    Firstcam->setActive(true);
    look.shadowDistance = 60.0f;
    look.fog = false;
    cam = 0;
  }
}

// Shows the effect and schedules DiamondAnimOff one second later; TextAnimCall works the same way
// and adds a sound.
void GamePlayHandler::DiamondAnimCall() {
  DiamondAnim->setActive(true);
  invoke(&GamePlayHandler::DiamondAnimOff, 1.0f);
}

void GamePlayHandler::DiamondAnimOff() { DiamondAnim->setActive(false); }

void GamePlayHandler::TextAnimCall() {
  TextAnim->setActive(true);
  YeahSound->play();
  invoke(&GamePlayHandler::TextAnimOff, 1.0f);
}

void GamePlayHandler::TextAnimOff() { TextAnim->setActive(false); }

// Clears only the fog; the environment objects in the three slots stay as they are.
void GamePlayHandler::allENVOff() { world().renderSettings().fog = false; }

// Public operations that do nothing: no script calls them and the game scene binds no button to
// them; registered so that a scene may. The bus model is shown and hidden by the enabling step and
// the revive blink.
void GamePlayHandler::carMeshOff() {}
void GamePlayHandler::carMeshOn() {}

// ---- environments ----------------------------------------------------------------------------

void GamePlayHandler::spawnEnvironment(Ref<GameObject>& slot, const std::vector<Ref<GameObject>>& markers) {
  if (ENV.empty()) throw std::runtime_error("ENV holds no environment template");
  // The result indexes ENV, so the upper bound must be exclusive: with three templates r is 0, 1
  // or 2.
  const int r = random().range(0, static_cast<int>(ENV.size()));
  GameObject& copy = world().instantiate(*ENV.at(static_cast<std::size_t>(r)));
  // The slot is simply overwritten. A copy it held before is not destroyed here, so the caller has
  // to do that first if the old one should go.
  slot = &copy;
  static const char* const kKinds[] = {"city(Clone)", "farm(Clone)", "snow(Clone)"};
  for (std::size_t kind = 0; kind < 3; ++kind) {
    // The marker is chosen by the copy's name and not by r, so the order of ENV does not matter,
    // but the markers must be in the order city, farm, snow. A "farm(Clone)" takes markers.at(1),
    // and a list too short for its kind throws. A copy with another name keeps the position it was
    // created with.
    if (copy.name() != kKinds[kind]) continue;
    const GameObject& marker = *markers.at(kind);
    copy.setPosition(marker.position());
    copy.setRotation(marker.rotation());
    break;
  }
}

// Fills the first slot and clears the other two, so the run begins with one environment. Level1ENV
// is not destroyed here; RestartBtnClicked does that just before its call.
void GamePlayHandler::level1spawn() {
  spawnEnvironment(Level1ENV, Level1POS);
  world().destroy(Level2ENV);
  world().destroy(Level3ENV);
}

void GamePlayHandler::level2spawn() { spawnEnvironment(Level2ENV, Level2POS); }

void GamePlayHandler::level3spawn() { spawnEnvironment(Level3ENV, Level3POS); }

void GamePlayHandler::AllPoleActive() {
  for (GameObject* pole : Pole->children()) pole->setActive(true);
}

// ---- traffic waves ---------------------------------------------------------------------------

GameObject& GamePlayHandler::copyTemplate(const std::string& name) {
  // A missing template is reported by name here, before anything is copied from a null pointer.
  // The names used by the callers are the ones that reflect declares with needsTemplate.
  GameObject* original = world().loadTemplate(name);
  if (!original) throw std::runtime_error("the scene has no object template named \"" + name + "\"");
  return world().instantiate(*original);
}

// From here on the member refers to the new copy, and later calls that show or hide wave 2 no
// longer reach the group it named before.
void GamePlayHandler::TrafficInstantiateLevel2() { Level2Traffic = &copyTemplate("Level2Traffic"); }

void GamePlayHandler::TrafficInstantiateLevel3() { Level3Traffic = &copyTemplate("Level3Traffic"); }

// Switches on one child per call and returns false once there is nothing left to do. With children
// = 4 the calls switch on 0, 1 and 2 and return true, and the fourth returns false; with 0 or 1
// children the first call already returns false. The caller's counter holds the progress between
// calls.
bool GamePlayHandler::switchOnNextVehicle(const Ref<GameObject>& wave, int children, int& switchedOn) {
  // Children 0 to count - 2 are switched on; the last keeps the state it has in the group.
  if (switchedOn >= children - 1) return false;
  wave->child(static_cast<std::size_t>(switchedOn)).setActive(true);
  ++switchedOn;
  return true;
}

// Replaces both lists that the fail, revive and restart steps use to disarm, pause and resume the
// traffic. Traffic not found at this moment is out of their reach until the next collection.
void GamePlayHandler::collectTraffic() {
  myEnemyScript = world().findObjectsOfType<EnemyScript>();
  MyPathMove = world().findObjectsOfType<PathFollower>();
}

// Each pass waits briefly, switches on one vehicle and starts a fresh routine for the next, which
// spreads the work over time instead of activating the whole wave at once. The tap prompt is
// hidden only after the last pass.
Routine GamePlayHandler::LevelOneTraffic() {
  co_await waitSeconds(0.0001f);
  if (switchOnNextVehicle(Level1Traffic, Level1TrafficIndex, Level1TrafficCount)) {
    startRoutine(LevelOneTraffic(), "LevelOneTraffic");
    co_return;
  }
  tapToStart->setActive(false);
}

Routine GamePlayHandler::LevelTWOTraffic() {
  co_await waitSeconds(0.0001f);
  if (switchOnNextVehicle(Level2Traffic, Level2TrafficIndex, Level2TrafficCount)) {
    startRoutine(LevelTWOTraffic(), "LevelTWOTraffic");
    co_return;
  }
  // Wave 2 is collected while it is still shown, then the run is prepared afresh.
  collectTraffic();
  Level2Traffic->setActive(false);
  RestartBtnClicked();
  enableNamedSound("Moving");
  enableNamedSound("buttonclick");
}

// Fills in wave 3 like the others, but then only collects the traffic: it neither hides the wave
// nor restarts, so a run under way goes on.
Routine GamePlayHandler::LevelTHREETraffic() {
  co_await waitSeconds(0.0001f);
  if (switchOnNextVehicle(Level3Traffic, Level3TrafficIndex, Level3TrafficCount)) {
    startRoutine(LevelTHREETraffic(), "LevelTHREETraffic");
    co_return;
  }
  collectTraffic();
}

Routine GamePlayHandler::FPSSolution() {
  co_await waitSeconds(0.1f);
  world().renderSettings().fog = false;
  findScript<MainMenuScript>("MainMenuScript")->PlayButtonClicked();
  // The waits add up from the 0.1 s start: taps fall at about 1.1, 2.1, 3.1, 3.2, 3.3 and 3.4 s.
  // The traffic routines run during the same period, so the restart at the end of LevelTWOTraffic
  // can come between two taps.
  for (float wait : {1.0f, 1.0f, 1.0f, 0.1f, 0.1f, 0.1f}) {
    co_await waitSeconds(wait);
    myCarClass->onTapClick();
  }
}

// ---- fail ------------------------------------------------------------------------------------

void GamePlayHandler::setTrafficArmed(bool armed) {
  // In a hazard, isFail set to true means armed. Entries can have become empty since the list was
  // collected, so each is tested before use.
  for (const Ref<EnemyScript>& hazard : myEnemyScript)
    if (hazard) hazard->isFail = armed;
}

void GamePlayHandler::resumeTraffic() {
  for (const Ref<PathFollower>& path : MyPathMove)
    if (path) path->resume();
}

void GamePlayHandler::ShowGameFail() {
  const int score = checkPosScript::CurrentScore;
  store().setInt(kUserCash, addToCount(store().getInt(kUserCash, kUserCashDefault), score));
  const int best = store().getInt(kBestScore, kBestScoreDefault);
  // A tie is not a new record: with a best of 10, a score of 10 leaves the store alone, while 11
  // is stored and also shown on the main menu.
  if (score > best) {
    BestScoreText->text = std::to_string(score);
    CurrentScoreText->text = std::to_string(score);
    store().setInt(kBestScore, score);
    findScript<MainMenuScript>("MainMenuScript")->BestScoreText->text = std::to_string(score);
  } else {
    BestScoreText->text = std::to_string(store().getInt(kBestScore, kBestScoreDefault));
    CurrentScoreText->text = std::to_string(score);
  }
  // The hazards stay disarmed until a restart or the end of the revive blink arms them again; the
  // paused paths start moving earlier, as soon as the revive itself happens.
  setTrafficArmed(false);
  for (const Ref<PathFollower>& path : MyPathMove)
    if (path) path->pause(0.0f);
  const bool reviveOffered =
      world().ads().video().isReady() || findScript<PrimaryAdsAdapter>("PrimaryAdsAdapter")->IsRewardedVideoHasBeenLoaded();
  if (reviveOffered) {
    // Only the flag starts the countdown; the bar is not refilled here. It relies on
    // RestartBtnClicked or the last revive having left the fill at 1.
    isWatchBar = true;
    // Every countdown that starts may end once by itself, so its end is armed here too.
    isBarFull = true;
    ReviveDialouge->setActive(true);
  } else {
    callFailDialouge();
  }
}

// Common end of a fail without revive, reached from onUpdate, ShowGameFail and noThanksClicked.
// The totals are read from the store, so the score has to be added to the cash first, as
// ShowGameFail does.
void GamePlayHandler::callFailDialouge() {
  ReviveDialouge->setActive(false);
  failDialouge->setActive(true);
  DiamondTextfailDialouge->text = counterText(store().getInt(kDiamond, kDiamondDefault));
  TotalCashTextfailDialouge->text = counterText(store().getInt(kUserCash, kUserCashDefault));
  playNamedSound("Fail");
  stopNamedSound("traffic");
  stopNamedSound("BGSound");
}

void GamePlayHandler::noThanksClicked() {
  click();
  // Stops the drain, so that onUpdate does not run the countdown to its end and open the fail
  // dialog a second time.
  isWatchBar = false;
  isBarFull = true;
  ReviveDialouge->setActive(false);
  callFailDialouge();
}

// ---- revive ----------------------------------------------------------------------------------

void GamePlayHandler::VideoButtonClicked() {
  RewardedVideoService& video = world().ads().video();
  // When no video is ready the press has no effect, and the countdown simply goes on.
  if (!video.isReady(kRevivePlacement)) return;
  // The result comes back through a callback, when this handler may no longer exist. Capturing a
  // Ref and testing get() lets a late result be dropped instead of calling into a dead object.
  Ref<GamePlayHandler> self(this);
  video.show(kRevivePlacement, [self](ShowResult result) {
    if (GamePlayHandler* handler = self.get()) handler->HandleShowResult(static_cast<int>(result));
  });
}

// Only a finished video revives; failed and skipped ones are just logged, and an unknown number is
// ignored.
void GamePlayHandler::HandleShowResult(int result) {
  switch (result) {
    case static_cast<int>(ShowResult::Failed):
      log().error("The ad failed to be shown.");
      break;
    case static_cast<int>(ShowResult::Skipped):
      log().info("The ad was skipped before reaching the end.");
      break;
    case static_cast<int>(ShowResult::Finished):
      log().info("The ad was successfully shown.");
      watchVideToReviveButtonClicked();
      break;
    default:
      break;
  }
}

void GamePlayHandler::stepBackToInterruptedLeg() {
  // The bus crashed while driving to the waypoint it was steering at: send the next tap there
  // again. Two empty references (no tap since the restart) are no waypoint at all.
  CarClass& bus = *myCarClass;
  // After a step back endMarker is the child before, so as long as that differs from NextTarget a
  // second call returns here. The diamond revive depends on this, since it reaches this method
  // twice but must step back once.
  if (!bus.endMarker || bus.endMarker != bus.NextTarget) return;
  // The lowered value is used as a child index right away, so it has to be at least 1 before this
  // line: 5 becomes 4, and endMarker becomes child 4.
  --CarClass::i;
  bus.endMarker = &bus.Targets->child(static_cast<std::size_t>(CarClass::i));
  mytestlookat->NextTarget = bus.NextTarget;
}

void GamePlayHandler::stopCrashEffects() {
  myParticleScript->crashFireParticle->stop();
  myParticleScript->crashParticle->stop();
}

// Shared last step of both revives: the diamond revive calls it after paying. It closes only the
// revive offer, so a caller coming from the fail dialog must close that itself.
void GamePlayHandler::watchVideToReviveButtonClicked() {
  playNamedSound("traffic");
  playNamedSound("BGSound");
  playNamedSound("buttonclick");
  stepBackToInterruptedLeg();
  CarClass::isProgressBar = true;
  // The refill belongs with setting isBarFull below. With the bar still at 0, the next onUpdate
  // would take the countdown as just ended and open the fail dialog over the revived run.
  watchFillBar->setFillAmount(1.0f);
  isWatchBar = false;
  isBarFull = true;
  ReviveDialouge->setActive(false);
  mycheckpos->setEnabled(true);
  // Traffic moves again at once through resumeTraffic, but this routine arms the hazards only when
  // the blink is over, which gives the bus time to get clear.
  startRoutine(MeshOFFandON(), "MeshOFFandON");
  CarClass::isTapClick = true;
  stopCrashEffects();
  resumeTraffic();
}

void GamePlayHandler::give3DiamondToReviveButtonClicked() {
  click();
  const int diamonds = store().getInt(kDiamond, kDiamondDefault);
  // The price is checked before anything changes: 9 diamonds only open the notice and the fail
  // dialog stays, while 10 are enough and leave 0.
  if (diamonds < kRevivePrice) {
    notEnoughDiamonds->setActive(true);
    return;
  }
  stepBackToInterruptedLeg();
  store().setInt(kDiamond, diamonds - kRevivePrice);
  failDialouge->setActive(false);
  watchVideToReviveButtonClicked();
  DiamondText->text = counterText(store().getInt(kDiamond, kDiamondDefault));
}

void GamePlayHandler::notEnoughDiamondsOk() {
  click();
  notEnoughDiamonds->setActive(false);
}

Routine GamePlayHandler::MeshOFFandON() {
  // Seven rounds of two 0.2 s phases take 2.8 s and end with the model shown. The two waits after
  // the loop set isDiamond at 3.0 s and arm the traffic at 3.2 s.
  for (int blink = 0; blink < 7; ++blink) {
    co_await waitSeconds(kBlinkPhase);
    currentCar->gameObject().setActive(false);
    co_await waitSeconds(kBlinkPhase);
    currentCar->gameObject().setActive(true);
  }
  co_await waitSeconds(kBlinkPhase);
  EdgeScoreScript::isDiamond = true;
  co_await waitSeconds(kBlinkPhase);
  setTrafficArmed(true);
}

// ---- restart and completion ------------------------------------------------------------------

void GamePlayHandler::RestartBtnClicked() {
  // A restart can come from the pause dialog, where time stands still, so the scale is restored
  // first.
  world().time().timeScale = 1.0f;
  click();
  CarClass& bus = *myCarClass;
  world().destroy(bus.Targets);
  // With both references empty, stepBackToInterruptedLeg recognises that there is no leg to repeat
  // if the bus fails before its first tap.
  bus.endMarker.reset();
  bus.NextTarget.reset();
  // The bus and mycheckpos are off while their shared static state is reset and come back on
  // afterwards, so they resume with the new values. Keep the resets between the two switches.
  bus.setEnabled(false);
  mycheckpos->setEnabled(false);
  Level1Traffic->setActive(false);
  // The next environment trigger counts as the first again and fills the second slot, which
  // level1spawn empties below.
  EnvSpawnScript::no = 0;
  TrafficStartScript::index = 0;
  watchFillBar->setFillAmount(1.0f);
  mytestlookat->tire1->emitting = false;
  mytestlookat->tire2->emitting = false;
  MainMenuScript& menu = *findScript<MainMenuScript>("MainMenuScript");
  menu.setEnabled(true);
  PauseDialouge->setActive(false);
  CarClass::i = -1;
  CarClass::j = 0;
  CarClass::isSound = true;
  checkPosScript::CurrentScore = 0;
  mycheckpos->CurrentScoreText->text = "0";
  stopCrashEffects();
  mytestlookat->setEnabled(false);
  bus.setEnabled(true);
  CarClass::isTapClick = true;
  CarClass::isTap = false;
  bus.TargetSpawn();
  mycheckpos->setEnabled(true);
  resumeTraffic();
  // The list dates from onCreate, so diamonds switched off during the run are still in it and can
  // be brought back.
  for (const Ref<DiamondScript>& diamond : myDiamondScripts)
    if (diamond) diamond->gameObject().setActive(true);
  ReviveDialouge->setActive(false);
  failDialouge->setActive(false);
  bus.carIdleSound->stop();
  mytestlookat->setEnabled(true);
  // The old copy has to go before level1spawn, which overwrites the reference and would leave the
  // old environment standing in the scene.
  world().destroy(Level1ENV);
  level1spawn();
  AllPoleActive();
  menu.GamePlayButtons->setActive(false);
  menu.MainMenuButtons->setActive(true);
  CARS->setPosition(carsPos->position());
  CARS->setRotation(carsPos->rotation());
  playNamedSound("traffic");
  playNamedSound("BGSound");
  EdgeScoreScript::isDiamond = true;
  // Each run starts with wave 1 alone; the other two stay hidden until they are switched on later.
  Level1Traffic->setActive(true);
  Level2Traffic->setActive(false);
  Level3Traffic->setActive(false);
  level3index = 2;
  ProgresssBar->setFillAmount(0.0f);
  CarClass::isProgressBar = true;
  // Unlike a revive, a restart arms the hazards immediately, with no harmless period.
  setTrafficArmed(true);
  DiamondScript::isDiamond = true;
}

void GamePlayHandler::CompleteresumeButtonClicked() {
  click();
  playNamedSound("traffic");
  ProgresssBar->setFillAmount(0.0f);
  // The raised level is stored before it is shown, so a stored 7 becomes 8 and the labels read 8
  // and 9. The run itself is not restarted here.
  const int level = addToCount(store().getInt(kLevels, kLevelsDefault), 1);
  store().setInt(kLevels, level);
  showLevel(level);
  CompleteDialouge->setActive(false);
}

// ---- registration ----------------------------------------------------------------------------

void GamePlayHandler::reflect(Reflect<GamePlayHandler>& r) {
  using G = GamePlayHandler;
  // The two template names must match the strings passed to copyTemplate. The other names are how
  // a scene refers to fields and button methods, so renaming a member must leave its string as it
  // is, or existing scenes lose the binding.
  r.needsTemplate("Level2Traffic")
      .needsTemplate("Level3Traffic")
      .field("failDialouge", &G::failDialouge)
      .field("LevelCurrent", &G::LevelCurrent)
      .field("LevelNext", &G::LevelNext)
      .field("ProgresssBar", &G::ProgresssBar)
      .field("MyPathMove", &G::MyPathMove)
      .field("myEnemyScript", &G::myEnemyScript)
      .field("myCarClass", &G::myCarClass)
      .field("myParticleScript", &G::myParticleScript)
      .field("mytestlookat", &G::mytestlookat)
      .field("mycheckpos", &G::mycheckpos)
      .field("myDiamondScripts", &G::myDiamondScripts)
      .field("carsPos", &G::carsPos)
      .field("CARS", &G::CARS)
      .field("BestScoreText", &G::BestScoreText)
      .field("CurrentScoreText", &G::CurrentScoreText)
      .field("PauseDialouge", &G::PauseDialouge)
      .field("DiamondText", &G::DiamondText)
      .field("DiamondTextfailDialouge", &G::DiamondTextfailDialouge)
      .field("TotalCashTextfailDialouge", &G::TotalCashTextfailDialouge)
      .field("ReviveDialouge", &G::ReviveDialouge)
      .field("myCars", &G::myCars)
      .field("currentCar", &G::currentCar)
      .field("watchFillBar", &G::watchFillBar)
      .field("watchFillBarCount", &G::watchFillBarCount)
      .field("notEnoughDiamonds", &G::notEnoughDiamonds)
      .field("DiamondAnim", &G::DiamondAnim)
      .field("TextAnim", &G::TextAnim)
      .field("YeahSound", &G::YeahSound)
      .field("Firstcam", &G::Firstcam)
      .field("Secondcam", &G::Secondcam)
      .field("cam", &G::cam)
      .field("HandAnim", &G::HandAnim)
      .field("Level1Traffic", &G::Level1Traffic)
      .field("Level2Traffic", &G::Level2Traffic)
      .field("Level3Traffic", &G::Level3Traffic)
      .field("ENV", &G::ENV)
      .field("Level1POS", &G::Level1POS)
      .field("Level2POS", &G::Level2POS)
      .field("Level3POS", &G::Level3POS)
      .field("Level1TrafficIndex", &G::Level1TrafficIndex)
      .field("Level1TrafficCount", &G::Level1TrafficCount)
      .field("Level2TrafficIndex", &G::Level2TrafficIndex)
      .field("Level2TrafficCount", &G::Level2TrafficCount)
      .field("Level3TrafficIndex", &G::Level3TrafficIndex)
      .field("Level3TrafficCount", &G::Level3TrafficCount)
      .field("tapToStart", &G::tapToStart)
      .field("Level1ENV", &G::Level1ENV)
      .field("Level2ENV", &G::Level2ENV)
      .field("Level3ENV", &G::Level3ENV)
      .field("CompleteDialouge", &G::CompleteDialouge)
      .field("Pole", &G::Pole)
      .method("pauseButtonClicked", &G::pauseButtonClicked)
      .method("resumeButtonClicked", &G::resumeButtonClicked)
      .method("HomebuttonClicked", &G::HomebuttonClicked)
      .method("CameraButtonClicked", &G::CameraButtonClicked)
      .method("DiamondAnimCall", &G::DiamondAnimCall)
      .method("DiamondAnimOff", &G::DiamondAnimOff)
      .method("TextAnimCall", &G::TextAnimCall)
      .method("TextAnimOff", &G::TextAnimOff)
      .method("allENVOff", &G::allENVOff)
      .method("carMeshOff", &G::carMeshOff)
      .method("carMeshOn", &G::carMeshOn)
      .method("level1spawn", &G::level1spawn)
      .method("level2spawn", &G::level2spawn)
      .method("level3spawn", &G::level3spawn)
      .method("TrafficInstantiateLevel2", &G::TrafficInstantiateLevel2)
      .method("TrafficInstantiateLevel3", &G::TrafficInstantiateLevel3)
      .method("AllPoleActive", &G::AllPoleActive)
      .method("ShowGameFail", &G::ShowGameFail)
      .method("callFailDialouge", &G::callFailDialouge)
      .method("RestartBtnClicked", &G::RestartBtnClicked)
      .method("CompleteresumeButtonClicked", &G::CompleteresumeButtonClicked)
      .method("VideoButtonClicked", &G::VideoButtonClicked)
      .method("HandleShowResult", &G::HandleShowResult)
      .method("watchVideToReviveButtonClicked", &G::watchVideToReviveButtonClicked)
      .method("give3DiamondToReviveButtonClicked", &G::give3DiamondToReviveButtonClicked)
      .method("notEnoughDiamondsOk", &G::notEnoughDiamondsOk)
      .method("noThanksClicked", &G::noThanksClicked)
      .staticField("isWatchBar", &G::isWatchBar)
      .staticField("isBarFull", &G::isBarFull)
      .staticField("level3index", &G::level3index);
}

}  // namespace game
