#!/usr/bin/env python3
"""Builds the scenes of Crosstown Bus.

    python3 tools/make_scenes.py            (from anywhere; Python 3 standard library only)

Writes content/scenes.json (the build list), content/scenes/loading.json (build scene 0) and
content/scenes/game.json (build scene 1). The written JSON is committed, so the game needs no
Python: change this generator and run it again instead of editing the JSON by hand. The output is
the same on every run (fixed random seeds).

The game scene, as laid out here:
  * The road runs north (+Z) from the depot at the origin: 120 legs of 16 units in three stretches
    of 40 legs. At four crossroads per stretch the route jogs 6 units sideways. Every leg but the
    first crosses an east-west street (one lane each way) two fifths along it, so the bus is across
    while it is still fast and clear of the street once it counts as arrived (4 units short of the
    stop); it waits on a stop pad (a waypoint of the template "Targets") between two streets.
  * Each stretch is one environment slot. The "city", "farm" and "snow" templates dress one
    stretch in stretch-local coordinates; the slot markers put a copy on stretch 1, 2 or 3.
  * Traffic wave 1 (a scene group) runs on the streets of stretch 1, wave 2 (template) on stretch
    2 and wave 3 on stretch 3; each wave also covers the first streets of the next stretch, so the
    streets ahead are busy when the waves switch. The start-up autoplay drives only the first legs,
    so the template "Level3Traffic" is copied only if the second traffic-start trigger is reached
    before the first restart; otherwise wave 3 is the scene's standby group, which therefore holds
    the same vehicles, shown (its group hidden) since nothing fills it in.
  * Along the fixed road: the environment-spawn triggers two thirds into stretches 1 and 2, the
    traffic-start triggers one leg into stretches 2 and 3, diamonds, scoring edges on the
    crossroads, bollards (the "Pole" group) beside the crossroads, and the start guide that an
    environment-off trigger hides once the bus has left the depot.
"""

import json
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

# ---- colours ---------------------------------------------------------------------------------
NAVY = "#1d2b3a"
NAVY_T = "#1d2b3ae6"
DIM = "#0b111890"
WHITE = "#ffffff"
CREAM = "#fff4d6"
YELLOW = "#ffc83d"
ORANGE = "#ff8a3d"
GREEN = "#34b86b"
BLUE = "#3a7bd5"
RED = "#e5484d"
GREY = "#6b7a89"
DARK_TEXT = "#1d2b3a"
CLEAR = "#00000000"


# ---- scene tree ------------------------------------------------------------------------------
class Ref:
    """A reference written as a scene path: the object, or a component on it ("path#Type")."""

    def __init__(self, node, type_name=None):
        self.node = node
        self.type_name = type_name

    def text(self):
        path = self.node.path()
        return path + "#" + self.type_name if self.type_name else path


class Node:
    """One scene object: name, tag, active flag, placement, components and children."""

    def __init__(self, name, pos=None, rot=None, scale=None, active=True, tag=None, comment=None):
        assert name and "/" not in name and "#" not in name, name
        self.name = name
        self.pos, self.rot, self.scale = pos, rot, scale
        self.active, self.tag, self.comment = active, tag, comment
        self.parent = None
        self.template = False
        self.children = []
        self.components = []

    def add(self, *nodes):
        for n in nodes:
            assert n.parent is None, n.name
            assert all(c.name != n.name for c in self.children), f"two children named {n.name} under {self.path()}"
            n.parent = self
            self.children.append(n)
        return nodes[0] if len(nodes) == 1 else nodes

    def comp(self, type_name, enabled=None, **fields):
        c = {"type": type_name}
        if enabled is not None:
            c["enabled"] = enabled
        c.update(fields)
        self.components.append(c)
        return self

    def component(self, type_name):
        return next((c for c in self.components if c["type"] == type_name), None)

    def ref(self, type_name=None):
        return Ref(self, type_name)

    def path(self):
        if self.parent is None:
            return ("template:" if self.template else "/") + self.name
        return self.parent.path() + "/" + self.name

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def to_json(self):
        o = {"name": self.name}
        if self.comment:
            o["comment"] = self.comment
        if self.tag:
            o["tag"] = self.tag
        if not self.active:
            o["active"] = False
        if self.pos is not None and any(abs(v) > 1e-9 for v in self.pos):
            o["position"] = list(self.pos)
        if self.rot is not None and any(abs(v) > 1e-9 for v in self.rot):
            o["rotation"] = list(self.rot)
        if self.scale is not None:
            o["scale"] = self.scale if isinstance(self.scale, (int, float)) else list(self.scale)
        if self.components:
            o["components"] = [encode(c) for c in self.components]
        if self.children:
            o["children"] = [c.to_json() for c in self.children]
        return encode(o)


def call(target, method, arg=None):
    """One call of a button: `method` of the script `target` (a Ref), with an optional argument."""
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = {"ref": arg} if isinstance(arg, (Node, Ref)) else arg
    return c


def num(v, digits=4):
    r = round(float(v), digits)
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def encode(v):
    if isinstance(v, Node):
        return v.path()
    if isinstance(v, Ref):
        return v.text()
    if isinstance(v, bool) or v is None or isinstance(v, str):
        return v
    if isinstance(v, int):
        return v
    if isinstance(v, float):
        return num(v)
    if isinstance(v, (list, tuple)):
        return [encode(x) for x in v]
    if isinstance(v, dict):
        return {k: encode(x) for k, x in v.items()}
    raise TypeError(f"cannot write {v!r}")


