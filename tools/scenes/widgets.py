"""The UI's widgets in the game's one skin: rects, panels, labels, icons, buttons, dialogs and
counter chips, laid out in the 720 x 1280 reference resolution."""

import math

from .fonts import typeface
from .graph import Node
from .palette import CHIP, CLEAR, CREAM, DIM, GLASS_BTN, GREEN, PANEL, WHITE, YELLOW

# One skin for every screen: dark navy panels with rounded corners, a yellow title, cream body
# text, and pill buttons coloured by what they do (green goes on, blue is a second choice, grey
# steps back, red leaves or closes). Every button is at least TOUCH reference pixels both ways.
TOUCH = 96


def ui(name, center, size, active=True):
    return Node(name, active=active).comp("UIRect", center=list(center), size=list(size))


def landscape(node, at=None, size=None):
    """Where `node` goes on a landscape screen: centred on `at` (reference px, its children moving
    with it) and, given `size`, that big. The dialogs too tall for a phone held sideways are laid
    out anew this way; what is not given stays as the portrait layout has it. Call it once `node`
    is added to its parent and the parent has its own landscape place."""
    rect = node.component("UIRect")
    if at is not None:
        # the game adds the moves of the ancestors to the element's own: add it to its parent first
        carried = [0, 0]
        ancestor = node.parent
        while ancestor is not None:
            up = ancestor.component("UIRect")
            if up and "landscapeShift" in up:
                carried = [carried[0] + up["landscapeShift"][0], carried[1] + up["landscapeShift"][1]]
            ancestor = ancestor.parent
        moved = [round(at[0] - rect["center"][0] - carried[0], 3), round(at[1] - rect["center"][1] - carried[1], 3)]
        if moved != [0, 0]:
            rect["landscapeShift"] = moved
    if size is not None:
        rect["landscapeSize"] = list(size)
    return node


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


def dialog(name, title, height, top=None, title_color=YELLOW, active=False, width=620, wide=None):
    """A modal dialog: backdrop, panel, title with a rule under it. Contents go into the returned
    panel; the third value is the panel's top edge. `wide`, (width, height): the panel's size on a
    landscape screen, about the same centre; its contents then need their landscape places."""
    root = Node(name, active=active)
    root.layer = True
    root.add(blocker())
    cy = 640 if top is None else top + height / 2
    top_edge = cy - height / 2
    p = root.add(panel("Panel", (360, cy), (width, height), PANEL, radius=36))
    header = p.add(panel("Header", (360, top_edge + 66), (width - 48, 96), "#ffffff0d", radius=24))
    title_label = p.add(label("Title", (360, top_edge + 66), (width - 96, 80), title, fitted_font(title, width - 96, 52),
                              title_color, bold=True))
    if wide:
        wide_width, wide_height = wide
        landscape(p, size=wide)
        title_at = (360, cy - wide_height / 2 + 66)
        landscape(header, title_at, (wide_width - 48, 96))
        landscape(title_label, title_at, (wide_width - 96, 80))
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
