#pragma once
// The run controller of the game scene: prepares the run when the scene loads (HUD, environments,
// traffic waves, the start-up autoplay), owns the in-run buttons and HUD effects, places the
// environments and fills in and switches the traffic waves, and handles the end of a run: the fail
// step, the revive countdown, the revives by video or diamonds, the restart and level completion.

#include <string>
#include <vector>

#include "game/GameScript.h"

namespace game {

class CarClass;
class checkPosScript;
class DiamondScript;
class EnemyScript;
class ParticleScript;
class TestLookAt;

class GamePlayHandler : public Behaviour {
 public:
  /// Share of the revive countdown bar that drains per second (a full bar lasts 10 s).
  static constexpr float kCountdownDrain = 0.1f;
  /// Diamonds a revive costs.
  static constexpr int kRevivePrice = 10;
  /// Seconds between the hides and shows of the revive blink.
  static constexpr float kBlinkPhase = 0.2f;
  /// The rewarded-video placement that revives.
  static constexpr const char* kRevivePlacement = "rewardedVideo";

  // ---- scene references and run state, in the scene's order ---------------------------------
  Ref<GameObject> failDialouge;
  Ref<TextLabel> LevelCurrent;
  Ref<TextLabel> LevelNext;
  Ref<FilledImage> ProgresssBar;                ///< the run's progress (the bus's ProgressBar)
  std::vector<Ref<PathFollower>> MyPathMove;    ///< the traffic's motion, frozen at a fail
  std::vector<Ref<EnemyScript>> myEnemyScript;  ///< the traffic's hazards
  Ref<CarClass> myCarClass;
  Ref<ParticleScript> myParticleScript;
  Ref<TestLookAt> mytestlookat;
  Ref<checkPosScript> mycheckpos;
  std::vector<Ref<DiamondScript>> myDiamondScripts;
  Ref<GameObject> carsPos;                      ///< where a restart puts the bus back
  Ref<GameObject> CARS;                         ///< the bus group
  Ref<TextLabel> BestScoreText;                 ///< fail dialog: best score
  Ref<TextLabel> CurrentScoreText;              ///< fail dialog: the run's score
  Ref<GameObject> PauseDialouge;
  Ref<TextLabel> DiamondText;                   ///< HUD: diamonds
  Ref<TextLabel> DiamondTextfailDialouge;
  Ref<TextLabel> TotalCashTextfailDialouge;
  Ref<GameObject> ReviveDialouge;               ///< the revive offer with its countdown
  std::vector<Ref<GameObject>> myCars;          ///< one model per bus, by bus number
  Ref<MeshRenderer> currentCar;                 ///< the shown model's renderer (the revive blinks it)
  Ref<FilledImage> watchFillBar;                ///< the revive countdown bar
  Ref<TextLabel> watchFillBarCount;             ///< the revive countdown number
  Ref<GameObject> notEnoughDiamonds;
  Ref<GameObject> DiamondAnim;                  ///< HUD effect of a diamond pickup
  Ref<GameObject> TextAnim;                     ///< HUD effect of a scored edge
  Ref<AudioSource> YeahSound;
  Ref<GameObject> Firstcam;
  Ref<GameObject> Secondcam;
  int cam = 0;                                  ///< camera in use: 0 the first, 1 the second
  Ref<GameObject> HandAnim;                     ///< the first-play tap hint
  Ref<GameObject> Level1Traffic;
  Ref<GameObject> Level2Traffic;
  Ref<GameObject> Level3Traffic;
  std::vector<Ref<GameObject>> ENV;             ///< environment templates: "city", "farm", "snow"
  std::vector<Ref<GameObject>> Level1POS;       ///< markers of the first slot, one per kind
  std::vector<Ref<GameObject>> Level2POS;
  std::vector<Ref<GameObject>> Level3POS;
  int Level1TrafficIndex = 0;                   ///< children of wave 1
  int Level1TrafficCount = 0;                   ///< children of wave 1 switched on so far
  int Level2TrafficIndex = 0;
  int Level2TrafficCount = 0;
  int Level3TrafficIndex = 0;
  int Level3TrafficCount = 0;
  Ref<GameObject> tapToStart;
  Ref<GameObject> Level1ENV;                    ///< the copy in the first environment slot
  Ref<GameObject> Level2ENV;
  Ref<GameObject> Level3ENV;
  Ref<GameObject> CompleteDialouge;             ///< the level-complete dialog
  Ref<GameObject> Pole;                         ///< parent of the roadside poles

  // ---- shared run flags ----------------------------------------------------------------------
  static inline bool isWatchBar = false;  ///< the revive countdown is running down
  static inline bool isBarFull = false;   ///< the end of the countdown is still to be handled
  static inline int level3index = 0;      ///< 1: wave 3 still to be made; 2: it exists

  void onCreate() override;
  void onEnable() override;
  /// The revive countdown.
  void onUpdate() override;

  // ---- in-run buttons and HUD effects --------------------------------------------------------
  void pauseButtonClicked();
  void resumeButtonClicked();
  void HomebuttonClicked();
  void CameraButtonClicked();
  void DiamondAnimCall();
  void DiamondAnimOff();
  void TextAnimCall();
  void TextAnimOff();
  void allENVOff();
  void carMeshOff();
  void carMeshOn();

  // ---- environments and traffic --------------------------------------------------------------
  void level1spawn();
  void level2spawn();
  void level3spawn();
  void TrafficInstantiateLevel2();
  void TrafficInstantiateLevel3();
  void AllPoleActive();
  Routine LevelOneTraffic();
  Routine LevelTWOTraffic();
  Routine LevelTHREETraffic();
  /// The start-up autoplay: Play after 0.1 s, then six taps by 3.4 s.
  Routine FPSSolution();

  // ---- fail, revive, restart, completion -----------------------------------------------------
  void ShowGameFail();
  void callFailDialouge();
  void RestartBtnClicked();
  void CompleteresumeButtonClicked();
  void VideoButtonClicked();
  /// Result of the revive video: 0 failed, 1 skipped, 2 finished (revives).
  void HandleShowResult(int result);
  void watchVideToReviveButtonClicked();
  void give3DiamondToReviveButtonClicked();
  void notEnoughDiamondsOk();
  void noThanksClicked();
  /// The revive blink: the bus model flickers and the traffic stays harmless for 3.2 s.
  Routine MeshOFFandON();

  static void reflect(Reflect<GamePlayHandler>& r);

 private:
  void spawnEnvironment(Ref<GameObject>& slot, const std::vector<Ref<GameObject>>& markers);
  GameObject& copyTemplate(const std::string& name);
  bool switchOnNextVehicle(const Ref<GameObject>& wave, int children, int& switchedOn);
  void collectTraffic();
  void setTrafficArmed(bool armed);
  void resumeTraffic();
  void stepBackToInterruptedLeg();
  void stopCrashEffects();
  void showLevel(int level);
};

}  // namespace game
