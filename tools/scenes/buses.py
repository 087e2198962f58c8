"""The 14 buses of the garage (the table tables/buses.json: names, lines, looks, glide rates and
prices), their models, their captions in the garage, and the player's bus with its models,
trails, sounds and cameras."""

from types import SimpleNamespace

from .graph import Node, num
from .palette import CLEAR, CREAM, GLASS, GREEN, RIM, TYRE, WHITE, shade
from .shapes import composite, mesh
from .tables import table
from .widgets import label, ui

class BusSpec:
    """One bus of the garage: its name and line in the garage, its look, its glide rate
    (CarSpeedScript, 1/s) and its price."""

    def __init__(self, name, title, kind, body, accent, length, height, rate, price, extras=()):
        self.name, self.title, self.kind = name, title, kind
        self.body, self.accent = body, accent
        self.length, self.height = length, height
        self.rate, self.price = rate, price
        self.extras = set(extras)


BUSES = [BusSpec(b["name"], b["title"], b["kind"], b["body"], b["accent"], b["length"], b["height"], b["rate"],
                 b["price"], b["extras"]) for b in table("buses")["buses"]]
WHEEL_R = 0.42
BODY_FLOOR = 0.45


def bus_model(name, spec, active=True):
    """One bus model: its body carries the MeshRenderer, its parts follow in world units."""
    w, height, length, ex = 2.3, spec.height, spec.length, spec.extras
    hw, hh, hl = w / 2, height / 2, length / 2
    roof = shade(spec.body, 0.8)
    parts = []

    def part(pname, shape, color, pos, size, rot=None, emissive=False):
        parts.append(mesh(pname, shape, color, pos, size, rot=rot, emissive=emissive, shadows=False))

    def both_sides(pname, shape, color, x, y, z, size, emissive=False):
        part(pname + "Left", shape, color, (-x, y, z), size, emissive=emissive)
        part(pname + "Right", shape, color, (x, y, z), size, emissive=emissive)

    future = "future" in ex
    # -- glass: window bands along both sides, windshield, rear window --
    if "double" in ex:
        bands = [(hh * 0.55, 0.62), (-hh * 0.08, 0.62)]
    elif "coach" in ex:
        bands = [(hh * 0.3, height * 0.34)]
    elif "tall_windows" in ex:
        bands = [(hh * 0.2, height * 0.42)]
    elif future:
        bands = []
    else:
        bands = [(hh * 0.3, height * 0.28)]
    for k, (y, h) in enumerate(bands):
        sfx = str(k + 1) if len(bands) > 1 else ""
        both_sides("Windows" + sfx, "box", GLASS, hw + 0.01, y, -0.1, (0.04, h, length * 0.78))
        # pillars between the panes
        for p in range(1, 4):
            z = -0.1 - length * 0.39 + p * length * 0.78 / 4
            both_sides(f"Pillar{sfx}{p}", "box", spec.body, hw + 0.03, y, z, (0.04, h + 0.02, 0.12))
    if not future:
        part("Windshield", "box", GLASS, (0, hh * 0.22, hl + 0.01), (w * 0.9, height * 0.4, 0.04))
        part("RearWindow", "box", GLASS, (0, hh * 0.42, -hl - 0.01), (w * 0.8, height * 0.2, 0.04))
    # -- livery stripe, doors on the kerb side --
    stripe_y = -hh * 0.35 if "double" not in ex else -hh * 0.5
    both_sides("Stripe", "box", spec.accent, hw + 0.015, stripe_y, 0, (0.04, 0.2, length * 0.96),
               emissive="neon" in ex or future)
    if "school" in ex:
        both_sides("Stripe2", "box", spec.accent, hw + 0.015, stripe_y + 0.36, 0, (0.04, 0.12, length * 0.96))
        part("StopArm", "box", "#d62828", (-hw - 0.16, stripe_y + 0.3, hl - 0.9), (0.06, 0.42, 0.42))
    if not future:
        doors = [hl - 0.75, -0.2] + ([-hl + 0.9] if "doors3" in ex else [])
        for k, z in enumerate(doors):
            part(f"Door{k + 1}", "box", shade(GLASS, 0.8), (hw + 0.02, -hh * 0.05, z), (0.04, height * 0.78, 0.95))
    # -- roof and what stands on it --
    if "dome" in ex:
        part("Roof", "cylinder", roof, (0, hh, 0), (w, length * 0.96, 0.7), rot=(90, 0, 0))
    elif not future:
        part("Roof", "box", roof, (0, hh + 0.06, 0), (w * 0.94, 0.12, length * 0.94))
        for k, z in enumerate((hl * 0.45, -hl * 0.6)):   # roof hatches
            part(f"Hatch{k + 1}", "box", shade(spec.body, 0.62), (0, hh + 0.14, z), (0.8, 0.06, 0.8))
    part("Sign", "box", "#ffb545" if not future else spec.accent, (0, hh - 0.2, hl + 0.03),
         (w * 0.56, 0.22, 0.05), emissive=True)
    both_sides("Headlight", "box", "#fff6d5", hw - 0.35, -hh + 0.4, hl + 0.03, (0.36, 0.18, 0.05), emissive=True)
    both_sides("Taillight", "box", "#ff3b30", hw - 0.3, -hh + 0.45, -hl - 0.03, (0.3, 0.22, 0.05), emissive=True)
    bumper = "#c9ced6" if "chrome" in ex else "#2b2d33"
    if not future:
        part("BumperFront", "box", bumper, (0, -hh + 0.12, hl + 0.06), (w + 0.04, 0.24, 0.12))
        part("BumperRear", "box", bumper, (0, -hh + 0.12, -hl - 0.06), (w + 0.04, 0.24, 0.12))
        both_sides("Mirror", "box", "#2b2d33", hw + 0.12, hh * 0.35, hl - 0.1, (0.08, 0.3, 0.12))
    if "bonnet" in ex:
        # the engine sits ahead of the cabin under a bonnet, with its grille at the front
        part("Bonnet", "box", spec.body, (0, -hh + 0.55, hl + 0.5), (w * 0.86, 1.0, 1.0))
        part("Grille", "box", bumper, (0, -hh + 0.5, hl + 1.01), (w * 0.6, 0.6, 0.04))
        both_sides("Lamp", "sphere", "#fff6d5", hw - 0.45, -hh + 0.75, hl + 0.98, (0.26, 0.26, 0.12), emissive=True)
    # -- wheels, one per side and axle (covered by skirts on the hover bus) --
    axle_y = WHEEL_R - (BODY_FLOOR + hh)
    axles = [hl - 1.0, -hl + 1.05] if length < 5.9 else [hl - 1.0, -hl + 1.6, -hl + 0.75]
    if "bonnet" in ex:
        axles = [hl + 0.45, -hl + 1.0]
    for k, z in enumerate(axles):
        if future:
            continue
        both_sides(f"Wheel{k + 1}", "cylinder", TYRE, hw - 0.12, axle_y, z, (WHEEL_R * 2, 0.3, WHEEL_R * 2))
        both_sides(f"Hub{k + 1}", "cylinder", RIM, hw + 0.04, axle_y, z, (0.36, 0.04, 0.36))
    for p in parts:
        if p.name.startswith(("Wheel", "Hub")):
            p.rot = [0, 0, 90]
    # -- what makes each model its own --
    if "ac" in ex:
        part("AirCon", "box", "#cfd6de", (0, hh + 0.27, -hl * 0.3), (1.3, 0.3, 1.4))
    if "battery" in ex:
        part("Battery", "box", "#2d6a4f", (0, hh + 0.27, 0), (1.8, 0.3, length * 0.6))
        part("BatteryLeaf", "box", "#95d5b2", (0, hh + 0.43, 0), (0.8, 0.04, 0.8), emissive=True)
    if "trolley" in ex:
        for k, x in enumerate((-0.4, 0.4)):
            part(f"Pole{k + 1}", "cylinder", "#30343b", (x, hh + 0.9, -hl * 0.55), (0.06, 2.2, 0.06), rot=(-62, 0, 0))
    if "rack" in ex:
        part("Rack", "box", "#6c757d", (0, hh + 0.22, -0.3), (w * 0.8, 0.08, length * 0.55))
        for k in range(3):
            part(f"Case{k + 1}", "box", ["#ff7b00", "#3a86ff", "#8d99ae"][k], (-0.6 + k * 0.6, hh + 0.42, -0.3 + (k - 1) * 0.5),
                 (0.5, 0.32, 0.7))
    if "coach" in ex:
        both_sides("Luggage", "box", shade(spec.body, 0.7), hw + 0.02, -hh * 0.55, -0.2, (0.04, height * 0.22, length * 0.6))
    if "lights" in ex:
        for k, z in enumerate((-1.8, -0.6, 0.6, 1.8)):
            col = ["#00f5d4", "#fee440", "#9b5de5", "#f15bb5"][k]
            part(f"PartyLight{k + 1}", "sphere", col, (0, hh + 0.25, z), (0.4, 0.4, 0.4), emissive=True)
    if "neon" in ex:
        both_sides("Neon", "box", spec.accent, hw + 0.02, -hh + 0.05, 0, (0.03, 0.06, length * 0.9), emissive=True)
        part("RoofNeon", "box", spec.accent, (0, hh + 0.13, 0), (0.12, 0.03, length * 0.8), emissive=True)
    if "spoiler" in ex:
        part("Spoiler", "wedge", "#000814", (0, hh + 0.2, -hl + 0.3), (w * 0.9, 0.3, 0.6), rot=(0, 180, 0))
    if future:
        return hover_bus(name, spec, active)
    return composite(name, "box", spec.body, (0, BODY_FLOOR + hh, 0), (w, height, length), parts, active=active)


