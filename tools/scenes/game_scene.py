"""The game scene (build scene 1): the garage's showroom, the road and what stands on it, the
depot, the bus, the traffic waves, the environment and waypoint templates, the sounds, the
objects that carry the scripts, and the UI of every screen; then the scripts are wired, the
layout is checked, and repeated pieces are shared as definitions."""

from types import SimpleNamespace

from . import road, ui_garage, ui_hud, ui_menu, ui_menu_dialogs, ui_run_dialogs, ui_start
from .buses import player_bus
from .depot import depot
from .environments import KINDS, environment
from .graph import Node, share_repeats
from .layout import check_layout
from .shapes import mesh
from .showroom import showroom
from .traffic import waves
from .wiring import wire


def sounds():
    """The scene's audio objects that the scripts find by name, and the two they are given."""
    audio = Node("Audio")
    buttonclick = audio.add(Node("buttonclick").comp("AudioSource", enabled=False, clip="click", volume=0.8))
    audio.add(Node("traffic").comp("AudioSource", clip="traffic", loop=True, playOnAwake=True, volume=0.45))
    music = audio.add(Node("BGSound").comp("AudioSource", clip="music", loop=True, playOnAwake=True, volume=0.5))
    audio.add(Node("Fail").comp("AudioSource", clip="fail"))
    audio.add(Node("diamond").comp("AudioSource", clip="diamond"))
    yeah = audio.add(Node("Yeah").comp("AudioSource", clip="cheer"))
    return audio, buttonclick, music, yeah


def ads():
    """The three ad adapters, with the scene's test identifiers."""
    group = Node("Ads")
    group.add(Node("AdsCalling").comp("AdsCalling"))
    group.add(Node("SecondaryInterstitialAds").comp("SecondaryInterstitialAds",
                                                    PlacementId="crosstown_test_interstitial"))
    group.add(Node("PrimaryAdsAdapter").comp(
        "PrimaryAdsAdapter", BannerId="crosstown-test/banner", InterstialId="crosstown-test/interstitial",
        RewardedID="crosstown-test/rewarded", AppID="crosstown-test-app", TestDeviceId1="CROSSTOWN-TEST-DEVICE-1",
        TestDeviceId2="CROSSTOWN-TEST-DEVICE-2"))
    return group


def game_scene():
    s = SimpleNamespace()
    roots = []
    templates = []

    s.showroom, s.garage_cars = showroom()
    roots.append(s.showroom)

    fly = Node("DevFlyCam", pos=[0, 30, -30], rot=[35, 0, 0], active=False,
               comment="development aid: a free-fly camera, switched on by hand")
    fly.comp("Camera", fieldOfView=60, farPlane=600).comp("cameraMove")
    roots.append(fly)

    roots.append(Node("Sun", rot=[52, -35, 0]).comp("Light", kind="directional", color=[1.0, 0.96, 0.88], intensity=1.05))
    roots.append(mesh("BaseGround", "plane", "#8e9b86", (3, -0.05, road.LEG * road.LEGS / 2 - 40),
                      (400, 1, road.LEG * road.LEGS + 240), shadows=False))
    roots.append(road.road())
    guide = road.start_guide()
    roots.append(guide)
    s.scenery = depot()
    roots.append(s.scenery)

    markers, s.bus_start, s.target_pos, s.slots = road.markers()
    roots.append(markers)
    s.look = road.look_targets()
    roots.append(s.look)

    bus = player_bus()
    vars(s).update(vars(bus))
    s.bus = bus.node
    roots.append(s.bus)

    roots.append(road.diamonds())
    roots.append(road.edges())
    roots.append(road.road_triggers(guide))
    s.pole = road.poles()
    roots.append(s.pole)

    traffic = waves()
    s.wave1, s.wave2_count, s.wave3_standby = traffic.wave1, traffic.wave2_count, traffic.wave3_standby
    roots.extend([traffic.wave1, traffic.wave2_count, traffic.wave3_standby])
    templates.extend([traffic.wave2, traffic.wave3])

    s.envs = [environment(k) for k in KINDS]
    templates.extend(s.envs)
    templates.insert(0, road.targets())

    audio, s.buttonclick, s.music, s.yeah = sounds()
    roots.append(audio)

    # the objects of the scripts that start with the scene
    roots.append(ads())
    s.controller, s.menu, s.garage, s.systems = Node("GameController"), Node("Menu"), Node("Garage"), Node("Systems")
    roots.extend([s.controller, s.menu, s.garage, s.systems])

    s.canvas = Node("Canvas", comment="the UI, laid out in 720 x 1280; later children draw over earlier ones")
    roots.append(s.canvas)
    scripts = SimpleNamespace(G=s.controller.ref("GamePlayHandler"), M=s.menu.ref("MainMenuScript"),
                              B=s.garage.ref("BusSelectionScriptNew"), Q=s.systems.ref("chnagequality"),
                              R=s.canvas.ref("RealTimeScript"), bus=s.bus)
    for screen in (ui_hud.build(s.canvas, scripts), ui_menu.build(s.canvas, scripts),
                   ui_garage.build(s.canvas, scripts), ui_run_dialogs.build(s.canvas, scripts),
                   ui_menu_dialogs.build(s.canvas, scripts), ui_start.build(s.canvas)):
        vars(s).update(vars(screen))

    wire(s)

    captions = [c for car in s.garage_cars for c in car.children if c.name == "Caption"]
    check_layout([s.hud, s.main, [s.splash, s.hand]] + [[s.gar, c] for c in captions] +
                 [n for n in s.canvas.walk() if n.layer and n not in (s.hud, s.main, s.gar, s.splash)])

    for t in templates:
        t.template = True
    return share_repeats({
        "comment": "Crosstown Bus, the game scene. Generated by tools/make_scenes.py: edit the generator, not this file.",
        "settings": {"fog": False, "fogColor": "#c9d8e6", "fogDensity": 0.022, "shadowDistance": 60,
                     "ambientColor": "#737d8c", "skyColor": "#8fc6ec"},
        "objects": [r.to_json() for r in roots],
        "templates": [t.to_json() for t in templates],
    })
