#!/usr/bin/env python3
"""Builds the scenes of Crosstown Bus.

    python3 tools/make_scenes.py   (from anywhere; Python 3 standard library and the DejaVu fonts)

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
    stretch in stretch-local coordinates; the slot markers put a copy on stretch 1, 2 or 3. Which
    kind a slot gets is drawn at random by the run controller, so a template carries only what
    belongs to its kind (street lamps, one with a failing bulb; fences, fields, cows and a tractor
    ploughing round a field; firs, snowmen and a plough clearing a car park). What moves in a
    template turns round a spinning pivot, since traffic paths are world points and a template
    goes to any of three places.
  * Traffic wave 1 (a scene group) runs on the streets of stretch 1, wave 2 (template) on stretch
    2 and wave 3 on stretch 3; each wave also covers the first streets of the next stretch, so the
    streets ahead are busy when the waves switch. Lanes have speeds and spacings of their own; the
    vehicles per lane and their speed rise along each wave and from wave to wave. The start-up
    autoplay drives only the first legs, so the template "Level3Traffic" is copied only if the
    second traffic-start trigger is reached before the first restart; otherwise wave 3 is the
    scene's standby group, which therefore holds the same vehicles, shown (its group hidden) since
    nothing fills it in.
  * Along the fixed road: the environment-spawn triggers two thirds into stretches 1 and 2, the
    traffic-start triggers one leg into stretches 2 and 3, diamonds, scoring edges on the
    crossroads, bollards (the "Pole" group) beside the crossroads, and the start guide that an
    environment-off trigger hides once the bus has left the depot.
  * Every piece that stands more than once and refers to nothing else (a vehicle kind's body and
    parts, a lamp post, a window band, a whole vehicle that two waves share) is written once under
    "definitions" and placed as a copy ("copyOf"); the loader builds the same objects either way.
    The file is written without indentation: the game reads all of it at every start.
  * The UI is laid out in 720 x 1280 with one skin for every screen. The generator checks the
    layout before it writes anything: every button at least 96 x 96, every text fitting its rect as
    the window breaks it into lines (measured with the game's own DejaVu fonts), and nothing a
    screen shows at once overlapping anything else it shows.
"""

import json
import math
import random
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

# ---- colours ---------------------------------------------------------------------------------
NAVY = "#1d2b3a"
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