def hover_bus(name, spec, active):
    """The garage's top bus: a low hull with rounded ends floating on a glow, under a glass canopy."""
    w, length = 2.3, spec.length
    hull_h, hull_l = 1.0, length - 1.4
    y0 = BODY_FLOOR + 0.25 + hull_h / 2        # it floats a little higher than a bus on wheels
    glass, frame = "#1f6f9e", shade(spec.body, 0.8)
    parts = []

    def part(pname, shape, color, pos, size, rot=None, emissive=False):
        parts.append(mesh(pname, shape, color, pos, size, rot=rot, emissive=emissive, shadows=False))

    part("Nose", "sphere", spec.body, (0, 0, hull_l / 2), (w, hull_h, 1.4))
    part("Tail", "sphere", spec.body, (0, 0, -hull_l / 2), (w, hull_h, 1.2))
    part("Canopy", "box", glass, (0, hull_h / 2 + 0.45, -0.1), (w * 0.9, 0.9, hull_l * 0.92))
    part("CanopyFront", "sphere", glass, (0, hull_h / 2 + 0.3, hull_l * 0.46 - 0.1), (w * 0.9, 1.1, 1.3))
    part("CanopyRoof", "box", frame, (0, hull_h / 2 + 0.92, -0.1), (w * 0.6, 0.06, hull_l * 0.8))
    for k in range(3):
        z = -hull_l * 0.3 + k * hull_l * 0.3
        part(f"Rib{k + 1}", "box", frame, (0, hull_h / 2 + 0.46, z), (w * 0.92, 0.94, 0.1))
    for side, x in (("Left", -w / 2 - 0.02), ("Right", w / 2 + 0.02)):
        part("Strip" + side, "box", spec.accent, (x, -0.05, 0), (0.04, 0.1, hull_l + 0.6), emissive=True)
        part("Skirt" + side, "box", frame, (x * 0.96, -hull_h / 2 - 0.06, 0), (0.14, 0.3, hull_l))
        part("Fin" + side, "wedge", spec.accent, (x * 0.7, hull_h / 2 + 0.3, -hull_l / 2), (0.08, 0.6, 0.9),
             emissive=True)
    part("Glow", "plane", spec.accent, (0, -hull_h / 2 - 0.22, 0), (w * 0.8, 1, hull_l), emissive=True)
    part("Headlights", "box", "#e9fdff", (0, 0.05, hull_l / 2 + 0.68), (1.2, 0.12, 0.06), emissive=True)
    part("Taillights", "box", "#ff3b6b", (0, 0.05, -hull_l / 2 - 0.58), (1.4, 0.12, 0.06), emissive=True)
    part("Sign", "box", spec.accent, (0, hull_h / 2 + 0.95, hull_l * 0.3), (0.9, 0.08, 0.3), emissive=True)
    return composite(name, "box", spec.body, (0, y0, 0), (w, hull_h, hull_l), parts, active=active)