def dump(value, indent=0, width=118):
    """JSON with small objects and arrays kept on one line."""
    flat = json.dumps(value, separators=(", ", ": "), ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dump(v, indent + 1, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 1, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


# ---- 3D helpers ------------------------------------------------------------------------------
def mesh(name, shape, color, pos, size, rot=None, emissive=False, shadows=True, active=True, tag=None):
    """An object drawn as one primitive of `size` world units."""
    n = Node(name, pos=pos, rot=rot, scale=list(size), active=active, tag=tag)
    fields = {"mesh": shape, "color": color}
    if emissive:
        fields["emissive"] = True
    if not shadows:
        fields["castShadows"] = False
    n.comp("MeshRenderer", **fields)
    return n


def composite(name, shape, color, pos, size, parts, rot=None, active=True):
    """An object whose own MeshRenderer is its main body (scaled to `size`) with detail parts in
    a child "Parts" that undoes the body's scale, so the parts are placed in world units relative
    to the body's centre."""
    body = mesh(name, shape, color, pos, size, rot=rot, active=active)
    holder = Node("Parts", scale=[num(1.0 / s, 6) for s in size])
    for p in parts:
        holder.add(p)
    body.add(holder)
    return body


def heading_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


# ---- UI helpers ------------------------------------------------------------------------------
def ui(name, center, size, active=True):
    return Node(name, active=active).comp("UIRect", center=list(center), size=list(size))


def panel(name, center, size, color, radius=0, icon=None, icon_color=None, active=True):
    n = ui(name, center, size, active)
    fields = {"color": color}
    if radius:
        fields["cornerRadius"] = radius
    if icon:
        fields["icon"] = icon
        fields["iconColor"] = icon_color or WHITE
    n.comp("Image", **fields)
    return n


def label(name, center, size, text, font=40, color=WHITE, align="center", bold=False, active=True):
    n = ui(name, center, size, active)
    fields = {"text": text, "fontSize": font, "color": color, "align": align}
    if bold:
        fields["bold"] = True
    n.comp("TextLabel", **fields)
    return n


def icon(name, center, size, icon_name, color=WHITE, active=True):
    return panel(name, center, size, CLEAR, icon=icon_name, icon_color=color, active=active)


def button(name, center, size, calls, text=None, icon_name=None, color=GREEN, font=40, text_color=WHITE,
           radius=None, shortcut=None, active=True):
    """A rounded button: a text, an icon, or an icon at the left of a text."""
    n = panel(name, center, size, color, radius=min(size) * 0.3 if radius is None else radius, active=active)
    fields = {"onClick": calls}
    if shortcut:
        fields["shortcut"] = shortcut
    n.comp("Button", **fields)
    cx, cy = center
    w, h = size
    if text and icon_name:
        n.add(icon("Icon", (cx - w / 2 + h * 0.55, cy), (h * 0.8, h * 0.8), icon_name))
        n.add(label("Label", (cx + h * 0.3, cy), (w - h * 1.1, h), text, font, text_color, bold=True))
    elif icon_name:
        img = n.component("Image")
        img["icon"] = icon_name
        img["iconColor"] = text_color
    elif text:
        n.comp("TextLabel", text=text, fontSize=font, color=text_color, align="center", bold=True)
    return n


def blocker(shortcut="Space"):
    """A full-screen dim backdrop that swallows taps (and the Space key) meant for what lies under
    a dialog, such as the run's tap control."""
    n = panel("Blocker", (360, 640), (720, 1280), DIM)
    n.comp("Button", onClick=[], shortcut=shortcut)
    return n


def dialog(name, title, height, top=None, title_color=YELLOW, active=False):
    """A modal dialog: backdrop, panel and title. Contents go into the returned panel."""
    root = Node(name, active=active)
    root.add(blocker())
    cy = 640 if top is None else top + height / 2
    p = root.add(panel("Panel", (360, cy), (620, height), NAVY_T, radius=32))
    p.add(label("Title", (360, cy - height / 2 + 70), (560, 80), title, 54, title_color, bold=True))
    return root, p, cy - height / 2


def counter_chip(name, center, icon_name, icon_color, label_name, text, width=210):
    """A rounded chip with an icon and a number label (cash, diamonds)."""
    cx, cy = center
    chip = panel(name, center, (width, 64), "#00000059", radius=32)
    chip.add(icon("Icon", (cx - width / 2 + 34, cy), (52, 52), icon_name, icon_color))
    value = chip.add(label(label_name, (cx + 24, cy), (width - 80, 60), text, 38, WHITE, "left", bold=True))
    return chip, value


# ---- the road --------------------------------------------------------------------------------
LEG = 16.0            # length of a straight leg, along Z
STREET_AT = 0.4       # where along a leg its street crosses: the bus is across while still fast,
                      # and 4 units short of its stop (an arrival) it is clear of the far lane
JOG = 6.0             # sideways shift of a crossroads leg
STRETCH_LEGS = 40     # legs per stretch (one environment slot)
STRETCHES = 3
LEGS = STRETCH_LEGS * STRETCHES
JOGS = {9: 1, 19: -1, 29: 1, 39: -1}   # stretch-local leg -> sideways direction of its jog
STREET_HALF = 30.0    # a street reaches this far either side of the route
LANE = 1.5            # lane centre offset from the street's centre line
STREET_WIDTH = 2 * (LANE + 1.2)
WAYPOINT_Y = 0.03     # waypoints sit on their stop pads

ENV_SPAWN_LEGS = [30, 70]          # second and third slot placed well ahead of their stretch
TRAFFIC_START_LEGS = [41, 81]      # one leg into stretches 2 and 3: the previous slot is behind
ENV_OFF_LEG = 6                    # the start guide goes once the bus has left the depot
GUIDE_LEGS = range(0, 6)

WAVE_STREETS = [
    range(1, 47),     # wave 1: stretch 1 (the depot leg has no street) + 7 streets of stretch 2
    range(40, 85),    # wave 2: stretch 2 + 5 streets of stretch 3
    range(80, 120),   # wave 3: stretch 3
]


def route_points():
    pts = [(0.0, 0.0)]
    for g in range(LEGS):
        jog = JOGS.get(g % STRETCH_LEGS, 0)
        x, z = pts[-1]
        pts.append((x + JOG * jog, z + LEG))
    return pts


PTS = route_points()


def on_leg(g, t):
    (x0, z0), (x1, z1) = PTS[g], PTS[g + 1]
    return (x0 + (x1 - x0) * t, z0 + (z1 - z0) * t)


def leg_heading(g):
    (x0, z0), (x1, z1) = PTS[g], PTS[g + 1]
    return heading_of(x1 - x0, z1 - z0)


def leg_length(g):
    (x0, z0), (x1, z1) = PTS[g], PTS[g + 1]
    return math.hypot(x1 - x0, z1 - z0)


def is_jog(g):
    return g % STRETCH_LEGS in JOGS


def street_center(g):
    return on_leg(g, STREET_AT)


def trigger_volume(name, g, t, size, script, **fields):
    """An invisible trigger box across the route at fraction t of leg g."""
    x, z = on_leg(g, t)
    n = Node(name, pos=[x, size[1] / 2, z], rot=[0, leg_heading(g), 0])
    n.comp("BoxCollider", isTrigger=True, size=list(size))
    n.comp(script, **fields)
    return n


# ---- buses -----------------------------------------------------------------------------------
BUSES = [
    # name, body, stripe, roof, length, height, extras, glide rate (1/s), price
    ("City", "#f6c343", "#2b2d42", "#ffd873", 5.4, 2.3, [], 2.6, 0),
    ("Metro", "#d62828", "#ffffff", "#e86a6a", 5.6, 2.3, ["ac"], 2.7, 500),
    ("GreenLine", "#2a9d8f", "#e9c46a", "#5cc2b4", 5.6, 2.3, ["ac"], 2.8, 1000),
    ("School", "#ffb703", "#1b1b1b", "#ffb703", 5.4, 2.4, ["school"], 2.9, 1500),
    ("Minibus", "#f1faee", "#457b9d", "#dfe7ec", 4.6, 2.1, [], 3.0, 2000),
    ("Trolley", "#3a86ff", "#ffffff", "#74a9ff", 5.8, 2.3, ["trolley"], 3.1, 3000),
    ("DoubleDecker", "#c1121f", "#f6e7c1", "#d9434f", 5.6, 3.4, ["double"], 3.2, 4000),
    ("Coach", "#7b2cbf", "#ffd166", "#9b5ad6", 6.0, 2.6, ["coach"], 3.3, 5000),
    ("Shuttle", "#dee2e6", "#ff7b00", "#f8f9fa", 5.2, 2.4, ["ac"], 3.4, 6000),
    ("NightOwl", "#1d3557", "#48cae4", "#2c4d7a", 5.6, 2.3, ["neon"], 3.5, 7500),
    ("Vintage", "#bc6c25", "#fefae0", "#dda15e", 5.2, 2.4, ["chrome"], 3.6, 9000),
    ("Volt", "#57cc99", "#22577a", "#7fdcb0", 5.6, 2.3, ["battery"], 3.7, 11000),
    ("Party", "#ff006e", "#ffbe0b", "#fb5607", 5.6, 2.4, ["lights"], 3.8, 13000),
    ("Express", "#ffd60a", "#000814", "#ffc300", 5.8, 2.4, ["spoiler", "ac"], 4.0, 15000),
]

GLASS = "#1f3344"
TYRE = "#222326"
WHEEL_R = 0.42
BODY_FLOOR = 0.45


def bus_model(name, spec, active=True):
    """One bus model: its body carries the MeshRenderer, its parts follow in world units."""
    _, body, stripe, roof, length, height, extras, _, _ = spec
    w = 2.3
    hw, hh, hl = w / 2, height / 2, length / 2
    parts = []

    def part(pname, shape, color, pos, size, rot=None, emissive=False):
        parts.append(mesh(pname, shape, color, pos, size, rot=rot, emissive=emissive, shadows=False))

    bands = [(hh * 0.32, height * 0.26)] if "double" not in extras else [(hh * 0.55, 0.62), (-hh * 0.05, 0.62)]
    if "coach" in extras:
        bands = [(hh * 0.3, height * 0.34)]
    for k, (y, h) in enumerate(bands):
        sfx = str(k + 1) if len(bands) > 1 else ""
        part("WindowsLeft" + sfx, "box", GLASS, (-hw - 0.01, y, -0.15), (0.04, h, length * 0.74))
        part("WindowsRight" + sfx, "box", GLASS, (hw + 0.01, y, -0.15), (0.04, h, length * 0.74))
    part("Windshield", "box", GLASS, (0, hh * 0.28, hl + 0.01), (w * 0.88, height * 0.34, 0.04))
    part("RearWindow", "box", GLASS, (0, hh * 0.4, -hl - 0.01), (w * 0.8, height * 0.2, 0.04))
    stripe_y = -hh * 0.32 if "double" not in extras else -hh * 0.5
    part("StripeLeft", "box", stripe, (-hw - 0.015, stripe_y, 0), (0.04, 0.2, length * 0.96))
    part("StripeRight", "box", stripe, (hw + 0.015, stripe_y, 0), (0.04, 0.2, length * 0.96))
    if "school" in extras:
        part("StripeLeft2", "box", stripe, (-hw - 0.015, stripe_y + 0.35, 0), (0.04, 0.12, length * 0.96))
        part("StripeRight2", "box", stripe, (hw + 0.015, stripe_y + 0.35, 0), (0.04, 0.12, length * 0.96))
    part("Roof", "box", roof, (0, hh + 0.06, 0), (w * 0.9, 0.12, length * 0.9))
    part("Sign", "box", "#ffb545", (0, hh - 0.18, hl + 0.03), (w * 0.56, 0.22, 0.05), emissive=True)
    part("HeadlightLeft", "box", "#fff6d5", (-hw + 0.35, -hh + 0.38, hl + 0.03), (0.36, 0.18, 0.05), emissive=True)
    part("HeadlightRight", "box", "#fff6d5", (hw - 0.35, -hh + 0.38, hl + 0.03), (0.36, 0.18, 0.05), emissive=True)
    part("TaillightLeft", "box", "#ff3b30", (-hw + 0.3, -hh + 0.45, -hl - 0.03), (0.3, 0.22, 0.05), emissive=True)
    part("TaillightRight", "box", "#ff3b30", (hw - 0.3, -hh + 0.45, -hl - 0.03), (0.3, 0.22, 0.05), emissive=True)
    bumper = "#c9ced6" if "chrome" in extras else "#2b2d33"
    part("BumperFront", "box", bumper, (0, -hh + 0.12, hl + 0.06), (w + 0.04, 0.24, 0.12))
    part("BumperRear", "box", bumper, (0, -hh + 0.12, -hl - 0.06), (w + 0.04, 0.24, 0.12))
    axle_y = WHEEL_R - (BODY_FLOOR + hh)
    axles = [hl - 1.0, -hl + 1.05] if length < 5.9 else [hl - 1.0, -hl + 1.6, -hl + 0.75]
    for k, z in enumerate(axles):
        part(f"Axle{k + 1}", "cylinder", TYRE, (0, axle_y, z), (WHEEL_R * 2, w + 0.1, WHEEL_R * 2), rot=(0, 0, 90))
    if "ac" in extras:
        part("AirCon", "box", "#cfd6de", (0, hh + 0.25, -hl * 0.3), (1.3, 0.3, 1.4))
    if "battery" in extras:
        part("Battery", "box", "#2d6a4f", (0, hh + 0.26, 0), (1.8, 0.3, length * 0.6))
    if "trolley" in extras:
        for k, x in enumerate((-0.4, 0.4)):
            part(f"Pole{k + 1}", "cylinder", "#30343b", (x, hh + 0.9, -hl * 0.55), (0.06, 2.2, 0.06), rot=(-62, 0, 0))
    if "lights" in extras:
        for k, z in enumerate((-1.8, -0.6, 0.6, 1.8)):
            col = ["#00f5d4", "#fee440", "#9b5de5", "#f15bb5"][k]
            part(f"PartyLight{k + 1}", "sphere", col, (0, hh + 0.25, z), (0.35, 0.35, 0.35), emissive=True)
    if "neon" in extras:
        part("NeonLeft", "box", stripe, (-hw - 0.02, -hh + 0.05, 0), (0.03, 0.06, length * 0.9), emissive=True)
        part("NeonRight", "box", stripe, (hw + 0.02, -hh + 0.05, 0), (0.03, 0.06, length * 0.9), emissive=True)
    if "spoiler" in extras:
        part("Spoiler", "wedge", "#000814", (0, hh + 0.2, -hl + 0.3), (w * 0.9, 0.3, 0.6), rot=(0, 180, 0))
    return composite(name, "box", body, (0, BODY_FLOOR + hh, 0), (w, height, length), parts, active=active)


# ---- traffic ---------------------------------------------------------------------------------
VEHICLE_COLORS = ["#e63946", "#457b9d", "#2a9d8f", "#f4a261", "#8d99ae", "#6a4c93", "#ffffff", "#3d405b",
                  "#90be6d", "#264653"]
KINDS = [("car", 0.5), ("taxi", 0.15), ("van", 0.2), ("truck", 0.15)]
VEHICLES_PER_LANE = 3


def vehicle_shape(kind, color):
    """Body height (root y), collider (center, size) and parts of a vehicle kind."""
    if kind in ("car", "taxi"):
        if kind == "taxi":
            color = "#f4c430"
        parts = [
            mesh("Cabin", "box", GLASS if kind == "car" else "#2e3a46", (0, 0.62, -0.25), (1.66, 0.56, 2.0), shadows=False),
            mesh("AxleFront", "cylinder", TYRE, (0, -0.32, 1.25), (0.66, 2.0, 0.66), rot=(0, 0, 90), shadows=False),
            mesh("AxleRear", "cylinder", TYRE, (0, -0.32, -1.25), (0.66, 2.0, 0.66), rot=(0, 0, 90), shadows=False),
        ]
        if kind == "taxi":
            parts.append(mesh("TaxiSign", "box", "#fff3b0", (0, 1.0, -0.25), (0.6, 0.2, 0.3), emissive=True, shadows=False))
        return color, 0.72, (1.9, 0.72, 4.0), ([0, 0.25, 0], [1.9, 1.4, 4.0]), parts
    if kind == "van":
        parts = [
            mesh("Windshield", "box", GLASS, (0, 0.35, 2.31), (1.8, 0.55, 0.04), shadows=False),
            mesh("AxleFront", "cylinder", TYRE, (0, -0.72, 1.5), (0.7, 2.1, 0.7), rot=(0, 0, 90), shadows=False),
            mesh("AxleRear", "cylinder", TYRE, (0, -0.72, -1.5), (0.7, 2.1, 0.7), rot=(0, 0, 90), shadows=False),
        ]
        return color, 1.12, (2.0, 1.5, 4.6), ([0, 0, 0], [2.0, 1.5, 4.6]), parts
    # truck: the root is the cargo box, the cab sits ahead of it
    parts = [
        mesh("Cab", "box", color, (0, -0.3, 3.2), (2.3, 1.7, 1.7), shadows=False),
        mesh("CabWindow", "box", GLASS, (0, 0.1, 4.06), (2.0, 0.6, 0.04), shadows=False),
        mesh("AxleFront", "cylinder", TYRE, (0, -1.15, 3.1), (0.8, 2.3, 0.8), rot=(0, 0, 90), shadows=False),
        mesh("AxleRear", "cylinder", TYRE, (0, -1.15, -1.3), (0.8, 2.3, 0.8), rot=(0, 0, 90), shadows=False),
    ]
    return "#e9ecef", 1.6, (2.4, 2.3, 4.6), ([0, -0.1, 0.9], [2.4, 2.5, 6.4]), parts


def street_traffic(g):
    """The vehicles of the street across leg g: per lane, kinds, a speed and start offsets that
    keep gaps of at least 9 units between vehicles (about 1 s at the fastest lane)."""
    rng = random.Random(1000 + g)
    cx, cz = street_center(g)
    out = []
    for lane, (direction, dz) in enumerate(((1, -LANE), (-1, LANE))):
        speed = round(rng.uniform(5.0, 8.5), 2)
        span = STREET_HALF * 2
        spacing = span / VEHICLES_PER_LANE
        base = rng.uniform(0, spacing)
        for k in range(VEHICLES_PER_LANE):
            roll, kind = rng.random(), "car"
            acc = 0.0
            for name, share in KINDS:
                acc += share
                if roll <= acc:
                    kind = name
                    break
            color = VEHICLE_COLORS[rng.randrange(len(VEHICLE_COLORS))]
            offset = (base + k * spacing + rng.uniform(-1.5, 1.5)) % span
            out.append((f"{'E' if direction > 0 else 'W'}{k}", kind, color, direction, cx, cz + dz, speed, offset))
    return out


def vehicle(name, kind, color, direction, cx, z, speed, offset, active):
    color, y, body, (cc, cs), parts = vehicle_shape(kind, color)
    a = [cx - direction * STREET_HALF, y, z]
    b = [cx + direction * STREET_HALF, y, z]
    start = [a[0] + direction * offset, y, z]
    v = composite(name, "box", color, start, body, parts, rot=(0, 90 * direction, 0), active=active)
    # the collider is measured in the body's own (scaled) units
    v.comp("BoxCollider", isTrigger=True, center=[num(c / s, 5) for c, s in zip(cc, body)],
           size=[num(c / s, 5) for c, s in zip(cs, body)])
    v.comp("PathFollower", points=[a, b], speed=speed, startOffset=num(offset, 3), loopMode="restart")
    v.comp("EnemyScript")
    return v


def traffic_group(name, wave, vehicles_active, group_active=True, comment=None):
    """A traffic wave: one child per vehicle, then an end marker. The filling-in switches on the
    children up to the one before the last, so the marker is what it never reaches."""
    group = Node(name, active=group_active, comment=comment)
    for g in WAVE_STREETS[wave]:
        for tail, kind, color, direction, cx, z, speed, offset in street_traffic(g):
            group.add(vehicle(f"S{g:03d}{tail}", kind, color, direction, cx, z, speed, offset, vehicles_active))
    group.add(Node("WaveEnd", active=vehicles_active))
    return group


# ---- environments ----------------------------------------------------------------------------
def route_x_range(z0, z1):
    """Least and greatest x of the route between z0 and z1 (sampled along the legs)."""
    xs = []
    for g in range(LEGS):
        for k in range(9):
            x, z = on_leg(g, k / 8)
            if z0 <= z <= z1:
                xs.append(x)
    return min(xs), max(xs)


def stretch_blocks():
    """The building blocks of one stretch (stretch-local): for each gap between two streets, its
    centre z, its depth and the least and greatest x of the route beside it."""
    blocks = []
    half = STREET_WIDTH / 2 + 0.5
    for i in range(STRETCH_LEGS):
        z0 = LEG * i + LEG * STREET_AT + half
        z1 = LEG * (i + 1) + LEG * STREET_AT - half
        blocks.append(((z0 + z1) / 2, z1 - z0, route_x_range(z0, z1)))
    return blocks


def environment(kind):
    """A template dressing one stretch: ground, and scenery in the blocks beside the route."""
    rng = random.Random({"city": 11, "farm": 22, "snow": 33}[kind])
    ground = {"city": "#a7adb4", "farm": "#86b85a", "snow": "#eef3f7"}[kind]
    env = Node(kind, comment=f"the {kind} dressing of one stretch, in stretch-local coordinates")
    env.add(mesh("Ground", "plane", ground, (3, -0.01, LEG * STRETCH_LEGS / 2), (74, 1, LEG * STRETCH_LEGS), shadows=False))
    scenery = env.add(Node("Scenery"))
    for i, (z, depth, (xmin, xmax)) in enumerate(stretch_blocks()):
        for side in (-1, 1):
            rx = xmin if side < 0 else xmax
            slots = [(4.5, 13.5), (15.0, 27.0)]   # clear of the bus lane, within the street's reach
            for s, (near, far) in enumerate(slots):
                tag = f"B{i:02d}{'L' if side < 0 else 'R'}{s}"
                x_mid = rx + side * (near + far) / 2
                width = far - near
                scenery.add(scenery_piece(kind, rng, tag, x_mid, z, width, depth))
    return env


CITY_COLORS = ["#e07a5f", "#f2cc8f", "#81b29a", "#3d405b", "#a8dadc", "#457b9d", "#e9c46a", "#f4a261", "#b5838d",
               "#6d6875"]


def scenery_piece(kind, rng, name, x, z, width, depth):
    if kind == "city":
        h = rng.uniform(4.0, 16.0)
        w = width - rng.uniform(0.6, 2.0)
        d = depth - rng.uniform(0.3, 1.2)
        col = CITY_COLORS[rng.randrange(len(CITY_COLORS))]
        parts = [mesh("Roof", "box", "#5c636b", (0, h / 2 + 0.15, 0), (w + 0.3, 0.3, d + 0.3), shadows=False)]
        if rng.random() < 0.5:
            parts.append(mesh("Windows", "box", "#2f4858", (0, h * 0.1, 0), (w + 0.04, h * 0.55, d + 0.04), shadows=False))
        return composite(name, "box", col, (x, h / 2, z), (w, h, d), parts)
    if kind == "farm":
        r = rng.random()
        if r < 0.45:   # a crop field with furrows
            col = ["#d9b44a", "#b7c95a", "#a0704a"][rng.randrange(3)]
            parts = [mesh(f"Row{k}", "box", "#7a5a3a", (0, 0.06, -depth / 2 + 1.4 + k * 2.4), (width - 1.2, 0.08, 0.3),
                          shadows=False) for k in range(int((depth - 1) // 2.4))]
            return composite(name, "box", col, (x, 0.02, z), (width - 0.6, 0.04, depth - 0.4), parts)
        if r < 0.7:    # a barn
            w, h, d = min(width - 2, 7.0), 3.6, depth - 1.6
            parts = [mesh("Roof", "wedge", "#7f1d1d", (0, h / 2 + 0.9, -d / 4), (w + 0.4, 1.8, d / 2 + 0.2), rot=(0, 180, 0)),
                     mesh("Roof2", "wedge", "#7f1d1d", (0, h / 2 + 0.9, d / 4), (w + 0.4, 1.8, d / 2 + 0.2)),
                     mesh("Door", "box", "#f1e3c6", (0, -h / 2 + 1.1, d / 2 + 0.02), (1.8, 2.2, 0.05), shadows=False)]
            return composite(name, "box", "#b23a2e", (x, h / 2, z), (w, h, d), parts)
        # a row of trees
        trees = []
        for k in range(2):
            tx = (k - 0.5) * width / 2.2
            crown = rng.uniform(2.0, 3.0)
            trees.append(mesh(f"Trunk{k}", "cylinder", "#7a5230", (tx, 0.9 - 0.05, 0), (0.35, 1.8, 0.35)))
            trees.append(mesh(f"Crown{k}", "sphere", "#3f8f3a", (tx, 1.8 + crown / 2 - 0.05, 0), (crown, crown, crown)))
        return composite(name, "box", "#6f9e45", (x, 0.05, z), (width - 1, 0.1, depth - 1), trees)
    # snow
    r = rng.random()
    if r < 0.55:   # pines
        trees = []
        for k in range(2):
            tx = (k - 0.5) * width / 2.2
            h = rng.uniform(3.0, 5.0)
            trees.append(mesh(f"Trunk{k}", "cylinder", "#6b4a2f", (tx, 0.6, 0), (0.35, 1.2, 0.35)))
            trees.append(mesh(f"Lower{k}", "sphere", "#2f6f4e", (tx, 1.2 + h * 0.25, 0), (2.4, h * 0.6, 2.4)))
            trees.append(mesh(f"Upper{k}", "sphere", "#3d8a62", (tx, 1.2 + h * 0.62, 0), (1.5, h * 0.45, 1.5)))
        return composite(name, "box", "#dfe8ee", (x, 0.15, z), (width - 1, 0.3, depth - 1), trees)
    if r < 0.8:    # a cabin under snow
        w, h, d = min(width - 2, 6.0), 2.8, depth - 2
        parts = [mesh("Roof", "wedge", "#ffffff", (0, h / 2 + 0.7, -d / 4), (w + 0.6, 1.4, d / 2 + 0.3), rot=(0, 180, 0)),
                 mesh("Roof2", "wedge", "#ffffff", (0, h / 2 + 0.7, d / 4), (w + 0.6, 1.4, d / 2 + 0.3)),
                 mesh("Window", "box", "#ffd27a", (0, 0.1, d / 2 + 0.02), (1.2, 0.9, 0.05), emissive=True, shadows=False)]
        return composite(name, "box", "#8d5b3a", (x, h / 2, z), (w, h, d), parts)
    # a snowman beside a mound
    parts = [mesh("Base", "sphere", "#ffffff", (0, 0.55, 0), (1.4, 1.4, 1.4)),
             mesh("Middle", "sphere", "#ffffff", (0, 1.55, 0), (1.0, 1.0, 1.0)),
             mesh("Head", "sphere", "#ffffff", (0, 2.3, 0), (0.7, 0.7, 0.7)),
             mesh("Nose", "cylinder", "#ff8a3d", (0, 2.3, 0.4), (0.12, 0.4, 0.12), rot=(90, 0, 0), shadows=False)]
    return composite(name, "sphere", "#e6eef4", (x, 0.2, z), (width - 2, 0.6, depth - 1.5), parts)


# ---- the fixed road --------------------------------------------------------------------------
def road():
    r = Node("Road", comment="the fixed road: bus lane, streets, crossings, crossroads and the road's end")
    lane = r.add(Node("BusLane"))
    streets = r.add(Node("Streets"))
    for g in range(LEGS):
        (x, z), length = on_leg(g, 0.5), leg_length(g)
        lane.add(mesh(f"Leg{g:03d}", "plane", "#b5523b", (x, 0.01, z), (2.8, 1, length + 2.8), rot=(0, leg_heading(g), 0),
                      shadows=False))
        if g == 0:
            continue
        cx, cz = street_center(g)
        parts = [mesh("CentreLine", "plane", "#e8d36a", (0, 0.006, 0), (STREET_HALF * 2 + 4, 1, 0.14), shadows=False)]
        for k in range(3):   # the zebra crossing where the bus lane meets the street
            parts.append(mesh(f"Zebra{k}", "plane", "#f1f1ee", ((k - 1) * 0.9, 0.012, 0),
                              (0.5, 1, STREET_WIDTH - 0.4), shadows=False))
        streets.add(composite(f"Street{g:03d}", "plane", "#3b3f45", (cx, 0.02, cz), (STREET_HALF * 2 + 4, 1, STREET_WIDTH),
                              parts))
    plazas = r.add(Node("Crossroads"))
    for g in range(LEGS):
        if is_jog(g):
            x, z = street_center(g)
            plazas.add(mesh(f"Plaza{g:03d}", "plane", "#cbb994", (x, 0.015, z), (11, 1, 11), shadows=False))
    # the road's end: a barrier beyond the last stop
    ex, ez = PTS[-1]
    end = r.add(Node("RoadEnd", pos=[ex, 0, ez + 7]))
    for k in range(5):
        end.add(mesh(f"Barrier{k}", "box", "#ff5a36" if k % 2 == 0 else "#ffffff", ((k - 2) * 1.2, 0.8, 0), (1.2, 0.5, 0.3)))
    end.add(mesh("PostLeft", "cylinder", "#555b63", (-3.2, 0.6, 0), (0.2, 1.2, 0.2)))
    end.add(mesh("PostRight", "cylinder", "#555b63", (3.2, 0.6, 0), (0.2, 1.2, 0.2)))
    return r


def start_guide():
    """Chevrons painted on the first legs, pointing the way out of the depot."""
    guide = Node("StartGuide", comment="hidden for good by the environment-off trigger once the bus has left")
    for g in GUIDE_LEGS:
        for k, t in enumerate((0.3, 0.7)):
            x, z = on_leg(g, t)
            chevron = guide.add(Node(f"Chevron{g}{k}", pos=[x, 0.03, z], rot=[0, leg_heading(g), 0]))
            chevron.add(mesh("Left", "plane", "#fff2c2", (-0.35, 0, 0), (0.25, 1, 1.1), rot=(0, 40, 0), shadows=False))
            chevron.add(mesh("Right", "plane", "#fff2c2", (0.35, 0, 0), (0.25, 1, 1.1), rot=(0, -40, 0), shadows=False))
    return guide


def depot():
    """The start: depot hall behind the bus, a stop shelter and the sign with its flickering lamp."""
    d = Node("MainMenuScene", comment="the scenery around the start; hidden while the garage is open")
    d.add(mesh("Forecourt", "plane", "#9aa3ad", (0, 0.005, -6), (26, 1, 20), shadows=False))
    hall = d.add(composite("DepotHall", "box", "#d8dee6", (0, 4, -20), (22, 8, 10), [
        mesh("Roof", "box", "#46505c", (0, 4.2, 0), (22.6, 0.4, 10.6)),
        mesh("DoorLeft", "box", "#33404d", (-5, -1.2, 5.02), (5.5, 5.6, 0.05), shadows=False),
        mesh("DoorRight", "box", "#33404d", (5, -1.2, 5.02), (5.5, 5.6, 0.05), shadows=False),
        mesh("Band", "box", YELLOW, (0, 2.6, 5.03), (22, 0.8, 0.05), shadows=False),
    ]))
    hall.comment = "the bus depot"
    shelter = d.add(Node("Shelter", pos=[4.4, 0, 2]))
    shelter.add(mesh("Roof", "box", "#3a4754", (0, 2.5, 0), (1.8, 0.12, 3.4)),
                mesh("Back", "box", "#a9cce3", (0.85, 1.3, 0), (0.06, 2.2, 3.2), shadows=False),
                mesh("Bench", "box", "#7b5e3b", (0.45, 0.6, 0), (0.5, 0.1, 2.6)),
                mesh("PostFront", "cylinder", "#3a4754", (-0.8, 1.25, 1.6), (0.1, 2.5, 0.1)),
                mesh("PostBack", "cylinder", "#3a4754", (-0.8, 1.25, -1.6), (0.1, 2.5, 0.1)))
    sign = d.add(Node("Sign", pos=[-4.2, 0, 3]))
    sign.add(mesh("Post", "cylinder", "#3a4754", (0, 1.6, 0), (0.16, 3.2, 0.16)))
    sign.add(mesh("Board", "cylinder", YELLOW, (0, 3.4, 0), (1.1, 0.12, 1.1), rot=(90, 0, 0), emissive=True))
    sign.add(mesh("BoardRing", "cylinder", "#2b2d42", (0, 3.4, -0.03), (1.25, 0.1, 1.25), rot=(90, 0, 0)))
    lamp = sign.add(Node("Lamp", pos=[0, 3.4, 0.8]))
    lamp.comp("Light", kind="point", color=[1.0, 0.85, 0.45], intensity=4.5, range=7)
    lamp.comp("LightControl")
    return d


# ---- the game scene --------------------------------------------------------------------------
def game_scene():
    roots = []
    templates = []

    # -- the garage's scenery (first, so its camera is the one in use while it shows) --
    showroom = Node("CarSelectionScene", pos=[400, 0, -100], active=False,
                    comment="the garage's showroom, far from the road; its camera comes first in the scene")
    showroom.add(Node("GarageCam", pos=[0, 4.2, -15], rot=[11, 0, 0]).comp("Camera", fieldOfView=50))
    showroom.add(mesh("Floor", "plane", "#2c3440", (0, 0, 0), (60, 1, 60), shadows=False))
    showroom.add(mesh("BackWall", "box", "#3d4b5c", (0, 6, 9), (40, 12, 0.5)))
    showroom.add(mesh("WallLeft", "box", "#354252", (-12, 6, 0), (0.5, 12, 24)))
    showroom.add(mesh("WallRight", "box", "#354252", (12, 6, 0), (0.5, 12, 24)))
    showroom.add(mesh("Turntable", "cylinder", "#c9ced6", (0, 0.1, 0), (8.5, 0.2, 8.5)))
    showroom.add(mesh("TurntableRing", "cylinder", YELLOW, (0, 0.05, 0), (9.1, 0.1, 9.1), emissive=True))
    for k, x in enumerate((-5, 5)):
        showroom.add(Node(f"Spot{k + 1}", pos=[x, 6, -3]).comp("Light", kind="point", color=[1, 0.95, 0.85],
                                                                 intensity=2.5, range=14))
    display = showroom.add(Node("Display", pos=[0, 0.2, 0]))
    garage_cars = []
    for k, spec in enumerate(BUSES):
        car = display.add(bus_model(f"Bus{k:02d}", spec, active=(k == 0)))
        car.comp("Animator", motion="spin", speed=0.08, amount=1)
        garage_cars.append(car)
    roots.append(showroom)

    fly = Node("DevFlyCam", pos=[0, 30, -30], rot=[35, 0, 0], active=False,
               comment="development aid: a free-fly camera, switched on by hand")
    fly.comp("Camera", fieldOfView=60, farPlane=600).comp("cameraMove")
    roots.append(fly)

    roots.append(Node("Sun", rot=[52, -35, 0]).comp("Light", kind="directional", color=[1.0, 0.96, 0.88], intensity=1.05))
    roots.append(mesh("BaseGround", "plane", "#8e9b86", (3, -0.05, LEG * LEGS / 2 - 40), (400, 1, LEG * LEGS + 240),
                      shadows=False))
    roots.append(road())
    guide = start_guide()
    roots.append(guide)
    scenery = depot()
    roots.append(scenery)

    # -- markers --
    markers = Node("Markers")
    bus_start = markers.add(Node("BusStart", comment="carsPos: where a restart puts the bus"))
    target_pos = markers.add(Node("TargetPos", comment="where each run's waypoint group is placed"))
    env_markers = markers.add(Node("EnvMarkers"))
    slots = []
    for s in range(STRETCHES):
        slot = env_markers.add(Node(f"Slot{s + 1}"))
        sx, sz = PTS[s * STRETCH_LEGS]
        slots.append([slot.add(Node(f"{k}Marker", pos=[sx, 0, sz])) for k in ("city", "farm", "snow")])
    roots.append(markers)

    look = Node("BusLookTargets", comment="the steering's own group: child 0 is where the bus faces at the start")
    fx, fz = PTS[1]
    look.add(Node("Face", pos=[fx, WAYPOINT_Y, fz]))
    roots.append(look)

    # -- the bus --
    bus = Node("Bus", tag="Player", comment="the bus: CarClass moves this object; startMarker and CARS are itself")
    models = []
    for k, spec in enumerate(BUSES):
        m = bus_model(f"Bus{k:02d}", spec, active=(k == 0))
        m.comp("CarSpeedScript", carSpeed=spec[7])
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
    roots.append(bus)

    # -- pickups, edges, road triggers --
    diamonds = Node("Diamonds")
    for g in range(2, LEGS):
        if g % 3 == 2 and not is_jog(g):
            x, z = on_leg(g, 0.65)   # beyond the street, clear of a bus waiting at either stop
            d = diamonds.add(Node(f"Diamond{g:03d}", pos=[x, 1.2, z]))
            d.comp("MeshRenderer", mesh="diamond", color="#4fd1ff", emissive=True)
            d.comp("SphereCollider", isTrigger=True, radius=0.7).comp("DiamondScript")
            d.comp("Animator", motion="spin", speed=0.5, amount=1)
    roots.append(diamonds)
    edges = Node("Edges", comment="scoring edges on the crossroads: leaving one scores 2")
    for g in range(LEGS):
        if is_jog(g):
            edges.add(trigger_volume(f"Edge{g:03d}", g, STREET_AT, (3.2, 3.0, 6.0), "EdgeScoreScript"))
    roots.append(edges)
    triggers = Node("RoadTriggers")
    for k, g in enumerate(ENV_SPAWN_LEGS):
        triggers.add(trigger_volume(f"EnvSpawn{k + 1}", g, 0.5, (10, 4, 2), "EnvSpawnScript"))
    for k, g in enumerate(TRAFFIC_START_LEGS):
        triggers.add(trigger_volume(f"TrafficStart{k + 1}", g, 0.5, (10, 4, 2), "TrafficStartScript"))
    triggers.add(trigger_volume("GuideOff", ENV_OFF_LEG, 0.5, (10, 4, 2), "EnvOffScript", oldEnv=guide))
    roots.append(triggers)
    pole = Node("Pole", comment="bollards beside the crossroads, tagged pole; a restart stands them up again")
    for g in range(LEGS):
        if not is_jog(g):
            continue
        h = math.radians(leg_heading(g))
        rx, rz = math.cos(h), -math.sin(h)   # the leg's right-hand side
        for k, t in enumerate((0.64, 0.76)):   # beyond the street, clear of a bus waiting at a stop
            x, z = on_leg(g, t)
            for side, sname in ((-1, "L"), (1, "R")):
                p = pole.add(mesh(f"Bollard{g:03d}{sname}{k}", "cylinder", "#ff7a30" if k == 0 else "#f1f1ee",
                                  (x + side * 1.75 * rx, 0.5, z + side * 1.75 * rz), (0.32, 1.0, 0.32), tag="pole"))
                p.comp("BoxCollider", size=[1, 1, 1])
    roots.append(pole)

    # -- traffic --
    wave1 = traffic_group("Level1Traffic", 0, vehicles_active=False,
                          comment="traffic wave 1: its vehicles are switched on one per frame after the load")
    roots.append(wave1)
    wave2 = traffic_group("Level2Traffic", 1, vehicles_active=False)
    wave3 = traffic_group("Level3Traffic", 2, vehicles_active=False)
    wave2_count = Node("Level2TrafficScene", active=False,
                       comment="counts wave 2 only: as many children as the template Level2Traffic")
    for k in range(len(wave2.children)):
        wave2_count.add(Node(f"Slot{k:03d}"))
    roots.append(wave2_count)
    wave3_standby = traffic_group("Level3TrafficScene", 2, vehicles_active=True, group_active=False,
                                  comment="wave 3 as the scene names it: the wave that runs when the template copy "
                                          "is not made before the first restart")
    roots.append(wave3_standby)
    templates.extend([wave2, wave3])

    # -- environments and the route --
    envs = [environment(k) for k in ("city", "farm", "snow")]
    templates.extend(envs)
    targets = Node("Targets", comment="the route: one stop pad per waypoint, in driving order")
    for g in range(LEGS):
        x, z = PTS[g + 1]
        targets.add(Node(f"Waypoint{g:03d}", pos=[x, WAYPOINT_Y, z], rot=[0, leg_heading(g), 0], scale=[2.4, 1, 2.4])
                    .comp("MeshRenderer", mesh="plane", color="#f6c343", castShadows=False))
    templates.insert(0, targets)

    # -- sounds --
    audio = Node("Audio")
    buttonclick = audio.add(Node("buttonclick").comp("AudioSource", enabled=False, clip="click", volume=0.8))
    audio.add(Node("traffic").comp("AudioSource", clip="traffic", loop=True, playOnAwake=True, volume=0.45))
    music = audio.add(Node("BGSound").comp("AudioSource", clip="music", loop=True, playOnAwake=True, volume=0.5))
    audio.add(Node("Fail").comp("AudioSource", clip="fail"))
    audio.add(Node("diamond").comp("AudioSource", clip="diamond"))
    yeah = audio.add(Node("Yeah").comp("AudioSource", clip="cheer"))
    roots.append(audio)

    # -- scripts that start with the scene --
    ads = Node("Ads")
    ads.add(Node("AdsCalling").comp("AdsCalling"))
    ads.add(Node("SecondaryInterstitialAds").comp("SecondaryInterstitialAds", PlacementId="crosstown_test_interstitial"))
    ads.add(Node("PrimaryAdsAdapter").comp(
        "PrimaryAdsAdapter", BannerId="crosstown-test/banner", InterstialId="crosstown-test/interstitial",
        RewardedID="crosstown-test/rewarded", AppID="crosstown-test-app", TestDeviceId1="CROSSTOWN-TEST-DEVICE-1",
        TestDeviceId2="CROSSTOWN-TEST-DEVICE-2"))
    roots.append(ads)
    controller = Node("GameController")
    menu = Node("Menu")
    garage = Node("Garage")
    systems = Node("Systems")
    roots.extend([controller, menu, garage, systems])

    canvas = Node("Canvas", comment="the UI, laid out in 720 x 1280; later children draw over earlier ones")
    roots.append(canvas)

    G = controller.ref("GamePlayHandler")
    M = menu.ref("MainMenuScript")
    B = garage.ref("BusSelectionScriptNew")
    Q = systems.ref("chnagequality")

    # ---- HUD of a run ----
    hud = canvas.add(Node("GamePlayButtons", active=False, comment="the run's HUD and buttons"))
    hud.add(ui("TapArea", (360, 640), (720, 1280)).comp("Button", onClick=[call(bus.ref("CarClass"), "onTapClick")],
                                                         shortcut="Space"))
    hud.add(panel("TopBar", (360, 66), (720, 132), "#1d2b3ab3"))
    badge_cur = hud.add(panel("LevelCurrentBadge", (78, 66), (88, 88), YELLOW, radius=44))
    level_current = badge_cur.add(label("LevelCurrent", (78, 66), (88, 88), "0", 44, DARK_TEXT, bold=True))
    progress = hud.add(ui("ProgressBar", (360, 66), (430, 30)))
    progress.comp("Image", color=CLEAR, cornerRadius=15)
    progress.comp("FilledImage", method="horizontal", color=YELLOW, backColor="#00000073", fillAmount=0)
    badge_next = hud.add(panel("LevelNextBadge", (642, 66), (88, 88), "#ffffff", radius=44))
    level_next = badge_next.add(label("LevelNext", (642, 66), (88, 88), "1", 44, DARK_TEXT, bold=True))
    score = hud.add(label("Score", (360, 210), (320, 120), "0", 110, WHITE, bold=True))
    chip, diamond_text = counter_chip("Diamonds", (600, 190), "diamond", "#4fd1ff", "DiamondText", " 0", 200)
    hud.add(chip)
    hud.add(button("Pause", (66, 200), (96, 96), [call(G, "pauseButtonClicked")], icon_name="pause", color="#1d2b3acc"))
    hud.add(button("Camera", (66, 310), (96, 96), [call(G, "CameraButtonClicked")], icon_name="camera",
                   color="#1d2b3acc"))
    hud.add(button("Home", (66, 420), (96, 96), [call(G, "HomebuttonClicked")], icon_name="home", color="#1d2b3acc"))
    hand = hud.add(icon("HandAnim", (400, 930), (170, 170), "hand", WHITE, active=False))
    hand.comp("Animator", motion="pulse", speed=1.4, amount=0.12)
    hand.add(label("Hint", (360, 1060), (600, 70), "TAP TO DRIVE", 46, WHITE, bold=True))
    diamond_anim = hud.add(panel("DiamondAnim", (600, 262), (150, 64), "#4fd1ff33", radius=32, active=False))
    diamond_anim.comp("Animator", motion="bob", speed=2, amount=0.08)
    diamond_anim.add(icon("Icon", (560, 262), (48, 48), "diamond", "#4fd1ff"))
    diamond_anim.add(label("Plus", (618, 262), (80, 60), "+1", 40, WHITE, bold=True))
    text_anim = hud.add(label("TextAnim", (360, 320), (520, 90), "EDGE BONUS +2", 54, ORANGE, bold=True, active=False))
    text_anim.comp("Animator", motion="pulse", speed=2, amount=0.1)

    # ---- main menu ----
    main = canvas.add(Node("MainMenuButtons", comment="the main menu's buttons and counters"))
    main.add(panel("TopBar", (360, 60), (720, 120), "#1d2b3ab3"))
    chip, totalcash = counter_chip("Cash", (140, 60), "coin", YELLOW, "CashText", " 0", 230)
    main.add(chip)
    chip, menu_diamonds = counter_chip("Diamonds", (380, 60), "diamond", "#4fd1ff", "DiamondCount", " 0", 200)
    main.add(chip)
    best = main.add(panel("Best", (590, 60), (200, 64), "#00000059", radius=32))
    best.add(icon("Icon", (524, 60), (48, 48), "trophy", YELLOW))
    best_text = best.add(label("BestScoreText", (612, 60), (120, 60), "0", 38, WHITE, "left", bold=True))
    title = main.add(panel("Title", (360, 400), (600, 250), "#1d2b3ab3", radius=36))
    title.add(label("Line1", (360, 350), (560, 100), "CROSSTOWN", 88, YELLOW, bold=True))
    title.add(label("Line2", (360, 450), (560, 110), "BUS", 104, WHITE, bold=True))
    main.add(button("Video", (96, 200), (120, 120), [call(M, "VideoButtonClicked")], icon_name="video", color=BLUE))
    main.add(label("VideoLabel", (96, 282), (180, 40), "+500", 30, YELLOW, bold=True))
    main.add(button("Chest", (620, 200), (120, 120), [call(canvas.ref("RealTimeScript"), "DailyRewrdClick")],
                    icon_name="chest", color=ORANGE))
    main.add(label("ChestLabel", (620, 282), (180, 40), "DAILY", 30, WHITE, bold=True))
    main.add(button("Play", (360, 850), (400, 140), [call(M, "PlayButtonClicked")], text="PLAY", icon_name="play",
                    color=GREEN, font=64))
    main.add(button("GarageButton", (360, 1005), (340, 104), [call(M, "CarSelectionButtonClicked")], text="GARAGE",
                    icon_name="bus", color=BLUE, font=44))
    row = [("Settings", "gear", "SettingbuttonClicked"), ("Rate", "star", "ShowRateDialog"),
           ("MoreApps", "menu", "MoreAppsButtonClicked"), ("Quit", "exit", "QuitButtonClicked")]
    for k, (name, ic, method) in enumerate(row):
        main.add(button(name, (135 + k * 150, 1170), (104, 104), [call(M, method)], icon_name=ic, color="#1d2b3acc"))

    # ---- garage ----
    gar = canvas.add(Node("CarSelectionButtons", active=False, comment="the garage's buttons"))
    gar.add(panel("TopBar", (360, 66), (720, 132), "#1d2b3ab3"))
    gar.add(button("Back", (66, 66), (96, 96), [call(B, "BackButtonClicked")], icon_name="back", color="#1d2b3acc"))
    gar.add(label("Title", (330, 66), (300, 80), "GARAGE", 54, YELLOW, bold=True))
    chip, cash_text = counter_chip("Cash", (580, 66), "coin", YELLOW, "CashText", " 0", 230)
    gar.add(chip)
    gar.add(button("Left", (70, 640), (110, 110), [call(B, "LeftButtonClicked")], icon_name="back", color="#1d2b3acc"))
    gar.add(button("Right", (650, 640), (110, 110), [call(B, "RightButtonClicked")], icon_name="next", color="#1d2b3acc"))
    locked = gar.add(panel("Locked", (360, 300), (130, 130), "#1d2b3acc", radius=65, icon="lock", icon_color=YELLOW))
    gar.add(panel("PriceChip", (360, 880), (400, 80), "#1d2b3acc", radius=40))
    price = gar.add(label("BusPriceText", (360, 880), (400, 80), "", 48, YELLOW, bold=True))
    buy = gar.add(button("BuyButton", (360, 1010), (340, 120), [call(B, "BuyButtonClicked")], text="BUY",
                         icon_name="cart", color=ORANGE, font=52))
    select = gar.add(button("SelectButton", (360, 1010), (340, 120), [call(B, "SelectButtonClicked")], text="SELECT",
                            icon_name="check", color=GREEN, font=52))
    video_btn = gar.add(button("VideoButton", (360, 1160), (260, 84), [call(B, "VideoButtonClicked")], text="+500",
                               icon_name="video", color=BLUE, font=40))
    buy_dialog, p, top = dialog("BuyDialog", "BUY THIS BUS?", 420)
    p.add(label("Body", (360, top + 170), (540, 70), "The price comes off your cash.", 34, CREAM))
    p.add(button("Yes", (220, top + 320), (230, 100), [call(B, "YesButtonClickedBuyDialog")], text="YES", color=GREEN))
    p.add(button("No", (500, top + 320), (230, 100), [call(B, "NoButtonClickedBuyDialog")], text="NO", color=RED))
    gar.add(buy_dialog)
    cash_dialog, p, top = dialog("NotEnoughCashDialog", "NOT ENOUGH CASH", 420)
    p.add(label("Body", (360, top + 170), (540, 70), "Drive more runs or watch a video.", 34, CREAM))
    p.add(button("Ok", (360, top + 320), (260, 100), [call(B, "OkButtonNotEnoughCash")], text="OK", color=BLUE))
    gar.add(cash_dialog)

    # ---- dialogs of a run ----
    run_dialogs = canvas.add(Node("RunDialogs"))
    pause_d, p, top = dialog("PauseDialog", "PAUSED", 560)
    p.add(button("Resume", (360, top + 200), (360, 110), [call(G, "resumeButtonClicked")], text="RESUME",
                 icon_name="play", color=GREEN))
    p.add(button("Restart", (360, 
                 top + 330), (360, 100), [call(G, "RestartBtnClicked")], text="RESTART", icon_name="restart", color=BLUE))
    p.add(button("Home", (360, top + 450), (360, 100), [call(G, "HomebuttonClicked")], text="HOME", icon_name="home",
                 color=GREY))
    run_dialogs.add(pause_d)

    revive_d, p, top = dialog("ReviveDialog", "REVIVE?", 720)
    ring = p.add(ui("WatchFillBar", (360, top + 290), (280, 280)))
    ring.comp("FilledImage", method="radial", color=GREEN, backColor="#ffffff33", fillAmount=1)
    count = ring.add(label("WatchFillBarCount", (360, top + 290), (200, 160), "5", 120, WHITE, bold=True))
    p.add(button("WatchVideo", (360, top + 510), (420, 110), [call(G, "VideoButtonClicked")], text="WATCH VIDEO",
                 icon_name="video", color=GREEN, font=42))
    p.add(button("NoThanks", (360, top + 640), (300, 84), [call(G, "noThanksClicked")], text="NO THANKS", color=GREY,
                 font=36))
    run_dialogs.add(revive_d)

    fail_d, p, top = dialog("FailDialog", "CRASHED!", 900, title_color=RED)
    p.add(label("ScoreCaption", (360, top + 150), (300, 50), "SCORE", 34, CREAM))
    current_score = p.add(label("CurrentScoreText", (360, top + 225), (400, 110), "0", 100, WHITE, bold=True))
    p.add(icon("BestIcon", (290, top + 320), (44, 44), "trophy", YELLOW))
    p.add(label("BestCaption", (380, top + 320), (120, 50), "BEST", 34, CREAM, "left"))
    fail_best = p.add(label("BestScoreText", (470, top + 320), (120, 50), "0", 40, WHITE, "left", bold=True))
    chip, fail_diamonds = counter_chip("Diamonds", (230, top + 420), "diamond", "#4fd1ff", "DiamondText", " 0", 220)
    p.add(chip)
    chip, fail_cash = counter_chip("Cash", (490, top + 420), "coin", YELLOW, "CashText", " 0", 240)
    p.add(chip)
    p.add(button("ReviveDiamonds", (360, top + 550), (440, 110), [call(G, "give3DiamondToReviveButtonClicked")],
                 text="REVIVE  10", icon_name="diamond", color=BLUE, font=42))
    p.add(button("Restart", (360, top + 680), (440, 110), [call(G, "RestartBtnClicked")], text="RESTART",
                 icon_name="restart", color=GREEN, font=42))
    p.add(button("Home", (360, top + 805), (300, 90), [call(G, "HomebuttonClicked")], text="HOME", icon_name="home",
                 color=GREY, font=38))
    run_dialogs.add(fail_d)

    nodia_d, p, top = dialog("NotEnoughDiamonds", "NOT ENOUGH DIAMONDS", 420)
    p.add(label("Body", (360, top + 170), (540, 70), "A revive costs 10 diamonds.", 34, CREAM))
    p.add(button("Ok", (360, top + 320), (260, 100), [call(G, "notEnoughDiamondsOk")], text="OK", color=BLUE))
    run_dialogs.add(nodia_d)

    complete_d, p, top = dialog("CompleteDialog", "LEVEL COMPLETE!", 480, title_color=GREEN)
    p.add(icon("Trophy", (360, top + 200), (130, 130), "trophy", YELLOW))
    p.add(button("Continue", (360, top + 380), (380, 110), [call(G, "CompleteresumeButtonClicked")], text="CONTINUE",
                 icon_name="play", color=GREEN, font=44))
    run_dialogs.add(complete_d)

    # ---- dialogs of the menu (the chest's script sits on their group) ----
    menu_dialogs = canvas.add(Node("MenuDialogs"))
    settings_d, p, top = dialog("SettingDialog", "SETTINGS", 640)
    p.add(label("SoundCaption", (250, top + 190), (220, 70), "SOUND", 40, CREAM, "left", bold=True))
    sound_off = p.add(button("SoundOff", (500, top + 190), (180, 90), [call(Q, "soundoff")], text="ON",
                             icon_name="sound", color=GREEN, font=38))
    sound_on = p.add(button("SoundOn", (500, top + 190), (180, 90), [call(Q, "soundon")], text="OFF",
                            icon_name="sound_off", color=GREY, font=38, active=False))
    p.add(label("FollowCaption", (360, top + 300), (540, 60), "FOLLOW US", 36, CREAM, bold=True))
    p.add(button("Facebook", (250, top + 390), (200, 90), [call(M, "FacebookButtonClicked")], text="PAGE",
                 icon_name="heart", color=BLUE, font=34))
    p.add(button("Twitter", (470, top + 390), (200, 90), [call(M, "TwitterButtonClicked")], text="APPS",
                 icon_name="share", color=BLUE, font=34))
    p.add(button("Ok", (360, top + 540), (260, 100), [call(M, "SettingOkButtonClicked")], text="OK", color=GREEN))
    menu_dialogs.add(settings_d)

    rate_d, p, top = dialog("RateUsDialog", "ENJOYING THE RIDE?", 520)
    p.add(label("Body", (360, top + 170), (560, 70), "Rate Crosstown Bus on the store!", 34, CREAM))
    for k in range(5):
        p.add(icon(f"Star{k + 1}", (200 + k * 80, top + 260), (64, 64), "star", YELLOW))
    p.add(button("Like", (220, top + 420), (230, 100), [call(M, "LikeButtonClicked")], text="RATE", icon_name="heart",
                 color=GREEN))
    p.add(button("Later", (500, top + 420), (230, 100), [call(M, "LaterButtonClicked")], text="LATER", color=GREY))
    menu_dialogs.add(rate_d)

    chest_d, p, top = dialog("ChestDialog", "DAILY CHEST", 900, top=190)
    p.add(label("TimerCaption", (360, top + 145), (540, 50), "NEXT REWARD IN", 30, CREAM))
    chest_timer = p.add(label("ChestTimer", (360, top + 195), (300, 60), "24:00:00", 44, WHITE, bold=True))
    p.add(button("Close", (620, top + 50), (80, 80), [call(canvas.ref("RealTimeScript"), "CrossClick")],
                 icon_name="close", color=RED))
    rewards = [100, 200, 300, "bus", 500, 750, "bus"]
    collect_buttons, locks, marks, animators = [], [], [], []
    R = canvas.ref("RealTimeScript")
    for k, reward in enumerate(rewards):
        cx = 120 + k * 160 if k < 4 else 200 + (k - 4) * 160
        cy = top + 380 if k < 4 else top + 650
        card = p.add(panel(f"Day{k + 1}", (cx, cy), (148, 230), "#2e4057", radius=20))
        card.comp("Animator", enabled=False, motion="pulse", speed=1.5, amount=0.06)
        card.add(label("Caption", (cx, cy - 88), (140, 40), f"DAY {k + 1}", 28, CREAM, bold=True))
        is_bus = reward == "bus"
        card.add(icon("Icon", (cx, cy - 20), (80, 80), "bus" if is_bus else "coin", "#ffffff" if is_bus else YELLOW))
        card.add(label("Amount", (cx, cy + 45), (140, 40), "BUS" if is_bus else str(reward), 32, WHITE, bold=True))
        lock = card.add(panel("Lock", (cx, cy), (148, 230), "#0b1118b0", radius=20, icon="lock", icon_color=CREAM))
        mark = card.add(panel("Collected", (cx, cy), (148, 230), "#34b86bb0", radius=20, icon="check",
                              icon_color=WHITE, active=False))
        # named after its reward's number: the collect step reads the number from the name
        collect_btn = card.add(button(str(k + 1), (cx, cy + 90), (130, 52), [], text="COLLECT", color=GREEN, font=26,
                                      active=False))
        collect_btn.component("Button")["onClick"] = [
            call(R, "lastCollectClick", collect_btn),
            call(R, "adCar") if is_bus else call(R, "AddCash", reward),
            call(R, "animatorOff", card.ref("Animator")),
        ]
        collect_buttons.append(collect_btn)
        locks.append(lock)
        marks.append(mark)
        animators.append(card.ref("Animator"))
    menu_dialogs.add(chest_d)

    collected_d, p, top = dialog("Collected", "REWARD COLLECTED!", 420, title_color=GREEN)
    p.add(icon("Gift", (360, top + 190), (110, 110), "gift", YELLOW))
    p.add(button("Ok", (360, top + 330), (260, 100), [call(R, "Ok", collected_d)], text="OK", color=GREEN))
    menu_dialogs.add(collected_d)
    all_d, p, top = dialog("UnlockedAllCars", "ALL BUSES UNLOCKED", 420)
    p.add(label("Body", (360, top + 180), (560, 70), "Every bus the chest gives is yours.", 32, CREAM))
    p.add(button("Ok", (360, top + 330), (260, 100), [call(R, "Ok", all_d)], text="OK", color=GREEN))
    menu_dialogs.add(all_d)

    exit_d, p, top = dialog("ExitDialog", "LEAVE THE GAME?", 420)
    p.add(label("Body", (360, top + 170), (540, 70), "Your progress is saved.", 34, CREAM))
    p.add(button("Yes", (220, top + 320), (230, 100), [call(M, "YesButtonClicked")], text="YES", color=RED))
    p.add(button("No", (500, top + 320), (230, 100), [call(M, "NoButtonClicked")], text="NO", color=GREEN))
    menu_dialogs.add(exit_d)

    # ---- the start-up cover: hidden once traffic wave 1 has been filled in ----
    splash = canvas.add(panel("StartCover", (360, 640), (720, 1280), NAVY))
    splash.comment = "covers the start-up autoplay; the run controller hides it as tapToStart"
    splash.comp("Button", onClick=[], shortcut="Space")
    splash.add(label("Line1", (360, 520), (640, 110), "CROSSTOWN", 88, YELLOW, bold=True))
    splash.add(label("Line2", (360, 620), (640, 110), "BUS", 104, WHITE, bold=True))
    splash.add(icon("Bus", (360, 780), (160, 160), "bus", YELLOW))
    splash.add(label("Status", (360, 940), (640, 60), "Getting the streets ready...", 36, CREAM))

    # ---- the scripts, now that everything they name exists ----
    bus.comp("BoxCollider", center=[0, 1.4, 0], size=[2.4, 2.8, 5.6])
    bus.comp("Rigidbody", isKinematic=True)
    bus.comp("CarClass", startMarker=bus, speed=1.0, carMovingSound=moving, carIdleSound=idle, carCrashSound=crash,
             SkidSound=skid, TargetPos=target_pos, ProgressBar=progress)
    bus.comp("TestLookAt", m_Speed=150.0, Targets=look, tire1=tire_left, tire2=tire_right)
    bus.comp("checkPosScript", CurrentScoreText=score)
    bus.comp("ParticleScript", crashParticle=burst, crashFireParticle=fire)

    controller.comp(
        "GamePlayHandler",
        failDialouge=fail_d, LevelCurrent=level_current, LevelNext=level_next, ProgresssBar=progress,
        MyPathMove=[v.ref("PathFollower") for v in wave1.children if v.component("PathFollower")],
        carsPos=bus_start, CARS=bus, BestScoreText=fail_best, CurrentScoreText=current_score,
        PauseDialouge=pause_d, DiamondText=diamond_text, DiamondTextfailDialouge=fail_diamonds,
        TotalCashTextfailDialouge=fail_cash, ReviveDialouge=revive_d, myCars=models, watchFillBar=ring,
        watchFillBarCount=count, notEnoughDiamonds=nodia_d, DiamondAnim=diamond_anim, TextAnim=text_anim,
        YeahSound=yeah, Firstcam=firstcam, Secondcam=secondcam, cam=0, HandAnim=hand,
        Level1Traffic=wave1, Level2Traffic=wave2_count, Level3Traffic=wave3_standby,
        ENV=envs, Level1POS=slots[0], Level2POS=slots[1], Level3POS=slots[2],
        tapToStart=splash, CompleteDialouge=complete_d, Pole=pole)
    controller.comp("LevelCompleteOpener")

    menu.comp(
        "MainMenuScript",
        MainMenuButtons=main, CarSelectionButtons=gar, GamePlayButtons=hud, MainMenuScene=scenery,
        CarSelectionScene=showroom, RateUsDialog=rate_d, ExitDialog=exit_d, SettingDialouge=settings_d,
        BestScoreText=best_text, totalcash=totalcash, diamond=menu_diamonds,
        StoreUrl="https://play.google.com/store/apps/details?id=com.crosstownbus.game",
        SocialUrl="https://www.facebook.com/crosstownbus",
        DeveloperUrl="https://play.google.com/store/apps/developer?id=Crosstown+Games",
        MoreGamesUrl="https://play.google.com/store/search?q=pub:Crosstown+Games",
        GameId="3941207")
    garage.comp(
        "BusSelectionScriptNew", enabled=False,
        cashText=cash_text, BuyButton=buy, SelectButton=select, Locked=locked,
        busPrices=[spec[8] for spec in BUSES], BusPriceText=price, BuyDialog=buy_dialog,
        NotEnoughCashDialog=cash_dialog, CarSelectionMenu=gar, MainSelectionMenu=main,
        CarSelectionScene=showroom, MainSelectionScene=scenery, VideoButton=video_btn, currentBus=0,
        Cars=garage_cars)
    systems.comp("chnagequality", soundoffbtn=sound_off, soundonbtn=sound_on)
    systems.comp("ScreenShotScript", resolutionX=2)
    canvas.comp(
        "RealTimeScript",
        UserCash=totalcash, Music=music, ClickSound=buttonclick, Collected=collected_d, unlockedAllCars=all_d,
        TimeInMintues=1440.0, chestTimer=chest_timer, ChestDialouge=chest_d, collectButton=collect_buttons,
        lockRewrd=locks, collected=marks, cashAnimatr=animators)

    for t in templates:
        t.template = True
    return {
        "comment": "Crosstown Bus, the game scene. Generated by tools/make_scenes.py: edit the generator, not this file.",
        "settings": {"fog": False, "fogColor": "#c9d8e6", "fogDensity": 0.022, "shadowDistance": 60,
                     "ambientColor": "#737d8c", "skyColor": "#8fc6ec"},
        "objects": [r.to_json() for r in roots],
        "templates": [t.to_json() for t in templates],
    }


# ---- the loading scene -----------------------------------------------------------------------
def loading_scene():
    roots = []
    roots.append(Node("Camera", pos=[0, 2, -6]).comp("Camera"))
    canvas = Node("Canvas")
    screen = canvas.add(panel("LoadingScreen", (360, 640), (720, 1280), NAVY, active=False))
    screen.add(label("Line1", (360, 460), (640, 110), "CROSSTOWN", 88, YELLOW, bold=True))
    screen.add(label("Line2", (360, 560), (640, 110), "BUS", 104, WHITE, bold=True))
    screen.add(icon("Bus", (360, 740), (180, 180), "bus", YELLOW))
    slider = screen.add(ui("Slider", (360, 980), (520, 36)))
    slider.comp("Image", color=CLEAR, cornerRadius=18)
    slider.comp("FilledImage", method="horizontal", color=YELLOW, backColor="#ffffff26", fillAmount=0)
    counter = screen.add(label("Counter", (360, 1050), (300, 60), "0%", 44, WHITE, bold=True))
    screen.add(label("Status", (360, 1120), (600, 50), "Loading the streets...", 32, CREAM))
    roots.append(canvas)
    loader = Node("Loader")
    loader.comp("LoadingScreen", loadingScreenobj=screen, slider=slider, counter=counter)
    loader.comp("LoadingStarter", loadingScreen=loader.ref("LoadingScreen"))
    roots.append(loader)
    return {
        "comment": "Crosstown Bus, the loading scene. Generated by tools/make_scenes.py: edit the generator, not this file.",
        "settings": {"fog": False, "skyColor": "#1d2b3a", "ambientColor": "#5a6470"},
        "objects": [r.to_json() for r in roots],
    }


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = dump(doc) + "\n"
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
    print(f"{path.relative_to(ROOT)}: {len(text) // 1024} KiB")


def main():
    write(CONTENT / "scenes.json", {"scenes": ["scenes/loading.json", "scenes/game.json"]})
    write(CONTENT / "scenes" / "loading.json", loading_scene())
    write(CONTENT / "scenes" / "game.json", game_scene())


if __name__ == "__main__":
    main()