# ---- text metrics ----------------------------------------------------------------------------
class Font:
    """Advance widths and line height of a TrueType face, read from its 'cmap', 'hmtx', 'hhea' and
    'head' tables: enough to know how the window lays out a label (it wraps at spaces where a line
    would outgrow its rect and centres the block vertically)."""

    def __init__(self, path):
        data = Path(path).read_bytes()
        count = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for k in range(count):
            tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * k:28 + 16 * k])
            tables[tag.decode("latin-1")] = offset
        head, hhea, hmtx, cmap = tables["head"], tables["hhea"], tables["hmtx"], tables["cmap"]
        self.units = struct.unpack(">H", data[head + 18:head + 20])[0]
        ascent, descent, gap = struct.unpack(">hhh", data[hhea + 4:hhea + 10])
        self.line = (ascent - descent + gap) / self.units
        metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * k:hmtx + 4 * k + 2])[0] for k in range(metrics)]
        self.glyphs = {}
        subtables = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
        for k in range(subtables):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * k:cmap + 12 + 8 * k])
            at = cmap + offset
            if platform == 3 and encoding == 1 and struct.unpack(">H", data[at:at + 2])[0] == 4:
                self._read_format4(data, at)
                break

    def _read_format4(self, data, at):
        segments = struct.unpack(">H", data[at + 6:at + 8])[0] // 2
        ends = at + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        for s in range(segments):
            end, start = (struct.unpack(">H", data[p + 2 * s:p + 2 * s + 2])[0] for p in (ends, starts))
            delta = struct.unpack(">h", data[deltas + 2 * s:deltas + 2 * s + 2])[0]
            offset = struct.unpack(">H", data[ranges + 2 * s:ranges + 2 * s + 2])[0]
            for c in range(start, min(end, 0x2FF) + 1):
                if offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    p = ranges + 2 * s + offset + 2 * (c - start)
                    glyph = struct.unpack(">H", data[p:p + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                self.glyphs[c] = glyph

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.glyphs.get(ord(ch), 0)
            total += self.advances[min(g, len(self.advances) - 1)]
        return total * size / self.units

    def lines(self, text, size, box_width):
        """The lines the window breaks `text` into within `box_width`."""
        out = []
        for paragraph in text.split("\n"):
            line = None
            for word in paragraph.split(" "):
                candidate = word if line is None else line + " " + word
                if line is not None and self.width(candidate, size) > box_width + 0.5:
                    out.append(line)
                    line = word
                else:
                    line = candidate
            out.append(line or "")
        return out


FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
FONTS = {}


def typeface(bold):
    """The window's faces, DejaVu Sans and Sans Bold (the game's fonts package, fonts-dejavu-core)."""
    if bold not in FONTS:
        path = FONT_DIR / ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf")
        if not path.exists():
            raise SystemExit(f"make_scenes: {path} is missing; the layout is measured with the game's own font "
                             "(apt-get install fonts-dejavu-core)")
        FONTS[bold] = Font(path)
    return FONTS[bold]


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
        # For the layout check only (not written): the longest text a script may put into this
        # label, whether it starts a screen of its own, and whether it is meant to lie over others.
        self.sample = None
        self.layer = False
        self.overlay = False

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


def dump(value, width=118):
    """JSON with small objects and arrays kept on one line, larger ones one entry a line. No
    indentation and no spaces: the game reads every byte of the file at each start (a third of it
    was indentation), and a reader who wants the nesting can pretty-print it."""
    flat = json.dumps(value, separators=(",", ":"), ensure_ascii=False)
    if len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    if isinstance(value, dict):
        return "{\n" + ",\n".join(json.dumps(k, ensure_ascii=False) + ":" + dump(v, width) for k, v in value.items()) + "\n}"
    return "[\n" + ",\n".join(dump(v, width) for v in value) + "\n]"


# ---- copies ----------------------------------------------------------------------------------
# A piece is shared through "definitions" only when nothing in it refers to other objects, so a
# copy means the same wherever it stands. A vehicle's lane differs from copy to copy: its body
# and parts can be shared on their own, with the lane on the copy's entry.
PLACEMENT = ("name", "position", "rotation", "active")
PER_COPY = {"PathFollower", "EnemyScript"}


def refers(v):
    if isinstance(v, str):
        return v.startswith("/") or v.startswith("template:")
    if isinstance(v, dict):
        return "onClick" in v or any(refers(x) for x in v.values())
    if isinstance(v, list):
        return any(refers(x) for x in v)
    return False


def self_contained(o):
    return (not any(refers(c) for c in o.get("components", [])) and
            all(self_contained(c) for c in o.get("children", [])))


def copy_forms(o):
    """The ways `o` can be written as a copy: (the part copies share, the entry's own components),
    the whole object first, then its body and parts with the per-copy components left on the entry."""
    if "copyOf" in o or not self_contained(o):
        return []
    whole = {k: v for k, v in o.items() if k not in PLACEMENT}
    if "components" not in o and "children" not in o:
        return []
    forms = [(whole, [])]
    comps = o.get("components", [])
    cut = next((i for i, c in enumerate(comps) if c["type"] in PER_COPY), len(comps))
    if 0 < cut < len(comps):
        forms.append(({**whole, "components": comps[:cut]}, comps[cut:]))
    return forms


def share_repeats(doc):
    """Writes every piece that stands more than once (a vehicle kind's body and parts, a lamp post,
    a tree) once under "definitions", and each place it stands as a copy of it. The engine builds
    the same objects from either form; the file, and the work of reading it, shrinks by more than
    half. Repeated until no piece repeats, so the pieces inside definitions are shared too."""
    definitions = {}
    names = {}

    def key_of(shared):
        return json.dumps(shared, separators=(",", ":"))

    def walk(nodes, visit):
        for o in nodes:
            if visit(o):
                walk(o.get("children", []), visit)

    def lists():
        yield doc["objects"]
        yield doc.get("templates", [])
        for d in list(definitions.values()):
            yield d.get("children", [])

    while True:
        counts = {}

        def count(o):
            for shared, _ in copy_forms(o):
                k = key_of(shared)
                counts[k] = counts.get(k, 0) + 1
            return True

        for nodes in lists():
            walk(nodes, count)
        ids = {}
        changed = False

        def replace(nodes):
            nonlocal changed
            for i, o in enumerate(nodes):
                form = next(((shared, own, key_of(shared)) for shared, own in copy_forms(o)
                             if counts[key_of(shared)] > 1 and len(key_of(shared)) > 60), None)
                if form:
                    shared, own, k = form
                    if k not in ids:
                        base = o["name"]
                        names[base] = names.get(base, 0) + 1
                        ids[k] = f"{base}.{names[base]}"
                        definitions[ids[k]] = {"name": o["name"], **shared}
                    d = definitions[ids[k]]
                    entry = {"copyOf": ids[k]}
                    if o["name"] != d["name"]:
                        entry["name"] = o["name"]
                    for key in PLACEMENT[1:]:
                        if key in o:
                            entry[key] = o[key]
                    if own:
                        entry["components"] = own
                    nodes[i] = entry
                    changed = True
                elif "children" in o:
                    replace(o["children"])

        for nodes in lists():
            replace(nodes)
        if not changed:
            break
    doc["definitions"] = definitions
    return doc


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


def look_angles(eye, target):
    """[pitch, heading, 0] in degrees for an object at `eye` to face `target` (pitch down > 0)."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    return [num(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 3), num(heading_of(dx, dz), 3), 0]


# ---- UI helpers ------------------------------------------------------------------------------
# One skin for every screen: dark navy panels with rounded corners, a yellow title, cream body
# text, and pill buttons coloured by what they do (green goes on, blue is a second choice, grey
# steps back, red leaves or closes). Every button is at least TOUCH reference pixels both ways.
TOUCH = 96
PANEL = "#1d2b3af5"
CARD = "#2e4057"
GLASS_BTN = "#1d2b3ad9"   # round icon buttons over the 3D view
CHIP = "#0b1118a6"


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


def label(name, center, size, text, font=40, color=WHITE, align="center", bold=False, active=True, sample=None):
    n = ui(name, center, size, active)
    fields = {"text": text, "fontSize": font, "color": color, "align": align}
    if bold:
        fields["bold"] = True
    n.comp("TextLabel", **fields)
    n.sample = sample
    return n


def icon(name, center, size, icon_name, color=WHITE, active=True):
    return panel(name, center, size, CLEAR, icon=icon_name, icon_color=color, active=active)


def button(name, center, size, calls, text=None, icon_name=None, color=GREEN, font=40, text_color=WHITE,
           radius=None, shortcut=None, active=True, sample=None):
    """A rounded button: a text, an icon, or an icon at the left of a text."""
    n = panel(name, center, size, color, radius=min(size) * 0.3 if radius is None else radius, active=active)
    fields = {"onClick": calls}
    if shortcut:
        fields["shortcut"] = shortcut
    n.comp("Button", **fields)
    cx, cy = center
    w, h = size
    if text and icon_name:
        # icon and text side by side, the pair centred on the button
        side = min(h * 0.6, 64)
        gap = 14
        face = typeface(True)
        text_w = face.width(sample or text, font)
        left = max(cx - (side + gap + text_w) / 2, cx - w / 2 + 16)
        n.add(icon("Icon", (left + side / 2, cy), (side, side), icon_name))
        label_left, label_right = left + side + gap - 2, cx + w / 2 - 12
        n.add(label("Label", ((label_left + label_right) / 2, cy), (label_right - label_left, h), text, font, text_color,
                    "left", bold=True, sample=sample))
    elif icon_name:
        img = n.component("Image")
        img["icon"] = icon_name
        img["iconColor"] = text_color
    elif text:
        n.comp("TextLabel", text=text, fontSize=font, color=text_color, align="center", bold=True)
        n.sample = sample
    return n


def round_button(name, center, calls, icon_name, color=GLASS_BTN, size=TOUCH, active=True):
    """A square icon button with round corners, for the 3D screens' corners."""
    return button(name, center, (size, size), calls, icon_name=icon_name, color=color, radius=size * 0.28,
                  active=active)


def blocker(shortcut="Space"):
    """A full-screen dim backdrop that swallows taps (and the Space key) meant for what lies under
    a dialog, such as the run's tap control."""
    n = panel("Blocker", (360, 640), (720, 1280), DIM)
    n.comp("Button", onClick=[], shortcut=shortcut)
    return n


def fitted_font(text, width, largest, smallest=30, bold=True):
    """The largest font size up to `largest` at which `text` stays on one line of `width`."""
    face = typeface(bold)
    size = largest
    while size > smallest and face.width(text, size) > width:
        size -= 2
    return size


def dialog(name, title, height, top=None, title_color=YELLOW, active=False, width=620):
    """A modal dialog: backdrop, panel, title with a rule under it. Contents go into the returned
    panel; the third value is the panel's top edge."""
    root = Node(name, active=active)
    root.layer = True
    root.add(blocker())
    cy = 640 if top is None else top + height / 2
    top_edge = cy - height / 2
    p = root.add(panel("Panel", (360, cy), (width, height), PANEL, radius=36))
    p.add(panel("Header", (360, top_edge + 66), (width - 48, 96), "#ffffff0d", radius=24))
    p.add(label("Title", (360, top_edge + 66), (width - 96, 80), title, fitted_font(title, width - 96, 52), title_color,
                bold=True))
    return root, p, top_edge


def body(name, center, text, width=540, font_size=34, lines=2):
    """Body text of a dialog: cream, up to `lines` lines."""
    return label(name, center, (width, math.ceil(font_size * 1.17 * lines) + 6), text, font_size, CREAM)


def counter_chip(name, center, icon_name, icon_color, label_name, text, width=210, sample=" 999999"):
    """A rounded chip with an icon and a number label (cash, diamonds)."""
    cx, cy = center
    chip = panel(name, center, (width, 64), CHIP, radius=32)
    chip.add(icon("Icon", (cx - width / 2 + 34, cy), (52, 52), icon_name, icon_color))
    left = cx - width / 2 + 62
    value = chip.add(label(label_name, (left + (width - 62 - 16) / 2, cy), (width - 62 - 16, 60), text, 34, WHITE,
                           "left", bold=True, sample=sample))
    return chip, value


# ---- layout check ----------------------------------------------------------------------------
def rgba(color):
    c = color.lstrip("#")
    return [int(c[k:k + 2], 16) / 255 for k in range(0, len(c), 2)] + ([1.0] if len(c) == 6 else [])


def rect_of(n):
    r = n.component("UIRect")
    (cx, cy), (w, h) = r["center"], r["size"]
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def overlaps(a, b, slack=1.0):
    return a[0] < b[2] - slack and b[0] < a[2] - slack and a[1] < b[3] - slack and b[1] < a[3] - slack


def text_box(n, problems):
    """Where a label's text lands (its longest sample for a label a script fills in)."""
    lab = n.component("TextLabel")
    text = n.sample if n.sample is not None else lab["text"]
    x0, y0, x1, y1 = rect_of(n)
    face = typeface(bool(lab.get("bold")))
    if not text:
        return None
    size = lab["fontSize"]
    lines = face.lines(text, size, x1 - x0)
    widths = [face.width(line, size) for line in lines]
    height = len(lines) * face.line * size
    if max(widths) > x1 - x0 + 1 or height > y1 - y0 + 2:
        problems.append(f"{n.path()}: \"{text}\" at {size} px needs {max(widths):.0f} x {height:.0f}, "
                        f"its rect is {x1 - x0:.0f} x {y1 - y0:.0f}")
    w = max(widths)
    left = {"left": x0, "right": x1 - w}.get(lab.get("align", "center"), (x0 + x1 - w) / 2)
    top = (y0 + y1 - height) / 2
    # the glyphs' ink: cap height to descender, a little inside the line box
    return (left, top + size * 0.12, left + w, top + height - size * 0.1)


def layout_elements(layer, problems):
    """The buttons, texts and icons a screen shows at once (a dialog or hidden state inside it is
    a screen of its own), each with its box."""
    shown, hidden = [], []

    def visit(n, visible, top):
        if n.layer and not top:
            return
        if n.component("UIRect"):
            x0, y0, x1, y1 = rect_of(n)
            if x0 < -0.5 or y0 < -0.5 or x1 > 720.5 or y1 > 1280.5:
                problems.append(f"{n.path()}: reaches outside the 720 x 1280 screen")
            full = (x1 - x0) >= 719 and (y1 - y0) >= 1279
            btn = n.component("Button")
            if btn and not full and min(x1 - x0, y1 - y0) < TOUCH:
                problems.append(f"{n.path()}: a button of {x1 - x0:.0f} x {y1 - y0:.0f}, under {TOUCH} x {TOUCH}")
            out = shown if visible else hidden
            if btn and not full:
                out.append((n, (x0, y0, x1, y1), "button"))
            if n.component("TextLabel"):
                box = text_box(n, problems)
                if box:
                    out.append((n, box, "text"))
            img = n.component("Image")
            if img and img.get("icon") and not btn:
                side = min(x1 - x0, y1 - y0) * (0.62 if rgba(img["color"])[3] > 0.05 else 0.92)
                cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
                out.append((n, (cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2), "icon"))
        for c in n.children:
            visit(c, visible and c.active and not c.overlay, False)

    visit(layer, True, True)
    return shown, hidden


def related(a, b):
    def chain(n):
        while n:
            yield n
            n = n.parent
    return a in chain(b) or b in chain(a)


def check_layout(layers):
    """Every screen: buttons big enough to touch, texts that fit their rects, and nothing it shows
    at once overlapping anything else it shows (a button, a text, an icon)."""
    problems = []
    for layer in layers:
        shown, hidden = [], []
        for part in (layer if isinstance(layer, list) else [layer]):
            s, h = layout_elements(part, problems)
            shown += s
            hidden += h
        # a state that comes up later (a collect button, a hint) is checked against what it joins,
        # unless it is an overlay meant to cover what is under it
        pairs = [(a, b) for i, a in enumerate(shown) for b in shown[i + 1:]]
        pairs += [(h, s) for h in hidden for s in shown if not any(p.overlay for p in parents(h[0]))]
        for (na, ba, ka), (nb, bb, kb) in pairs:
            if related(na, nb) or not overlaps(ba, bb):
                continue
            problems.append(f"{na.path()} ({ka}) overlaps {nb.path()} ({kb})")
    if problems:
        raise SystemExit("layout problems:\n  " + "\n  ".join(problems))


def parents(n):
    while n:
        yield n
        n = n.parent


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
    range(1, 51),     # wave 1: stretch 1 (the depot leg has no street) + the first streets of stretch 2
    range(42, 84),    # wave 2: stretch 2 beyond the switch + the first streets of stretch 3
    range(82, 120),   # wave 3: stretch 3 beyond the switch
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
def shade(color, factor):
    """`color` darkened (factor < 1) or lightened towards white (factor > 1)."""
    r, g, b = (int(color[k:k + 2], 16) for k in (1, 3, 5))
    if factor <= 1:
        r, g, b = (v * factor for v in (r, g, b))
    else:
        r, g, b = (v + (255 - v) * (factor - 1) for v in (r, g, b))
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


class BusSpec:
    """One bus of the garage: its name and line in the garage, its look, its glide rate
    (CarSpeedScript, 1/s) and its price."""

    def __init__(self, name, title, kind, body, accent, length, height, rate, price, extras=()):
        self.name, self.title, self.kind = name, title, kind
        self.body, self.accent = body, accent
        self.length, self.height = length, height
        self.rate, self.price = rate, price
        self.extras = set(extras)


BUSES = [
    BusSpec("City", "CITY HOPPER", "the depot's own city bus", "#f6c343", "#2b2d42", 5.4, 2.3, 2.6, 0),
    BusSpec("Metro", "METRO LINE", "long, with three doors", "#d62828", "#ffffff", 6.0, 2.3, 2.7, 500, ["ac", "doors3"]),
    BusSpec("GreenLine", "GREEN LINE", "hybrid, battery on the roof", "#2a9d8f", "#e9c46a", 5.6, 2.4, 2.8, 1000, ["battery"]),
    BusSpec("School", "SCHOOL BUS", "bonnet and stop arm", "#ffb703", "#1b1b1b", 4.9, 2.4, 2.9, 1500, ["bonnet", "school"]),
    BusSpec("Minibus", "MINI", "short and nimble", "#f1faee", "#457b9d", 4.2, 2.2, 3.0, 2000, ["tall_windows"]),
    BusSpec("Trolley", "TROLLEY", "poles up to the wires", "#3a86ff", "#ffffff", 5.8, 2.3, 3.1, 3000, ["trolley"]),
    BusSpec("DoubleDecker", "DOUBLE DECKER", "two floors of windows", "#c1121f", "#f6e7c1", 5.6, 3.5, 3.2, 4000, ["double"]),
    BusSpec("Coach", "COACH", "luggage bays and air-con", "#7b2cbf", "#ffd166", 6.2, 2.8, 3.3, 5000, ["coach", "ac"]),
    BusSpec("Shuttle", "AIRPORT SHUTTLE", "suitcases on the roof", "#dee2e6", "#ff7b00", 5.0, 2.5, 3.4, 6000, ["rack"]),
    BusSpec("NightOwl", "NIGHT OWL", "neon for the late runs", "#1d3557", "#48cae4", 5.6, 2.3, 3.5, 7500, ["neon"]),
    BusSpec("Vintage", "VINTAGE", "chrome and a round roof", "#bc6c25", "#fefae0", 5.0, 2.4, 3.6, 9000, ["bonnet", "chrome", "dome"]),
    BusSpec("Party", "PARTY BUS", "lights on the roof", "#ff006e", "#ffbe0b", 5.6, 2.5, 3.7, 11000, ["lights"]),
    BusSpec("Express", "EXPRESS", "spoiler, no stops", "#ffd60a", "#000814", 6.0, 2.5, 3.85, 13000, ["spoiler", "ac"]),
    BusSpec("Future", "HOVER 3000", "floats on a glow", "#d9e2ec", "#00e5ff", 5.8, 2.2, 4.0, 15000, ["future"]),
]

GLASS = "#24384a"
TYRE = "#222326"
RIM = "#b8bec7"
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


# ---- traffic ---------------------------------------------------------------------------------
VEHICLE_COLORS = ["#e63946", "#457b9d", "#2a9d8f", "#f4a261", "#8d99ae", "#6a4c93", "#f8f9fa", "#3d405b",
                  "#90be6d", "#264653", "#ff8fab", "#4cc9f0"]
TRAFFIC_BUS_COLORS = ["#2a9d8f", "#3a86ff", "#e76f51", "#6a994e"]
# shares of each kind on a street: more lorries and buses the further the road goes
KINDS = {0: [(0.46, "car"), (0.14, "taxi"), (0.16, "van"), (0.1, "pickup"), (0.08, "truck"), (0.06, "bus")],
         1: [(0.38, "car"), (0.1, "taxi"), (0.16, "van"), (0.12, "pickup"), (0.14, "truck"), (0.1, "bus")],
         2: [(0.34, "car"), (0.08, "taxi"), (0.16, "van"), (0.1, "pickup"), (0.18, "truck"), (0.14, "bus")]}
MIN_ROOM = 7.0   # least clear road between two vehicles of a lane, in units


class VehicleKind:
    """What a traffic vehicle looks like: its body (root) size and height, its collider in world
    units relative to the body's centre, and the parts on it."""

    def __init__(self, color, y, body, collider_center, collider_size, parts):
        self.color, self.y, self.body = color, y, body
        self.collider_center, self.collider_size = collider_center, collider_size
        self.parts = parts

    @property
    def reach(self):
        """How far the collider reaches ahead of and behind the body's centre."""
        return self.collider_size[2] / 2 + abs(self.collider_center[2])


def wheels(half_width, y, zs, radius, width=0.26):
    out = []
    for k, z in enumerate(zs):
        for side, x in (("Left", -half_width), ("Right", half_width)):
            out.append(mesh(f"Wheel{k + 1}{side}", "cylinder", TYRE, (x, y, z), (radius * 2, width, radius * 2),
                            rot=(0, 0, 90), shadows=False))
    return out


def lights(half_width, y, front, back):
    return [
        mesh("HeadlightLeft", "box", "#fff6d5", (-half_width + 0.3, y, front), (0.34, 0.16, 0.04), emissive=True,
             shadows=False),
        mesh("HeadlightRight", "box", "#fff6d5", (half_width - 0.3, y, front), (0.34, 0.16, 0.04), emissive=True,
             shadows=False),
        mesh("TaillightLeft", "box", "#ff3b30", (-half_width + 0.25, y, back), (0.3, 0.16, 0.04), emissive=True,
             shadows=False),
        mesh("TaillightRight", "box", "#ff3b30", (half_width - 0.25, y, back), (0.3, 0.16, 0.04), emissive=True,
             shadows=False),
    ]


def vehicle_kind(kind, color, rng):
    if kind in ("car", "taxi"):
        color = "#f4c430" if kind == "taxi" else color
        parts = [
            mesh("Cabin", "box", shade(color, 0.92), (0, 0.6, -0.25), (1.7, 0.52, 2.1), shadows=False),
            mesh("Glass", "box", GLASS, (0, 0.6, -0.25), (1.74, 0.36, 1.9), shadows=False),
            mesh("Windshield", "box", GLASS, (0, 0.58, 0.82), (1.5, 0.4, 0.06), rot=(-30, 0, 0), shadows=False),
        ]
        parts += wheels(0.86, -0.34, (1.25, -1.25), 0.34) + lights(0.95, 0.02, 2.01, -2.01)
        if kind == "taxi":
            parts.append(mesh("TaxiSign", "box", "#fff3b0", (0, 0.96, -0.25), (0.6, 0.2, 0.3), emissive=True,
                              shadows=False))
            parts.append(mesh("Checker", "box", "#212529", (0, 0.0, 0), (1.92, 0.12, 3.0), shadows=False))
        return VehicleKind(color, 0.72, (1.9, 0.72, 4.0), (0, 0.25, 0), (1.9, 1.4, 4.0), parts)
    if kind == "van":
        parts = [
            mesh("Windshield", "box", GLASS, (0, 0.35, 2.31), (1.8, 0.55, 0.04), shadows=False),
            mesh("SideWindowLeft", "box", GLASS, (-1.01, 0.38, 1.5), (0.04, 0.5, 1.2), shadows=False),
            mesh("SideWindowRight", "box", GLASS, (1.01, 0.38, 1.5), (0.04, 0.5, 1.2), shadows=False),
            mesh("Stripe", "box", shade(color, 0.7), (0, -0.2, 0), (2.04, 0.18, 4.0), shadows=False),
        ]
        parts += wheels(0.92, -0.72, (1.5, -1.5), 0.36) + lights(1.0, -0.35, 2.31, -2.31)
        return VehicleKind(color, 1.12, (2.0, 1.5, 4.6), (0, 0, 0), (2.0, 1.5, 4.6), parts)
    if kind == "pickup":
        parts = [
            mesh("Cab", "box", color, (0, 0.55, 0.5), (1.9, 0.8, 1.8)),
            mesh("CabGlass", "box", GLASS, (0, 0.62, 0.5), (1.94, 0.46, 1.5), shadows=False),
            mesh("BedLeft", "box", shade(color, 0.85), (-0.9, 0.35, -1.35), (0.1, 0.4, 2.0), shadows=False),
            mesh("BedRight", "box", shade(color, 0.85), (0.9, 0.35, -1.35), (0.1, 0.4, 2.0), shadows=False),
            mesh("Tailgate", "box", shade(color, 0.85), (0, 0.35, -2.3), (1.9, 0.4, 0.1), shadows=False),
            mesh("Load", "box", ["#a47148", "#6c757d", "#e9c46a"][rng.randrange(3)], (0, 0.4, -1.3), (1.3, 0.5, 1.2),
                 shadows=False),
        ]
        parts += wheels(0.9, -0.38, (1.45, -1.4), 0.4) + lights(0.95, 0.0, 2.36, -2.36)
        return VehicleKind(color, 0.8, (1.95, 0.7, 4.7), (0, 0.3, 0), (1.95, 1.6, 4.7), parts)
    if kind == "bus":
        color = TRAFFIC_BUS_COLORS[rng.randrange(len(TRAFFIC_BUS_COLORS))]
        parts = [
            mesh("WindowsLeft", "box", GLASS, (-1.21, 0.35, -0.2), (0.04, 0.7, 6.6), shadows=False),
            mesh("WindowsRight", "box", GLASS, (1.21, 0.35, -0.2), (0.04, 0.7, 6.6), shadows=False),
            mesh("Windshield", "box", GLASS, (0, 0.3, 3.81), (2.1, 1.0, 0.04), shadows=False),
            mesh("Roof", "box", shade(color, 0.82), (0, 1.3, 0), (2.2, 0.12, 7.2), shadows=False),
            mesh("Stripe", "box", "#f8f9fa", (0, -0.45, 0), (2.44, 0.16, 7.6), shadows=False),
            mesh("Sign", "box", "#ffb545", (0, 0.98, 3.82), (1.4, 0.22, 0.04), emissive=True, shadows=False),
        ]
        parts += wheels(1.1, -1.0, (2.6, -2.4), 0.44, 0.3) + lights(1.2, -0.75, 3.81, -3.81)
        return VehicleKind(color, 1.7, (2.4, 2.5, 7.6), (0, 0, 0), (2.4, 2.5, 7.6), parts)
    # truck: the root is the cargo box, the cab sits ahead of it
    cargo = ["#e9ecef", "#ffd166", "#8ecae6", "#f8f9fa"][rng.randrange(4)]
    parts = [
        mesh("Cab", "box", color, (0, -0.3, 3.2), (2.3, 1.7, 1.7)),
        mesh("CabWindow", "box", GLASS, (0, 0.1, 4.06), (2.0, 0.6, 0.04), shadows=False),
        mesh("CabSide", "box", GLASS, (0, 0.1, 3.4), (2.34, 0.5, 0.8), shadows=False),
        mesh("Band", "box", color, (0, -0.6, 0), (2.44, 0.3, 4.64), shadows=False),
        mesh("Bumper", "box", "#2b2d33", (0, -1.05, 4.1), (2.3, 0.2, 0.1), shadows=False),
    ]
    parts += wheels(1.05, -1.15, (3.1, -0.6, -1.6), 0.4, 0.3)
    parts += lights(1.1, -0.85, 4.06, -2.31)
    return VehicleKind(cargo, 1.6, (2.4, 2.3, 4.6), (0, -0.1, 0.9), (2.4, 2.5, 6.4), parts)


# Per wave, from its first street to the last of its own stretch: vehicles per lane and lane speed
# (units/s). Each wave starts where the one before it left off, so the road only gets harder.
WAVE_DENSITY = [(2.3, 3.2), (2.8, 3.4), (3.2, 4.0)]
WAVE_SPEED = [(4.6, 5.8), (5.6, 6.8), (6.4, 7.8)]


def street_difficulty(g, wave):
    """0 at the wave's first street, 1 at the last street of its own stretch."""
    first = WAVE_STREETS[wave][0]
    last = STRETCH_LEGS * (wave + 1) - 1
    return min(1.0, max(0.0, (g - first) / (last - first)))


def choose(rng, table):
    """One entry of a table of (share, what) pairs, drawn by their shares."""
    roll, acc = rng.random() * sum(share for share, _ in table), 0.0
    for share, what in table:
        acc += share
        if roll <= acc:
            return what
    return table[-1][1]


def street_traffic(g, wave):
    """The vehicles of the street across leg g, as wave `wave` runs it: per lane (one each way) a
    speed of its own and vehicles at uneven spacing, never closer than MIN_ROOM of clear road so a
    bus that waits can always cross between them."""
    rng = random.Random(1000 * (wave + 1) + g)
    d = street_difficulty(g, wave)
    cx, cz = street_center(g)
    span = STREET_HALF * 2
    (n0, n1), (v0, v1) = WAVE_DENSITY[wave], WAVE_SPEED[wave]
    out = []
    for lane, (direction, dz) in enumerate(((1, -LANE), (-1, LANE))):
        speed = round((v0 + (v1 - v0) * d) * rng.uniform(0.85, 1.15), 2)
        count = max(1, min(5, round(n0 + (n1 - n0) * d + rng.uniform(-0.7, 0.7))))
        kinds = []
        for k in range(count):
            kind = choose(rng, KINDS[wave])
            kinds.append(vehicle_kind(kind, VEHICLE_COLORS[rng.randrange(len(VEHICLE_COLORS))], rng))
        # share out the free road: each gap gets MIN_ROOM plus a random part of what is left
        free = span - sum(2 * v.reach for v in kinds) - MIN_ROOM * count
        while free < 0:
            kinds.pop()
            count -= 1
            free = span - sum(2 * v.reach for v in kinds) - MIN_ROOM * count
        weights = [rng.uniform(0.3, 1.0) for _ in range(count)]
        at = rng.uniform(0, span)
        for k, v in enumerate(kinds):
            out.append((f"{'E' if direction > 0 else 'W'}{k}", v, direction, cx, cz + dz, speed, at % span))
            gap = MIN_ROOM + free * weights[k] / sum(weights)
            nxt = kinds[(k + 1) % count]
            at += v.reach + gap + nxt.reach
    return out


def vehicle(name, kind, direction, cx, z, speed, offset, active):
    a = [cx - direction * STREET_HALF, kind.y, z]
    b = [cx + direction * STREET_HALF, kind.y, z]
    start = [a[0] + direction * offset, kind.y, z]
    v = composite(name, "box", kind.color, start, kind.body, kind.parts, rot=(0, 90 * direction, 0), active=active)
    # the collider is measured in the body's own (scaled) units
    v.comp("BoxCollider", isTrigger=True, center=[num(c / s, 5) for c, s in zip(kind.collider_center, kind.body)],
           size=[num(c / s, 5) for c, s in zip(kind.collider_size, kind.body)])
    v.comp("PathFollower", points=[a, b], speed=speed, startOffset=num(offset, 3), loopMode="restart")
    v.comp("EnemyScript")
    return v


def traffic_group(name, wave, vehicles_active, group_active=True, comment=None):
    """A traffic wave: one child per vehicle, then an end marker. The filling-in switches on the
    children up to the one before the last, so the marker is what it never reaches."""
    group = Node(name, active=group_active, comment=comment)
    for g in WAVE_STREETS[wave]:
        for tail, kind, direction, cx, z, speed, offset in street_traffic(g, wave):
            group.add(vehicle(f"S{g:03d}{tail}", kind, direction, cx, z, speed, offset, vehicles_active))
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
    """The blocks of one stretch (stretch-local): for each gap between two streets, its centre z,
    its depth and the least and greatest x of the route beside it."""
    blocks = []
    half = STREET_WIDTH / 2 + 0.5
    for i in range(STRETCH_LEGS):
        z0 = LEG * i + LEG * STREET_AT + half
        z1 = LEG * (i + 1) + LEG * STREET_AT - half
        blocks.append(((z0 + z1) / 2, z1 - z0, route_x_range(z0, z1)))
    return blocks


NEAR, FAR = (4.5, 13.5), (15.0, 27.0)   # plots beside the route, in units from its edge
FLICKER_BLOCK = 2                          # the city's lamp with the failing bulb


class Plot:
    """One plot beside the route: its centre, its size across (x) and along (z) the road, and the
    side of the route it lies on (-1 west, +1 east)."""

    def __init__(self, name, x, z, width, depth, side):
        self.name, self.x, self.z, self.width, self.depth, self.side = name, x, z, width, depth, side


def environment(kind):
    """A template dressing one stretch: ground, and scenery in the blocks beside the route."""
    rng = random.Random({"city": 11, "farm": 22, "snow": 33}[kind])
    ground = {"city": "#8a929b", "farm": "#7fb153", "snow": "#edf2f6"}[kind]
    env = Node(kind, comment=f"the {kind} dressing of one stretch, in stretch-local coordinates")
    env.add(mesh("Ground", "plane", ground, (3, -0.01, LEG * STRETCH_LEGS / 2), (74, 1, LEG * STRETCH_LEGS), shadows=False))
    scenery = env.add(Node("Scenery"))
    dress = {"city": dress_city, "farm": dress_farm, "snow": dress_snow}[kind]
    for i, (z, depth, (xmin, xmax)) in enumerate(stretch_blocks()):
        block = scenery.add(Node(f"Block{i:02d}"))
        for side in (-1, 1):
            edge = xmin if side < 0 else xmax
            sname = "L" if side < 0 else "R"
            plots = [Plot(f"{sname}{s}", edge + side * (near + far) / 2, z, far - near, depth, side)
                     for s, (near, far) in enumerate((NEAR, FAR))]
            dress(block, rng, i, side, edge, z, depth, plots)
    return env


# -- city --
CITY_COLORS = ["#e07a5f", "#f2cc8f", "#81b29a", "#3d405b", "#a8dadc", "#457b9d", "#e9c46a", "#f4a261", "#b5838d",
               "#6d6875", "#cdb4db", "#90a4ae"]
WINDOW = "#2f4858"


def dress_city(block, rng, i, side, edge, z, depth, plots):
    sname = plots[0].name[0]
    # a raised pavement from the bus lane's kerb to the end of the block
    block.add(mesh("Pavement" + sname, "box", "#b1b6bd", (edge + side * 15.5, 0.06, z), (27.2, 0.12, depth),
                   shadows=False))
    near, far = plots
    block.add(choose(rng, [(0.55, shop), (0.25, lambda p, r: apartment(p, r, r.uniform(6.0, 10.0))),
                           (0.2, pocket_park)])(near, rng))
    block.add(choose(rng, [(0.75, tower), (0.25, lambda p, r: apartment(p, r, r.uniform(8.0, 12.0)))])(far, rng))
    # street lamps on alternate sides, at the corner of the street before the block
    if (i % 2 == 0) == (side < 0):
        block.add(street_lamp("Lamp" + sname, edge + side * 2.3, z - depth / 2 + 0.9, side, lit=i % 2 == 0,
                              flicker=i == FLICKER_BLOCK))


def street_lamp(name, x, z, side, lit, flicker):
    """A lamp post whose arm reaches over the kerb; a lit one carries a point light (the window draws
    the nearest few), the failing one flickers."""
    post = composite(name, "cylinder", "#3a4450", (x, 2.1, z), (0.16, 4.2, 0.16), [
        mesh("Arm", "box", "#3a4450", (-side * 0.55, 2.0, 0), (1.1, 0.1, 0.12), shadows=False),
        mesh("Head", "box", "#fff1c9", (-side * 1.05, 1.9, 0), (0.5, 0.14, 0.3), emissive=True, shadows=False),
        mesh("Base", "cylinder", "#2b323b", (0, -1.9, 0), (0.32, 0.4, 0.32), shadows=False),
    ])
    if lit or flicker:
        bulb = Node("Bulb", pos=[x - side * 1.05, 3.6, z])
        bulb.comp("Light", kind="point", color=[0.5, 0.42, 0.26], intensity=4.5, range=6)
        if flicker:
            bulb.comp("LightControl")
        holder = Node(name + "Light")
        holder.add(post, bulb)
        return holder
    return post


def window_bands(w, h, d, floors, color=WINDOW, start=1.2):
    """Glass bands around a building, one per floor, in the building's own units."""
    out = []
    step = (h - start) / floors
    for f in range(floors):
        y = -h / 2 + start + f * step + step * 0.3
        out.append(mesh(f"Floor{f + 1}", "box", color, (0, y, 0), (w + 0.06, step * 0.45, d + 0.06), shadows=False))
    return out


def shop(plot, rng):
    w, d = plot.width - rng.uniform(0.8, 1.8), plot.depth - rng.uniform(0.8, 1.6)
    h = rng.uniform(3.6, 5.0)
    col = CITY_COLORS[rng.randrange(len(CITY_COLORS))]
    awning = ["#e63946", "#2a9d8f", "#f4a261", "#457b9d", "#ffb703"][rng.randrange(5)]
    face = -plot.side * (w / 2 + 0.02)   # the shop front faces the bus lane
    parts = [
        mesh("Roof", "box", shade(col, 0.7), (0, h / 2 + 0.1, 0), (w + 0.2, 0.2, d + 0.2), shadows=False),
        mesh("Window", "box", "#8ecae6", (face, -h / 2 + 1.3, 0), (0.05, 1.6, d * 0.7), shadows=False),
        mesh("Awning", "box", awning, (face - plot.side * 0.5, -h / 2 + 2.4, 0), (1.0, 0.12, d * 0.8), shadows=False),
        mesh("Sign", "box", "#fff3b0", (face, -h / 2 + 3.0, 0), (0.06, 0.5, d * 0.5), emissive=True, shadows=False),
        mesh("AirCon", "box", "#aab3bd", (plot.side * w * 0.2, h / 2 + 0.45, d * 0.2), (1.0, 0.5, 1.0), shadows=False),
    ]
    return composite("Shop" + plot.name, "box", col, (plot.x, h / 2 + 0.12, plot.z), (w, h, d), parts)


def apartment(plot, rng, h):
    w, d = plot.width - rng.uniform(0.6, 1.6), plot.depth - rng.uniform(0.6, 1.4)
    col = CITY_COLORS[rng.randrange(len(CITY_COLORS))]
    parts = [mesh("Roof", "box", shade(col, 0.65), (0, h / 2 + 0.12, 0), (w + 0.3, 0.24, d + 0.3), shadows=False)]
    parts += window_bands(w, h, d, max(2, int(h // 2.6)))
    if rng.random() < 0.6:
        parts.append(mesh("Tank", "cylinder", "#8d6e63", (w * 0.2, h / 2 + 0.9, -d * 0.15), (1.2, 1.4, 1.2),
                          shadows=False))
    return composite("Flats" + plot.name, "box", col, (plot.x, h / 2 + 0.12, plot.z), (w, h, d), parts)


def tower(plot, rng):
    h = rng.uniform(11.0, 22.0)
    w, d = plot.width - rng.uniform(1.0, 3.0), plot.depth - rng.uniform(0.8, 1.6)
    col = ["#6c7a89", "#4f5d75", "#8d99ae", "#5e6472", "#7d8597", "#9aa5b1"][rng.randrange(6)]
    glass = ["#35607a", "#2f4858", "#3d5a80", "#4a6d7c"][rng.randrange(4)]
    parts = [mesh("Crown", "box", shade(col, 0.75), (0, h / 2 + 0.3, 0), (w * 0.7, 0.6, d * 0.7), shadows=False)]
    parts += window_bands(w, h, d, int(h // 2.8), glass)
    if rng.random() < 0.5:
        parts.append(mesh("Mast", "cylinder", "#c9ced6", (w * 0.15, h / 2 + 1.8, 0), (0.14, 3.0, 0.14), shadows=False))
        parts.append(mesh("Beacon", "sphere", "#ff3b30", (w * 0.15, h / 2 + 3.35, 0), (0.3, 0.3, 0.3), emissive=True,
                          shadows=False))
    return composite("Tower" + plot.name, "box", col, (plot.x, h / 2 + 0.12, plot.z), (w, h, d), parts)


def tree(name, x, z, rng, crown_color="#3f8f3a", scale=1.0):
    crown = rng.uniform(1.8, 2.6) * scale
    trunk = 1.6 * scale
    return composite(name, "cylinder", "#7a5230", (x, trunk / 2, z), (0.32 * scale, trunk, 0.32 * scale), [
        mesh("Crown", "sphere", crown_color, (0, trunk / 2 + crown * 0.4, 0), (crown, crown * 0.9, crown)),
        mesh("Top", "sphere", shade(crown_color, 1.12), (0, trunk / 2 + crown * 0.8, 0), (crown * 0.6, crown * 0.55,
                                                                                              crown * 0.6)),
    ])


def pocket_park(plot, rng):
    park = composite("Park" + plot.name, "box", "#6fa35a", (plot.x, 0.15, plot.z), (plot.width - 1, 0.1,
                                                                                    plot.depth - 1), [
        mesh("Path", "box", "#d8cfc0", (0, 0.06, 0), (plot.width - 1, 0.02, 1.0), shadows=False),
        mesh("Bench", "box", "#7b5e3b", (0, 0.35, 1.0), (1.6, 0.12, 0.5)),
        mesh("Fountain", "cylinder", "#b0bec5", (plot.width * 0.2, 0.25, -1.8), (2.0, 0.4, 2.0)),
        mesh("Water", "cylinder", "#4fc3f7", (plot.width * 0.2, 0.47, -1.8), (1.6, 0.04, 1.6), shadows=False),
    ])
    holder = park.children[0]
    for k in range(2):
        t = tree(f"Tree{k + 1}", (k - 0.5) * plot.width * 0.55, 2.6 * (1 if k else -1), rng)
        t.pos = [t.pos[0], t.pos[1] - 0.15, t.pos[2]]
        holder.add(t)
    return park


# -- farm --
def dress_farm(block, rng, i, side, edge, z, depth, plots):
    sname = plots[0].name[0]
    block.add(fence("Fence" + sname, edge + side * 2.6, z, depth))
    near, far = plots
    block.add(choose(rng, [(0.25, crop_field), (0.25, pasture), (0.15, orchard), (0.15, hay_yard),
                           (0.2, ploughing)])(near, rng))
    block.add(choose(rng, [(0.35, barn), (0.25, ploughing), (0.25, crop_field), (0.15, orchard)])(far, rng))


def fence(name, x, z, depth):
    """A wooden fence along the bus lane: two rails on posts."""
    length = depth - 0.6
    posts = int(length // 2.2) + 1
    parts = [mesh("RailHigh", "box", "#a47148", (0, 0.4, 0), (0.08, 0.1, length), shadows=False)]
    for k in range(posts):
        parts.append(mesh(f"Post{k + 1}", "box", "#7f5539", (0, 0.1, -length / 2 + k * length / (posts - 1)),
                          (0.14, 1.1, 0.14)))
    return composite(name, "box", "#a47148", (x, 0.45, z), (0.08, 0.1, length), parts)


def plot_ground(name, plot, color, inset=(0.8, 0.6), parts=()):
    """The ground of a plot, a thin slab; what stands on it goes into the returned holder, placed in
    world units from the plot's centre (heights from the ground)."""
    w, d = plot.width - inset[0], plot.depth - inset[1]
    ground = composite(name + plot.name, "box", color, (plot.x, 0.03, plot.z), (w, 0.06, d), list(parts))
    return ground, ground.children[0], w, d


def crop_field(plot, rng):
    col = ["#d9b44a", "#b7c95a", "#c8a165", "#9cc95a"][rng.randrange(4)]
    field, rows, w, d = plot_ground("Field", plot, col)
    for k in range(int((d - 1.2) // 1.4) + 1):
        rows.add(mesh(f"Row{k + 1}", "box", shade(col, 0.78), (0, 0.07, -d / 2 + 0.9 + k * 1.4), (w - 0.6, 0.14, 0.45),
                      shadows=False))
    return field


def cow(name, x, z, heading, rng):
    body = "#f8f9fa" if rng.random() < 0.6 else "#8d5b3a"
    c = composite(name, "box", body, (x, 0.82, z), (0.7, 0.7, 1.4), [
        mesh("Head", "box", body, (0, 0.25, 0.85), (0.45, 0.45, 0.5)),
        mesh("Snout", "box", "#f4acb7", (0, 0.15, 1.12), (0.35, 0.22, 0.08), shadows=False),
        mesh("Spot", "box", "#212529", (0.36, 0.1, -0.1), (0.02, 0.35, 0.5), shadows=False),
        mesh("LegFL", "box", "#495057", (-0.25, -0.6, 0.5), (0.16, 0.5, 0.16)),
        mesh("LegFR", "box", "#495057", (0.25, -0.6, 0.5), (0.16, 0.5, 0.16)),
        mesh("LegBL", "box", "#495057", (-0.25, -0.6, -0.5), (0.16, 0.5, 0.16)),
        mesh("LegBR", "box", "#495057", (0.25, -0.6, -0.5), (0.16, 0.5, 0.16)),
    ], rot=(0, heading, 0))
    c.comp("Animator", motion="bob", speed=rng.uniform(0.3, 0.6), amount=0.02)
    return c


def pasture(plot, rng):
    field, holder, w, d = plot_ground("Pasture", plot, "#95c46b")
    holder.add(mesh("Trough", "box", "#8d6e63", (w * 0.3, 0.2, d * 0.3), (1.4, 0.4, 0.5)))
    for k in range(rng.randrange(2, 4)):
        holder.add(cow(f"Cow{k + 1}", rng.uniform(-w / 2 + 1, w / 2 - 1), rng.uniform(-d / 2 + 1.2, d / 2 - 1.2),
                       rng.uniform(0, 360), rng))
    return field


def orchard(plot, rng):
    grove, holder, w, d = plot_ground("Orchard", plot, "#6f9e45", (1, 1))
    for row in range(2):
        for col in range(3):
            t = tree(f"Tree{row}{col}", -w / 2 + w * (col + 0.5) / 3, -d / 4 + row * d / 2, rng,
                     "#4c9a2a" if (row + col) % 2 else "#5aa832", 0.85)
            if rng.random() < 0.5:
                t.children[0].add(mesh("Fruit", "sphere", "#e63946", (0.5, 1.4, 0.5), (0.28, 0.28, 0.28), shadows=False))
            holder.add(t)
    return grove


def hay_yard(plot, rng):
    yard, holder, w, d = plot_ground("HayYard", plot, "#c8b273")
    for k in range(5):
        x = -w / 2 + 1.2 + (k % 3) * 1.6
        zz = -1.2 + (k // 3) * 2.6
        holder.add(mesh(f"Bale{k + 1}", "cylinder", "#e9c46a", (x, 0.52, zz), (1.1, 1.0, 1.1), rot=(90, 0, 0)))
    holder.add(scarecrow("Scarecrow", w * 0.25, 0.0))
    return yard


def scarecrow(name, x, z):
    return composite(name, "cylinder", "#7f5539", (x, 1.0, z), (0.1, 2.0, 0.1), [
        mesh("Arms", "box", "#7f5539", (0, 0.4, 0), (1.4, 0.08, 0.08)),
        mesh("Shirt", "box", "#bc4749", (0, 0.25, 0), (0.55, 0.7, 0.3)),
        mesh("Head", "sphere", "#f2cc8f", (0, 0.85, 0), (0.36, 0.36, 0.36)),
        mesh("Hat", "cylinder", "#6b4226", (0, 1.05, 0), (0.6, 0.06, 0.6), shadows=False),
    ])


def barn(plot, rng):
    w, h, d = min(plot.width - 3.5, 7.0), 3.6, plot.depth - 2.2
    parts = [mesh("RoofWest", "wedge", "#7f1d1d", (0, h / 2 + 0.9, -d / 4), (w + 0.4, 1.8, d / 2 + 0.2), rot=(0, 180, 0)),
             mesh("RoofEast", "wedge", "#7f1d1d", (0, h / 2 + 0.9, d / 4), (w + 0.4, 1.8, d / 2 + 0.2)),
             mesh("Door", "box", "#f1e3c6", (-plot.side * (w / 2 + 0.02), -h / 2 + 1.1, 0), (0.05, 2.2, 1.8),
                  shadows=False),
             mesh("DoorCross", "box", "#b23a2e", (-plot.side * (w / 2 + 0.04), -h / 2 + 1.1, 0), (0.04, 2.0, 0.12),
                  shadows=False),
             mesh("Loft", "box", "#f1e3c6", (-plot.side * (w / 2 + 0.02), h / 2 - 0.5, 0), (0.05, 0.7, 0.8),
                  shadows=False),
             # the silo beside the barn
             mesh("Silo", "cylinder", "#d9dde2", (plot.side * (w / 2 + 1.4), 1.0, d / 4), (2.2, 5.6, 2.2)),
             mesh("SiloCap", "sphere", "#9aa5b1", (plot.side * (w / 2 + 1.4), 3.8, d / 4), (2.2, 1.4, 2.2))]
    return composite("Barn" + plot.name, "box", "#b23a2e", (plot.x - plot.side * 0.8, h / 2, plot.z), (w, h, d), parts)


def tractor(name, heading):
    """A little red tractor: bonnet, cab, big wheels at the back, small ones at the front."""
    return composite(name, "box", "#d62828", (0, 0.9, 0), (1.0, 0.7, 1.6), [
        mesh("Cab", "box", "#d62828", (0, 0.7, -0.4), (1.0, 1.0, 0.9)),
        mesh("CabGlass", "box", "#8ecae6", (0, 0.8, -0.4), (1.04, 0.6, 0.7), shadows=False),
        mesh("CabRoof", "box", "#f8f9fa", (0, 1.25, -0.4), (1.2, 0.08, 1.1), shadows=False),
        mesh("Exhaust", "cylinder", "#343a40", (0.3, 0.8, 0.5), (0.1, 0.8, 0.1), shadows=False),
        mesh("WheelRearLeft", "cylinder", TYRE, (-0.62, -0.05, -0.45), (1.2, 0.3, 1.2), rot=(0, 0, 90)),
        mesh("WheelRearRight", "cylinder", TYRE, (0.62, -0.05, -0.45), (1.2, 0.3, 1.2), rot=(0, 0, 90)),
        mesh("WheelFrontLeft", "cylinder", TYRE, (-0.55, -0.3, 0.55), (0.7, 0.22, 0.7), rot=(0, 0, 90)),
        mesh("WheelFrontRight", "cylinder", TYRE, (0.55, -0.3, 0.55), (0.7, 0.22, 0.7), rot=(0, 0, 90)),
        mesh("HubRear", "cylinder", "#ffb703", (0, -0.05, -0.45), (0.5, 1.6, 0.5), rot=(0, 0, 90), shadows=False),
    ], rot=(0, heading, 0))


def circling(name, x, z, radius, speed, vehicle, under=None):
    """A vehicle driving round in a circle: it hangs off a pivot that the window spins (its path
    needs no world points, so it goes with the environment wherever the copy is placed)."""
    holder = Node(name, pos=[x, 0, z])
    if under:
        holder.add(under)
    pivot = holder.add(Node("Pivot").comp("Animator", motion="spin", speed=speed, amount=1))
    vehicle.pos = [radius, vehicle.pos[1], 0]
    pivot.add(vehicle)
    return holder


def ploughing(plot, rng):
    """A ploughed field with a tractor working its way round it."""
    w, d = plot.width - 0.8, plot.depth - 0.6
    radius = min(w, d) / 2 - 1.2
    ground = composite("Ploughed", "box", "#a0704a", (0, 0.04, 0), (w, 0.06, d), [
        mesh("Furrow", "cylinder", "#7a5230", (0, 0.05, 0), (radius * 2 + 1.2, 0.02, radius * 2 + 1.2), shadows=False),
        mesh("Unploughed", "cylinder", "#b7c95a", (0, 0.07, 0), (radius * 2 - 1.0, 0.02, radius * 2 - 1.0),
             shadows=False),
    ])
    return circling("Tractor" + plot.name, plot.x, plot.z, radius, -rng.uniform(0.035, 0.05), tractor("Tractor", 0),
                    ground)


# -- snow --
def dress_snow(block, rng, i, side, edge, z, depth, plots):
    sname = plots[0].name[0]
    block.add(mesh("Bank" + sname, "sphere", "#ffffff", (edge + side * 2.5, 0.1, z), (1.4, 0.5, depth - 0.8)))
    near, far = plots
    block.add(choose(rng, [(0.4, lambda p, r: pines(p, r, 3)), (0.25, snowman_yard), (0.15, igloo),
                           (0.2, ploughed_lot)])(near, rng))
    block.add(choose(rng, [(0.3, cabin), (0.2, ploughed_lot), (0.15, ice_rink),
                           (0.35, lambda p, r: pines(p, r, 5))])(far, rng))


def pine(name, x, z, h):
    """A fir from three stacked cones (the gem mesh stood on its point turned the other way)."""
    return composite(name, "cylinder", "#6b4a2f", (x, 0.5, z), (0.35, 1.0, 0.35), [
        mesh("Lower", "diamond", "#2f6f4e", (0, 0.5 + h * 0.22, 0), (h * 0.62, h * 0.5, h * 0.62), rot=(180, 0, 0)),
        mesh("Middle", "diamond", "#3d8a62", (0, 0.5 + h * 0.45, 0), (h * 0.48, h * 0.42, h * 0.48), rot=(180, 0, 0)),
        mesh("Upper", "diamond", "#4f9d72", (0, 0.5 + h * 0.66, 0), (h * 0.32, h * 0.34, h * 0.32), rot=(180, 0, 0)),
        mesh("Snow", "diamond", "#ffffff", (0, 0.5 + h * 0.78, 0), (h * 0.16, h * 0.14, h * 0.16), rot=(180, 0, 0),
             shadows=False),
    ])


def pines(plot, rng, count):
    grove = Node("Pines" + plot.name, pos=[plot.x, 0, plot.z])
    for k in range(count):
        x = (k / max(1, count - 1) - 0.5) * (plot.width - 3) + rng.uniform(-0.6, 0.6)
        zz = rng.uniform(-plot.depth / 2 + 2.2, plot.depth / 2 - 2.2)
        grove.add(pine(f"Pine{k + 1}", x, zz, rng.uniform(3.5, 6.0)))
    return grove


def snowman(name, x, z, heading):
    return composite(name, "sphere", "#ffffff", (x, 0.6, z), (1.3, 1.2, 1.3), [
        mesh("Middle", "sphere", "#ffffff", (0, 0.9, 0), (0.95, 0.9, 0.95)),
        mesh("Head", "sphere", "#ffffff", (0, 1.6, 0), (0.65, 0.65, 0.65)),
        mesh("Nose", "cylinder", "#ff8a3d", (0, 1.6, 0.38), (0.1, 0.36, 0.1), rot=(90, 0, 0), shadows=False),
        mesh("Hat", "cylinder", "#212529", (0, 2.05, 0), (0.5, 0.45, 0.5)),
        mesh("Brim", "cylinder", "#212529", (0, 1.85, 0), (0.75, 0.05, 0.75), shadows=False),
        mesh("Scarf", "cylinder", "#e63946", (0, 1.3, 0), (0.72, 0.14, 0.72), shadows=False),
        mesh("ArmLeft", "cylinder", "#6b4a2f", (-0.65, 1.0, 0), (0.06, 0.8, 0.06), rot=(0, 0, 55), shadows=False),
        mesh("ArmRight", "cylinder", "#6b4a2f", (0.65, 1.0, 0), (0.06, 0.8, 0.06), rot=(0, 0, -55), shadows=False),
    ], rot=(0, heading, 0))


def snowman_yard(plot, rng):
    yard = Node("Snowmen" + plot.name, pos=[plot.x, 0, plot.z])
    yard.add(snowman("Snowman1", -plot.side * 1.5, -1.2, 90 * -plot.side))
    yard.add(mesh("Mound", "sphere", "#f8fbfd", (plot.side * 1.5, 0.1, 1.6), (2.6, 0.8, 2.2)))
    yard.add(pine("Pine", plot.side * 2.6, -1.6, rng.uniform(3.0, 4.5)))
    if rng.random() < 0.5:
        yard.add(snowman("Snowman2", plot.side * 0.4, 2.2, 90 * -plot.side + 30))
    return yard


def igloo(plot, rng):
    return composite("Igloo" + plot.name, "sphere", "#f1f6fa", (plot.x, 0.2, plot.z), (3.6, 3.2, 3.6), [
        mesh("Entrance", "cylinder", "#f1f6fa", (-plot.side * 1.7, -0.5, 0), (1.2, 1.2, 1.2), rot=(0, 0, 90)),
        mesh("Door", "cylinder", "#33415c", (-plot.side * 2.32, -0.55, 0), (0.8, 0.02, 0.8), rot=(0, 0, 90),
             shadows=False),
    ])


def cabin(plot, rng):
    w, h, d = min(plot.width - 3, 6.0), 2.8, plot.depth - 2.4
    parts = [mesh("RoofWest", "wedge", "#ffffff", (0, h / 2 + 0.7, -d / 4), (w + 0.6, 1.4, d / 2 + 0.3), rot=(0, 180, 0)),
             mesh("RoofEast", "wedge", "#ffffff", (0, h / 2 + 0.7, d / 4), (w + 0.6, 1.4, d / 2 + 0.3)),
             mesh("Window", "box", "#ffd27a", (-plot.side * (w / 2 + 0.02), 0.1, 0), (0.05, 0.9, 1.2), emissive=True,
                  shadows=False),
             mesh("Chimney", "box", "#6c584c", (w * 0.25, h / 2 + 1.2, d * 0.2), (0.5, 1.2, 0.5)),
             mesh("Logs", "box", "#7f5539", (plot.side * (w / 2 + 0.6), -h / 2 + 0.3, 0), (0.8, 0.6, 1.6))]
    return composite("Cabin" + plot.name, "box", "#8d5b3a", (plot.x, h / 2, plot.z), (w, h, d), parts)


def snowplough(name, heading):
    """An orange plough truck with its blade down and a warning lamp that pulses."""
    beacon = mesh("Beacon", "sphere", "#ffb703", (0, 1.15, -0.2), (0.3, 0.3, 0.3), emissive=True, shadows=False)
    beacon.comp("Animator", motion="pulse", speed=2.0, amount=0.35)
    return composite(name, "box", "#f77f00", (0, 1.0, 0), (1.6, 1.1, 2.6), [
        mesh("Cab", "box", "#f77f00", (0, 0.45, 0.6), (1.5, 0.9, 1.2)),
        mesh("CabGlass", "box", GLASS, (0, 0.55, 1.22), (1.3, 0.5, 0.04), shadows=False),
        mesh("Blade", "wedge", "#ffd60a", (0, -0.55, 1.75), (2.4, 0.7, 0.5), rot=(0, 180, 0)),
        mesh("Stripe", "box", "#ffffff", (0, -0.2, 0), (1.64, 0.12, 2.64), shadows=False),
        mesh("WheelFrontLeft", "cylinder", TYRE, (-0.72, -0.6, 0.7), (0.7, 0.25, 0.7), rot=(0, 0, 90)),
        mesh("WheelFrontRight", "cylinder", TYRE, (0.72, -0.6, 0.7), (0.7, 0.25, 0.7), rot=(0, 0, 90)),
        mesh("WheelRearLeft", "cylinder", TYRE, (-0.72, -0.6, -0.8), (0.7, 0.25, 0.7), rot=(0, 0, 90)),
        mesh("WheelRearRight", "cylinder", TYRE, (0.72, -0.6, -0.8), (0.7, 0.25, 0.7), rot=(0, 0, 90)),
        beacon,
    ], rot=(0, heading, 0))


def ploughed_lot(plot, rng):
    """A car park with a plough clearing it in rounds: grey where it has been, snow in the middle."""
    w, d = plot.width - 0.8, plot.depth - 0.6
    radius = min(w, d) / 2 - 1.4
    ground = composite("Lot", "box", "#f4f7fa", (0, 0.04, 0), (w, 0.06, d), [
        mesh("Cleared", "cylinder", "#7d8597", (0, 0.05, 0), (radius * 2 + 2.0, 0.02, radius * 2 + 2.0), shadows=False),
        mesh("Snow", "cylinder", "#ffffff", (0, 0.07, 0), (radius * 2 - 1.4, 0.02, radius * 2 - 1.4), shadows=False),
        mesh("Heap", "sphere", "#ffffff", (w / 2 - 1.0, 0.3, d / 2 - 1.0), (1.8, 1.2, 1.8)),
    ])
    return circling("Plough" + plot.name, plot.x, plot.z, radius, -rng.uniform(0.03, 0.045),
                    snowplough("Snowplough", 0), ground)


def skater(name, color):
    return composite(name, "box", color, (0, 0.95, 0), (0.4, 0.6, 0.3), [
        mesh("Head", "sphere", "#f2cc8f", (0, 0.5, 0), (0.3, 0.3, 0.3)),
        mesh("Hat", "sphere", "#ffffff", (0, 0.65, 0), (0.24, 0.16, 0.24), shadows=False),
        mesh("Legs", "box", "#343a40", (0, -0.55, 0), (0.3, 0.5, 0.2)),
    ])


def ice_rink(plot, rng):
    w, d = plot.width - 2.0, plot.depth - 1.4
    radius = min(w, d) / 2 - 1.6
    rink = composite("Ice", "cylinder", "#bde0fe", (0, 0.05, 0), (min(w, d) - 0.6, 0.06, min(w, d) - 0.6), [
        mesh("Rim", "cylinder", "#ffffff", (0, -0.01, 0), (min(w, d), 0.08, min(w, d)), shadows=False),
    ])
    holder = circling("Rink" + plot.name, plot.x, plot.z, radius, rng.uniform(0.05, 0.07), skater("Skater1", "#e63946"),
                      rink)
    # a second skater on an inner round, on the far side of the pivot
    pivot = holder.children[1]
    other = skater("Skater2", "#3a86ff")
    other.pos = [radius * 0.6, other.pos[1], 0]
    pivot.add(Node("Opposite", rot=[0, 180, 0])).add(other)
    holder.add(pine("Pine", plot.side * (w / 2 + 0.4), d / 2 - 1.0, 4.0))
    return holder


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
    lamp.comp("Light", kind="point", color=[0.36, 0.3, 0.16], intensity=4.5, range=5)
    lamp.comp("LightControl")
    return d


# ---- the game scene --------------------------------------------------------------------------
def game_scene():
    roots = []
    templates = []

    # -- the garage's scenery (first, so its camera is the one in use while it shows) --
    showroom = Node("CarSelectionScene", pos=[400, 0, -100], active=False,
                    comment="the garage's showroom, far from the road; its camera comes first in the scene")
    cam_pos, cam_target = (0, 6.8, -17.5), (0, 1.0, 0)
    showroom.add(Node("GarageCam", pos=list(cam_pos), rot=look_angles(cam_pos, cam_target))
                 .comp("Camera", fieldOfView=42))
    showroom.add(mesh("Floor", "plane", "#2c3440", (0, 0, 0), (60, 1, 60), shadows=False))
    for k in range(-5, 6):   # floor tiles' seams
        showroom.add(mesh(f"Seam{k + 5}", "plane", "#262d37", (k * 3.0, 0.004, 0), (0.08, 1, 60), shadows=False))
    showroom.add(mesh("BackWall", "box", "#3d4b5c", (0, 6, 9), (40, 12, 0.5)))
    showroom.add(mesh("WallBand", "box", "#c99a2e", (0, 1.2, 8.72), (40, 0.4, 0.05), shadows=False))
    showroom.add(mesh("WallLeft", "box", "#354252", (-12, 6, 0), (0.5, 12, 24)))
    showroom.add(mesh("WallRight", "box", "#354252", (12, 6, 0), (0.5, 12, 24)))
    showroom.add(mesh("Turntable", "cylinder", "#5d6777", (0, 0.1, 0), (8.5, 0.2, 8.5)))
    showroom.add(mesh("TurntableTop", "cylinder", "#6c7686", (0, 0.21, 0), (7.6, 0.02, 7.6), shadows=False))
    showroom.add(mesh("TurntableRing", "cylinder", YELLOW, (0, 0.05, 0), (9.1, 0.1, 9.1), emissive=True))
    for k, x in enumerate((-5, 5)):
        showroom.add(Node(f"Spot{k + 1}", pos=[x, 6, -3]).comp("Light", kind="point", color=[0.4, 0.38, 0.34],
                                                                 intensity=2.5, range=14))
    display = showroom.add(Node("Display", pos=[0, 0.2, 0]))
    garage_cars = []
    for k, spec in enumerate(BUSES):
        car = display.add(bus_model(f"Bus{k:02d}", spec, active=(k == 0)))
        car.comp("Animator", motion="spin", speed=0.08, amount=1)
        # its caption in the garage's layout: shown with the bus, since it hangs under it
        caption = car.add(Node("Caption"))
        for item in bus_card(spec):
            caption.add(item)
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
    # Waves 1 and 2 fill in side by side, a child a frame. Wave 2's end restarts the run behind the
    # start-up cover, which goes with wave 1's end: so wave 1 must not finish first, and wave 2
    # must outlast the start-up autoplay (3.4 s).
    assert len(wave1.children) >= len(wave2.children) > 215, (len(wave1.children), len(wave2.children))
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
    hud.layer = True
    hud.add(ui("TapArea", (360, 640), (720, 1280)).comp("Button", onClick=[call(bus.ref("CarClass"), "onTapClick")],
                                                         shortcut="Space"))
    hud.add(panel("TopBar", (360, 70), (720, 140), "#1d2b3abf"))
    badge_cur = hud.add(panel("LevelCurrentBadge", (68, 70), (96, 96), YELLOW, radius=48))
    level_current = badge_cur.add(label("LevelCurrent", (68, 70), (92, 92), "0", 44, DARK_TEXT, bold=True,
                                        sample="999"))
    hud.add(panel("ProgressTrack", (360, 70), (456, 48), "#0b1118", radius=24))
    progress = hud.add(ui("ProgressBar", (360, 70), (440, 32)))
    progress.comp("Image", color=CLEAR, cornerRadius=16)
    progress.comp("FilledImage", method="horizontal", color=YELLOW, backColor="#ffffff2e", fillAmount=0)
    badge_next = hud.add(panel("LevelNextBadge", (652, 70), (96, 96), WHITE, radius=48))
    level_next = badge_next.add(label("LevelNext", (652, 70), (92, 92), "1", 44, DARK_TEXT, bold=True, sample="999"))
    score = hud.add(label("Score", (360, 222), (330, 130), "0", 110, WHITE, bold=True, sample="999"))
    chip, diamond_text = counter_chip("Diamonds", (604, 200), "diamond", "#4fd1ff", "DiamondText", " 0", 192,
                                      sample=" 9999")
    hud.add(chip)
    hud.add(round_button("Pause", (68, 212), [call(G, "pauseButtonClicked")], "pause"))
    hud.add(round_button("Camera", (68, 324), [call(G, "CameraButtonClicked")], "camera"))
    hud.add(round_button("Home", (68, 436), [call(G, "HomebuttonClicked")], "home"))
    diamond_anim = hud.add(panel("DiamondAnim", (610, 272), (150, 64), "#4fd1ff40", radius=32, active=False))
    diamond_anim.comp("Animator", motion="bob", speed=2, amount=0.08)
    diamond_anim.add(icon("Icon", (570, 272), (48, 48), "diamond", "#4fd1ff"))
    diamond_anim.add(label("Plus", (628, 272), (80, 60), "+1", 40, WHITE, bold=True))
    text_anim = hud.add(label("TextAnim", (360, 560), (560, 90), "EDGE BONUS +2", 52, ORANGE, bold=True,
                              active=False))
    text_anim.comp("Animator", motion="pulse", speed=2, amount=0.1)

    # ---- main menu ----
    main = canvas.add(Node("MainMenuButtons", comment="the main menu's buttons and counters"))
    main.layer = True
    main.add(panel("TopBar", (360, 60), (720, 120), "#1d2b3abf"))
    chip, totalcash = counter_chip("Cash", (140, 60), "coin", YELLOW, "CashText", " 0", 240)
    main.add(chip)
    chip, menu_diamonds = counter_chip("Diamonds", (372, 60), "diamond", "#4fd1ff", "DiamondCount", " 0", 200,
                                       sample=" 9999")
    main.add(chip)
    chip, best_text = counter_chip("Best", (596, 60), "trophy", YELLOW, "BestScoreText", "0", 208, sample="9999")
    main.add(chip)
    main.add(button("Video", (96, 205), (120, 120), [call(M, "VideoButtonClicked")], icon_name="video", color=BLUE))
    main.add(panel("VideoChip", (96, 296), (120, 44), CHIP, radius=22))
    main.add(label("VideoLabel", (96, 296), (116, 40), "+500", 30, YELLOW, bold=True))
    main.add(button("Chest", (624, 205), (120, 120), [call(canvas.ref("RealTimeScript"), "DailyRewrdClick")],
                    icon_name="chest", color=ORANGE))
    main.add(panel("ChestChip", (624, 296), (120, 44), CHIP, radius=22))
    main.add(label("ChestLabel", (624, 296), (116, 40), "DAILY", 30, WHITE, bold=True))
    title = main.add(panel("Title", (360, 452), (640, 236), "#1d2b3acc", radius=36))
    title.add(label("Line1", (360, 400), (600, 100), "CROSSTOWN", 80, YELLOW, bold=True))
    title.add(label("Line2", (360, 500), (600, 116), "BUS", 96, WHITE, bold=True))
    main.add(button("Play", (360, 862), (420, 140), [call(M, "PlayButtonClicked")], text="PLAY", icon_name="play",
                    color=GREEN, font=64))
    main.add(button("GarageButton", (360, 1020), (360, 110), [call(M, "CarSelectionButtonClicked")], text="GARAGE",
                    icon_name="bus", color=BLUE, font=44))
    row = [("Settings", "gear", "SettingbuttonClicked"), ("Rate", "star", "ShowRateDialog"),
           ("MoreApps", "menu", "MoreAppsButtonClicked"), ("Quit", "exit", "QuitButtonClicked")]
    for k, (name, ic, method) in enumerate(row):
        main.add(round_button(name, (135 + k * 150, 1172), [call(M, method)], ic, size=104))

    # ---- garage ----
    gar = canvas.add(Node("CarSelectionButtons", active=False, comment="the garage's buttons"))
    gar.layer = True
    gar.add(panel("TopBar", (360, 66), (720, 132), "#1d2b3abf"))
    gar.add(round_button("Back", (66, 66), [call(B, "BackButtonClicked")], "back"))
    gar.add(label("Title", (290, 66), (300, 80), "GARAGE", 52, YELLOW, bold=True))
    chip, cash_text = counter_chip("Cash", (578, 66), "coin", YELLOW, "CashText", " 0", 250)
    gar.add(chip)
    gar.add(round_button("Left", (70, 610), [call(B, "LeftButtonClicked")], "back", size=110))
    gar.add(round_button("Right", (650, 610), [call(B, "RightButtonClicked")], "next", size=110))
    locked = gar.add(Node("Locked", comment="shown while the bus on show is not owned yet"))
    locked.add(panel("PriceChip", (360, 900), (420, 84), "#1d2b3ae6", radius=42))
    locked.add(icon("Lock", (196, 900), (56, 56), "lock", YELLOW))
    price = gar.add(label("BusPriceText", (384, 900), (330, 80), "", 44, YELLOW, bold=True, sample="Price 15000"))
    buy = gar.add(button("BuyButton", (360, 1020), (360, 120), [call(B, "BuyButtonClicked")], text="BUY",
                         icon_name="cart", color=ORANGE, font=52, active=False))
    buy.overlay = True   # takes the select button's place for a bus not owned yet
    select = gar.add(button("SelectButton", (360, 1020), (360, 120), [call(B, "SelectButtonClicked")], text="SELECT",
                            icon_name="check", color=GREEN, font=52))
    video_btn = gar.add(button("VideoButton", (360, 1168), (280, 100), [call(B, "VideoButtonClicked")], text="+500",
                               icon_name="video", color=BLUE, font=40))
    buy_dialog, p, top = dialog("BuyDialog", "BUY THIS BUS?", 440)
    p.add(body("Body", (360, top + 185), "The price comes off your cash."))
    p.add(button("Yes", (220, top + 340), (230, 100), [call(B, "YesButtonClickedBuyDialog")], text="YES", color=GREEN))
    p.add(button("No", (500, top + 340), (230, 100), [call(B, "NoButtonClickedBuyDialog")], text="NO", color=RED))
    gar.add(buy_dialog)
    cash_dialog, p, top = dialog("NotEnoughCashDialog", "NOT ENOUGH CASH", 440)
    p.add(body("Body", (360, top + 185), "Drive more runs or watch a video for cash."))
    p.add(button("Ok", (360, top + 340), (260, 100), [call(B, "OkButtonNotEnoughCash")], text="OK", color=BLUE))
    gar.add(cash_dialog)

    # ---- dialogs of a run ----
    run_dialogs = canvas.add(Node("RunDialogs"))
    pause_d, p, top = dialog("PauseDialog", "PAUSED", 580)
    p.add(button("Resume", (360, top + 205), (380, 110), [call(G, "resumeButtonClicked")], text="RESUME",
                 icon_name="play", color=GREEN, font=44))
    p.add(button("Restart", (360, top + 335), (380, 100), [call(G, "RestartBtnClicked")], text="RESTART",
                 icon_name="restart", color=BLUE))
    p.add(button("Home", (360, top + 455), (380, 100), [call(G, "HomebuttonClicked")], text="HOME", icon_name="home",
                 color=GREY))
    run_dialogs.add(pause_d)

    revive_d, p, top = dialog("ReviveDialog", "REVIVE?", 780)
    p.add(body("Body", (360, top + 170), "Watch a video and drive on from here.", font_size=32))
    ring = p.add(ui("WatchFillBar", (360, top + 380), (300, 300)))
    ring.comp("FilledImage", method="radial", color=GREEN, backColor="#ffffff2e", fillAmount=1)
    count = ring.add(label("WatchFillBarCount", (360, top + 380), (200, 160), "5", 130, WHITE, bold=True, sample="10"))
    p.add(button("WatchVideo", (360, top + 600), (440, 110), [call(G, "VideoButtonClicked")], text="WATCH VIDEO",
                 icon_name="video", color=GREEN, font=40))
    p.add(button("NoThanks", (360, top + 720), (320, 96), [call(G, "noThanksClicked")], text="NO THANKS", color=GREY,
                 font=36))
    run_dialogs.add(revive_d)

    fail_d, p, top = dialog("FailDialog", "CRASHED!", 930, title_color=RED)
    p.add(label("ScoreCaption", (360, top + 150), (300, 46), "SCORE", 32, CREAM, bold=True))
    current_score = p.add(label("CurrentScoreText", (360, top + 228), (400, 120), "0", 100, WHITE, bold=True,
                                sample="999"))
    best_row = p.add(panel("BestRow", (360, top + 322), (300, 60), CHIP, radius=30))
    best_row.add(icon("BestIcon", (246, top + 322), (44, 44), "trophy", YELLOW))
    best_row.add(label("BestCaption", (318, top + 322), (90, 50), "BEST", 30, CREAM, bold=True))
    fail_best = best_row.add(label("BestScoreText", (430, top + 322), (110, 50), "0", 36, WHITE, "left", bold=True,
                                   sample="9999"))
    chip, fail_diamonds = counter_chip("Diamonds", (225, top + 418), "diamond", "#4fd1ff", "DiamondText", " 0", 230,
                                       sample=" 9999")
    p.add(chip)
    chip, fail_cash = counter_chip("Cash", (495, top + 418), "coin", YELLOW, "CashText", " 0", 250)
    p.add(chip)
    p.add(button("ReviveDiamonds", (360, top + 560), (460, 110), [call(G, "give3DiamondToReviveButtonClicked")],
                 text="REVIVE FOR 10", icon_name="diamond", color=BLUE, font=40))
    p.add(button("Restart", (360, top + 690), (460, 110), [call(G, "RestartBtnClicked")], text="RESTART",
                 icon_name="restart", color=GREEN, font=42))
    p.add(button("Home", (360, top + 815), (320, 100), [call(G, "HomebuttonClicked")], text="HOME", icon_name="home",
                 color=GREY, font=38))
    run_dialogs.add(fail_d)

    nodia_d, p, top = dialog("NotEnoughDiamonds", "NOT ENOUGH DIAMONDS", 440)
    p.add(body("Body", (360, top + 185), "A revive costs 10 diamonds. Pick them up on the road."))
    p.add(button("Ok", (360, top + 340), (260, 100), [call(G, "notEnoughDiamondsOk")], text="OK", color=BLUE))
    run_dialogs.add(nodia_d)

    complete_d, p, top = dialog("CompleteDialog", "LEVEL COMPLETE!", 520, title_color=GREEN)
    p.add(icon("Trophy", (360, top + 225), (150, 150), "trophy", YELLOW))
    p.add(button("Continue", (360, top + 410), (400, 110), [call(G, "CompleteresumeButtonClicked")], text="CONTINUE",
                 icon_name="play", color=GREEN, font=44))
    run_dialogs.add(complete_d)

    # ---- dialogs of the menu (the chest's script sits on their group) ----
    menu_dialogs = canvas.add(Node("MenuDialogs"))
    settings_d, p, top = dialog("SettingDialog", "SETTINGS", 680)
    p.add(label("SoundCaption", (240, top + 200), (220, 70), "SOUND", 40, CREAM, "left", bold=True))
    sound_off = p.add(button("SoundOff", (500, top + 200), (200, 100), [call(Q, "soundoff")], text="ON",
                             icon_name="sound", color=GREEN, font=38))
    sound_on = p.add(button("SoundOn", (500, top + 200), (200, 100), [call(Q, "soundon")], text="OFF",
                            icon_name="sound_off", color=GREY, font=38, active=False))
    sound_on.overlay = True   # takes the other switch's place while the sound is off
    p.add(label("FollowCaption", (360, top + 325), (540, 60), "FOLLOW US", 34, CREAM, bold=True))
    p.add(button("Facebook", (235, top + 425), (230, 100), [call(M, "FacebookButtonClicked")], text="PAGE",
                 icon_name="heart", color=BLUE, font=36))
    p.add(button("Twitter", (485, top + 425), (230, 100), [call(M, "TwitterButtonClicked")], text="APPS",
                 icon_name="share", color=BLUE, font=36))
    p.add(button("Ok", (360, top + 575), (260, 100), [call(M, "SettingOkButtonClicked")], text="OK", color=GREEN))
    menu_dialogs.add(settings_d)

    rate_d, p, top = dialog("RateUsDialog", "ENJOYING THE RIDE?", 560)
    p.add(body("Body", (360, top + 180), "Rate Crosstown Bus on the store!"))
    for k in range(5):
        p.add(icon(f"Star{k + 1}", (200 + k * 80, top + 285), (66, 66), "star", YELLOW))
    p.add(button("Like", (220, top + 445), (230, 100), [call(M, "LikeButtonClicked")], text="RATE", icon_name="heart",
                 color=GREEN))
    p.add(button("Later", (500, top + 445), (230, 100), [call(M, "LaterButtonClicked")], text="LATER", color=GREY))
    menu_dialogs.add(rate_d)

    R = canvas.ref("RealTimeScript")
    chest_d, p, top = dialog("ChestDialog", "DAILY CHEST", 950, top=170, width=660)
    p.add(round_button("Close", (622, top + 66), [call(R, "CrossClick")], "close", color=RED))
    p.add(label("TimerCaption", (360, top + 158), (540, 44), "NEXT REWARD IN", 28, CREAM, bold=True))
    chest_timer = p.add(label("ChestTimer", (360, top + 208), (320, 60), "24:00:00", 46, WHITE, bold=True,
                              sample="24:00:00"))
    rewards = [100, 200, 300, "bus", 500, 750, "bus"]
    collect_buttons, locks, marks, animators = [], [], [], []
    for k, reward in enumerate(rewards):
        cx = 120 + k * 160 if k < 4 else 200 + (k - 4) * 160
        cy = top + 425 if k < 4 else top + 765
        card = p.add(panel(f"Day{k + 1}", (cx, cy), (150, 310), CARD, radius=22))
        card.comp("Animator", enabled=False, motion="pulse", speed=1.5, amount=0.05)
        card.add(label("Caption", (cx, cy - 122), (140, 40), f"DAY {k + 1}", 28, CREAM, bold=True))
        is_bus = reward == "bus"
        card.add(icon("Icon", (cx, cy - 52), (84, 84), "bus" if is_bus else "coin", WHITE if is_bus else YELLOW))
        card.add(label("Amount", (cx, cy + 12), (140, 44), "BUS" if is_bus else str(reward), 32, WHITE, bold=True))
        # a locked day hides its reward's picture under a padlock; its day and amount stay readable
        lock = card.add(panel("Lock", (cx, cy - 52), (104, 96), "#0b1118", radius=20, icon="lock", icon_color=CREAM))
        lock.overlay = True
        mark = card.add(panel("Collected", (cx, cy), (150, 310), "#34b86bd0", radius=22, icon="check",
                              icon_color=WHITE, active=False))
        mark.overlay = True
        # named after its reward's number: the collect step reads the number from the name
        collect_btn = card.add(button(str(k + 1), (cx, cy + 94), (136, TOUCH), [], text="TAKE", color=GREEN, font=32,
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

    collected_d, p, top = dialog("Collected", "REWARD COLLECTED!", 460, title_color=GREEN)
    p.add(icon("Gift", (360, top + 210), (130, 130), "gift", YELLOW))
    p.add(button("Ok", (360, top + 360), (260, 100), [call(R, "Ok", collected_d)], text="OK", color=GREEN))
    menu_dialogs.add(collected_d)
    all_d, p, top = dialog("UnlockedAllCars", "ALL BUSES UNLOCKED", 440)
    p.add(body("Body", (360, top + 185), "Every bus the chest gives is yours."))
    p.add(button("Ok", (360, top + 340), (260, 100), [call(R, "Ok", all_d)], text="OK", color=GREEN))
    menu_dialogs.add(all_d)

    exit_d, p, top = dialog("ExitDialog", "LEAVE THE GAME?", 440)
    p.add(body("Body", (360, top + 185), "Your progress is saved."))
    p.add(button("Yes", (220, top + 340), (230, 100), [call(M, "YesButtonClicked")], text="YES", color=RED))
    p.add(button("No", (500, top + 340), (230, 100), [call(M, "NoButtonClicked")], text="NO", color=GREEN))
    menu_dialogs.add(exit_d)

    # ---- the start-up cover, gone once traffic wave 1 is in ----
    splash = canvas.add(panel("StartCover", (360, 640), (720, 1280), NAVY))
    splash.layer = True
    splash.comment = "covers the start-up autoplay; the run controller hides it as tapToStart"
    splash.comp("Button", onClick=[], shortcut="Space")
    card = splash.add(panel("TitleCard", (360, 330), (640, 330), "#1d2b3ae6", radius=36))
    card.add(label("Line1", (360, 262), (600, 100), "CROSSTOWN", 80, YELLOW, bold=True))
    card.add(label("Line2", (360, 358), (600, 116), "BUS", 96, WHITE, bold=True))
    card.add(label("Status", (360, 444), (560, 50), "Getting the streets ready...", 32, CREAM))
    splash.add(icon("Bus", (360, 650), (170, 170), "bus", YELLOW))
    # The tap hint of the first Play. That Play is the start-up's own, under the cover, so the hint
    # lies over the cover: the player sees the hand on the title card while the streets get ready.
    hand = canvas.add(Node("HandAnim", active=False))
    hand.add(icon("Hand", (420, 930), (180, 180), "hand", WHITE)).comp("Animator", motion="pulse", speed=1.4,
                                                                       amount=0.12)
    hand.add(panel("HintChip", (360, 1090), (440, 84), "#1d2b3ae6", radius=42))
    hand.add(label("Hint", (360, 1090), (420, 70), "TAP TO DRIVE", 46, WHITE, bold=True))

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
        busPrices=[spec.price for spec in BUSES], BusPriceText=price, BuyDialog=buy_dialog,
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

    captions = [c for car in garage_cars for c in car.children if c.name == "Caption"]
    check_layout([hud, main, [splash, hand]] + [[gar, c] for c in captions] +
                 [n for n in canvas.walk() if n.layer and n not in (hud, main, gar, splash)])

    for t in templates:
        t.template = True
    return share_repeats({
        "comment": "Crosstown Bus, the game scene. Generated by tools/make_scenes.py: edit the generator, not this file.",
        "settings": {"fog": False, "fogColor": "#c9d8e6", "fogDensity": 0.022, "shadowDistance": 60,
                     "ambientColor": "#737d8c", "skyColor": "#8fc6ec"},
        "objects": [r.to_json() for r in roots],
        "templates": [t.to_json() for t in templates],
    })


# ---- the loading scene -----------------------------------------------------------------------
def loading_scene():
    roots = []
    roots.append(Node("Camera", pos=[0, 2, -6]).comp("Camera"))
    canvas = Node("Canvas")
    screen = canvas.add(panel("LoadingScreen", (360, 640), (720, 1280), NAVY, active=False))
    screen.layer = True
    screen.add(label("Line1", (360, 440), (600, 100), "CROSSTOWN", 80, YELLOW, bold=True))
    screen.add(label("Line2", (360, 540), (600, 116), "BUS", 96, WHITE, bold=True))
    screen.add(icon("Bus", (360, 730), (190, 190), "bus", YELLOW))
    screen.add(panel("SliderTrack", (360, 980), (536, 52), "#0b1118", radius=26))
    slider = screen.add(ui("Slider", (360, 980), (520, 36)))
    slider.comp("Image", color=CLEAR, cornerRadius=18)
    slider.comp("FilledImage", method="horizontal", color=YELLOW, backColor="#ffffff26", fillAmount=0)
    counter = screen.add(label("Counter", (360, 1056), (300, 60), "0%", 44, WHITE, bold=True, sample="100%"))
    screen.add(label("Status", (360, 1124), (600, 50), "Loading the streets...", 32, CREAM))
    roots.append(canvas)
    check_layout([screen])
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