def bus_card(spec):
    """The garage's caption for one bus: its name, what it is, and how quick it is."""
    items = []
    items.append(label("Name", (360, 190), (620, 70), spec.title, 50, WHITE, bold=True))
    items.append(label("Kind", (360, 244), (620, 44), spec.kind.upper(), 28, CREAM, bold=True))
    items.append(label("SpeedCaption", (218, 294), (110, 36), "SPEED", 26, CREAM, "left", bold=True))
    track = ui("Speed", (420, 294), (260, 20))
    track.comp("Image", color=CLEAR, cornerRadius=10)
    track.comp("FilledImage", method="horizontal", color=GREEN, backColor="#ffffff2e",
               fillAmount=num(0.25 + 0.75 * (spec.rate - BUSES[0].rate) / (BUSES[-1].rate - BUSES[0].rate), 3))
    items.append(track)
    return items


def player_bus():
    """The bus the player drives: tagged "Player", its 14 models as children in the garage's order
    (each with its glide rate), tyre trails, the sweep that knocks bollards over, crash effects,
    engine and crash sounds, and the two cameras. Its scripts go on in the wiring, once everything
    they name exists."""
    bus = Node("Bus", tag="Player", comment="the bus: CarClass moves this object; startMarker and CARS are itself")
    models = []
    for k, spec in enumerate(BUSES):
        m = bus_model(f"Bus{k:02d}", spec, active=(k == 0))
        m.comp("CarSpeedScript", carSpeed=spec.rate)
        bus.add(m)
        models.append(m)
    tire_left = bus.add(Node("TireLeft", pos=[-0.95, 0.04, -1.6]).comp("TrailRenderer", width=0.32, color="#1e1e1ec8"))
    tire_right = bus.add(Node("TireRight", pos=[0.95, 0.04, -1.6]).comp("TrailRenderer", width=0.32, color="#1e1e1ec8"))
    pole_sweep = bus.add(Node("PoleSweep", comment="knocks over the bollards the bus brushes past"))
    pole_sweep.comp("BoxCollider", isTrigger=True, center=[0, 1.0, 0], size=[4.0, 2.0, 5.6]).comp("PoleScript")
    burst = bus.add(Node("CrashBurst", pos=[0, 1.6, 2.4]).comp("ParticleSystem", style="burst", color="#ffb347",
                                                               duration=1.2))
    fire = bus.add(Node("CrashFire", pos=[0, 2.0, 2.2]).comp("ParticleSystem", style="fire", color="#ff5a1f",
                                                             loop=True, duration=3))
    idle = bus.add(Node("Idle").comp("AudioSource", clip="engine_idle", loop=True, volume=0.6))
    moving = bus.add(Node("Moving").comp("AudioSource", enabled=False, clip="engine_move", volume=0.8))
    skid = bus.add(Node("Skid").comp("AudioSource", clip="skid", volume=0.7))
    crash = bus.add(Node("Crash").comp("AudioSource", clip="crash"))
    firstcam = bus.add(Node("Firstcam", pos=[0, 17, -10.5], rot=[52, 0, 0]).comp("Camera", fieldOfView=62, farPlane=320))
    secondcam = bus.add(Node("Secondcam", pos=[0, 7.5, -12], rot=[21, 0, 0], active=False)
                        .comp("Camera", fieldOfView=60, farPlane=260))
    return SimpleNamespace(node=bus, models=models, tire_left=tire_left, tire_right=tire_right, burst=burst, fire=fire,
                           idle=idle, moving=moving, skid=skid, crash=crash, firstcam=firstcam, secondcam=secondcam)
