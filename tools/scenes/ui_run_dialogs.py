"""The dialogs of a run: pause, revive (with its countdown ring), the crash screen with the score,
best score and counters, not enough diamonds, and level complete."""

from types import SimpleNamespace

from .graph import Node, call
from .palette import BLUE, CHIP, CREAM, GREEN, GREY, RED, WHITE, YELLOW
from .widgets import body, button, counter_chip, dialog, icon, label, landscape, panel, ui


def build(canvas, scripts):
    G = scripts.G
    run_dialogs = canvas.add(Node("RunDialogs"))
    pause_d, p, top = dialog("PauseDialog", "PAUSED", 580)
    p.add(button("Resume", (360, top + 205), (380, 110), [call(G, "resumeButtonClicked")], text="RESUME",
                 icon_name="play", color=GREEN, font=44))
    p.add(button("Restart", (360, top + 335), (380, 100), [call(G, "RestartBtnClicked")], text="RESTART",
                 icon_name="restart", color=BLUE))
    p.add(button("Home", (360, top + 455), (380, 100), [call(G, "HomebuttonClicked")], text="HOME", icon_name="home",
                 color=GREY))
    run_dialogs.add(pause_d)

    # Held sideways: the text under the title, then the countdown ring at the left and the two
    # buttons at the right of it.
    revive_d, p, top = dialog("ReviveDialog", "REVIVE?", 780, wide=(940, 580))
    wide_top = 640 - 580 / 2
    body_text = p.add(body("Body", (360, top + 170), "Watch a video and drive on\nfrom here.", font_size=32))
    landscape(body_text, (360, wide_top + 160))
    ring = p.add(ui("WatchFillBar", (360, top + 380), (300, 300)))
    ring.comp("FilledImage", method="radial", color=GREEN, backColor="#ffffff2e", fillAmount=1)
    landscape(ring, (100, wide_top + 390))
    count = ring.add(label("WatchFillBarCount", (360, top + 380), (200, 160), "5", 130, WHITE, bold=True, sample="10"))
    watch = p.add(button("WatchVideo", (360, top + 600), (440, 110), [call(G, "VideoButtonClicked")],
                         text="WATCH VIDEO", icon_name="video", color=GREEN, font=40))
    landscape(watch, (550, wide_top + 340))
    no_thanks = p.add(button("NoThanks", (360, top + 720), (320, 96), [call(G, "noThanksClicked")], text="NO THANKS",
                             color=GREY, font=36))
    landscape(no_thanks, (550, wide_top + 460))
    run_dialogs.add(revive_d)

    # Held sideways: the score and the counters in a column at the left, the three buttons in a
    # column at the right.
    fail_d, p, top = dialog("FailDialog", "CRASHED!", 930, title_color=RED, wide=(1120, 560))
    wide_top = 640 - 560 / 2
    left, right = (-260, wide_top - top), (280, wide_top - top - 360)  # how far each column moves

    def column(node, moved):
        cx, cy = node.component("UIRect")["center"]
        return landscape(node, (cx + moved[0], cy + moved[1]))

    column(p.add(label("ScoreCaption", (360, top + 150), (300, 46), "SCORE", 32, CREAM, bold=True)), left)
    current_score = column(p.add(label("CurrentScoreText", (360, top + 228), (400, 120), "0", 100, WHITE, bold=True,
                                       sample="999")), left)
    best_row = column(p.add(panel("BestRow", (360, top + 322), (300, 60), CHIP, radius=30)), left)
    best_row.add(icon("BestIcon", (246, top + 322), (44, 44), "trophy", YELLOW))
    best_row.add(label("BestCaption", (318, top + 322), (90, 50), "BEST", 30, CREAM, bold=True))
    fail_best = best_row.add(label("BestScoreText", (430, top + 322), (110, 50), "0", 36, WHITE, "left", bold=True,
                                   sample="9999"))
    chip, fail_diamonds = counter_chip("Diamonds", (225, top + 418), "diamond", "#4fd1ff", "DiamondText", " 0", 230,
                                       sample=" 9999")
    column(p.add(chip), left)
    chip, fail_cash = counter_chip("Cash", (495, top + 418), "coin", YELLOW, "CashText", " 0", 250)
    column(p.add(chip), left)
    column(p.add(button("ReviveDiamonds", (360, top + 560), (460, 110), [call(G, "give3DiamondToReviveButtonClicked")],
                        text="REVIVE FOR 10", icon_name="diamond", color=BLUE, font=40)), right)
    column(p.add(button("Restart", (360, top + 690), (460, 110), [call(G, "RestartBtnClicked")], text="RESTART",
                        icon_name="restart", color=GREEN, font=42)), right)
    column(p.add(button("Home", (360, top + 815), (320, 100), [call(G, "HomebuttonClicked")], text="HOME",
                        icon_name="home", color=GREY, font=38)), right)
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
    return SimpleNamespace(pause_d=pause_d, revive_d=revive_d, ring=ring, count=count, fail_d=fail_d,
                           current_score=current_score, fail_best=fail_best, fail_diamonds=fail_diamonds,
                           fail_cash=fail_cash, nodia_d=nodia_d, complete_d=complete_d)
