"""The run's HUD: the full-screen tap control (Space) under the level badges, the progress bar,
the score, the diamond counter, the pause, camera and home buttons, and the two short effects the
run controller shows (a diamond picked up, an edge scored)."""

from types import SimpleNamespace

from .graph import Node, call
from .palette import CLEAR, DARK_TEXT, ORANGE, WHITE, YELLOW
from .widgets import counter_chip, icon, label, panel, round_button, ui


def build(canvas, scripts):
    G, bus = scripts.G, scripts.bus
    hud = canvas.add(Node("GamePlayButtons", active=False, comment="the run's HUD and buttons"))
    hud.layer = True
    hud.add(ui("TapArea", (360, 640), (720, 1280)).comp("Button", onClick=[call(bus.ref("CarClass"), "onTapClick")],
                                                         shortcut="Space"))
    hud.add(panel("TopBar", (360, 70), (720, 140), "#1d2b3abf"))
    # The level badges and the bar between them in one group (its rect draws nothing), so on a wide
    # screen the badges stay at the bar's ends instead of keeping to the screen's corners.
    level_row = hud.add(ui("LevelProgress", (360, 70), (680, 96)))
    badge_cur = level_row.add(panel("LevelCurrentBadge", (68, 70), (96, 96), YELLOW, radius=48))
    level_current = badge_cur.add(label("LevelCurrent", (68, 70), (92, 92), "0", 44, DARK_TEXT, bold=True,
                                        sample="999"))
    level_row.add(panel("ProgressTrack", (360, 70), (456, 48), "#0b1118", radius=24))
    progress = level_row.add(ui("ProgressBar", (360, 70), (440, 32)))
    progress.comp("Image", color=CLEAR, cornerRadius=16)
    progress.comp("FilledImage", method="horizontal", color=YELLOW, backColor="#ffffff2e", fillAmount=0)
    badge_next = level_row.add(panel("LevelNextBadge", (652, 70), (96, 96), WHITE, radius=48))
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
    return SimpleNamespace(hud=hud, level_current=level_current, level_next=level_next, progress=progress,
                           score=score, diamond_text=diamond_text, diamond_anim=diamond_anim, text_anim=text_anim)
