"""The start-up cover over the autoplay (the run controller hides it as tapToStart once traffic
wave 1 is in) and the tap hint of the first Play, which lies just under the cover."""

from types import SimpleNamespace

from .graph import Node
from .palette import CREAM, NAVY, WHITE, YELLOW
from .widgets import icon, label, panel


def build(canvas):
    # The tap hint of the first Play. That Play is the start-up's own, under the cover; the hint lies
    # under the cover too (the cover is opaque), so it shows only for what is left of its time once
    # the cover goes.
    hand = canvas.add(Node("HandAnim", active=False))
    hand.add(icon("Hand", (420, 930), (180, 180), "hand", WHITE)).comp("Animator", motion="pulse", speed=1.4,
                                                                       amount=0.12)
    hand.add(panel("HintChip", (360, 1090), (440, 84), "#1d2b3ae6", radius=42))
    hand.add(label("Hint", (360, 1090), (420, 70), "TAP TO DRIVE", 46, WHITE, bold=True))
    splash = canvas.add(panel("StartCover", (360, 640), (720, 1280), NAVY))
    splash.layer = True
    splash.comment = "covers the start-up autoplay; the run controller hides it as tapToStart"
    splash.comp("Button", onClick=[], shortcut="Space")
    card = splash.add(panel("TitleCard", (360, 330), (640, 330), "#1d2b3ae6", radius=36))
    card.add(label("Line1", (360, 262), (600, 100), "CROSSTOWN", 80, YELLOW, bold=True))
    card.add(label("Line2", (360, 358), (600, 116), "BUS", 96, WHITE, bold=True))
    card.add(label("Status", (360, 444), (560, 50), "Getting the streets ready...", 32, CREAM))
    splash.add(icon("Bus", (360, 650), (170, 170), "bus", YELLOW))
    return SimpleNamespace(splash=splash, hand=hand)
