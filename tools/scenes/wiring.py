"""The scripts on the game scene's objects, put on once everything they name exists: the bus's
scripts, the run controller, the main menu, the garage, the sound switch, the screenshot tool and
the daily chest, with the references, prices and settings each reads from the scene."""

from .buses import BUSES
from .tables import table


def wire(s):
    """`s` holds every object the scripts name, as the game scene's builders returned them."""
    s.bus.comp("BoxCollider", center=[0, 1.4, 0], size=[2.4, 2.8, 5.6])
    s.bus.comp("Rigidbody", isKinematic=True)
    s.bus.comp("CarClass", startMarker=s.bus, speed=1.0, carMovingSound=s.moving, carIdleSound=s.idle,
               carCrashSound=s.crash, SkidSound=s.skid, TargetPos=s.target_pos, ProgressBar=s.progress)
    s.bus.comp("TestLookAt", m_Speed=150.0, Targets=s.look, tire1=s.tire_left, tire2=s.tire_right)
    s.bus.comp("checkPosScript", CurrentScoreText=s.score)
    s.bus.comp("ParticleScript", crashParticle=s.burst, crashFireParticle=s.fire)

    s.controller.comp(
        "GamePlayHandler",
        failDialouge=s.fail_d, LevelCurrent=s.level_current, LevelNext=s.level_next, ProgresssBar=s.progress,
        MyPathMove=[v.ref("PathFollower") for v in s.wave1.children if v.component("PathFollower")],
        carsPos=s.bus_start, CARS=s.bus, BestScoreText=s.fail_best, CurrentScoreText=s.current_score,
        PauseDialouge=s.pause_d, DiamondText=s.diamond_text, DiamondTextfailDialouge=s.fail_diamonds,
        TotalCashTextfailDialouge=s.fail_cash, ReviveDialouge=s.revive_d, myCars=s.models, watchFillBar=s.ring,
        watchFillBarCount=s.count, notEnoughDiamonds=s.nodia_d, DiamondAnim=s.diamond_anim, TextAnim=s.text_anim,
        YeahSound=s.yeah, Firstcam=s.firstcam, Secondcam=s.secondcam, cam=0, HandAnim=s.hand,
        Level1Traffic=s.wave1, Level2Traffic=s.wave2_count, Level3Traffic=s.wave3_standby,
        ENV=s.envs, Level1POS=s.slots[0], Level2POS=s.slots[1], Level3POS=s.slots[2],
        tapToStart=s.splash, CompleteDialouge=s.complete_d, Pole=s.pole)
    s.controller.comp("LevelCompleteOpener")

    s.menu.comp(
        "MainMenuScript",
        MainMenuButtons=s.main, CarSelectionButtons=s.gar, GamePlayButtons=s.hud, MainMenuScene=s.scenery,
        CarSelectionScene=s.showroom, RateUsDialog=s.rate_d, ExitDialog=s.exit_d, SettingDialouge=s.settings_d,
        BestScoreText=s.best_text, totalcash=s.totalcash, diamond=s.menu_diamonds,
        StoreUrl="https://play.google.com/store/apps/details?id=com.crosstownbus.game",
        SocialUrl="https://www.facebook.com/crosstownbus",
        DeveloperUrl="https://play.google.com/store/apps/developer?id=Crosstown+Games",
        MoreGamesUrl="https://play.google.com/store/search?q=pub:Crosstown+Games",
        GameId="3941207")
    s.garage.comp(
        "BusSelectionScriptNew", enabled=False,
        cashText=s.cash_text, BuyButton=s.buy, SelectButton=s.select, Locked=s.locked,
        busPrices=[spec.price for spec in BUSES], BusPriceText=s.price, BuyDialog=s.buy_dialog,
        NotEnoughCashDialog=s.cash_dialog, CarSelectionMenu=s.gar, MainSelectionMenu=s.main,
        CarSelectionScene=s.showroom, MainSelectionScene=s.scenery, VideoButton=s.video_btn, currentBus=0,
        Cars=s.garage_cars)
    s.systems.comp("chnagequality", soundoffbtn=s.sound_off, soundonbtn=s.sound_on)
    s.systems.comp("ScreenShotScript", resolutionX=2)
    s.canvas.comp(
        "RealTimeScript",
        UserCash=s.totalcash, Music=s.music, ClickSound=s.buttonclick, Collected=s.collected_d,
        unlockedAllCars=s.all_d, TimeInMintues=table("chest")["waitMinutes"], chestTimer=s.chest_timer,
        ChestDialouge=s.chest_d, collectButton=s.collect_buttons, lockRewrd=s.locks, collected=s.marks,
        cashAnimatr=s.animators)

