"""The main menu: cash, diamond and best-score chips, the rewarded video and the daily chest,
the title, Play, the garage, and the row of settings, rate, more apps and quit."""

from types import SimpleNamespace

from .graph import Node, call
from .palette import BLUE, CHIP, GREEN, ORANGE, WHITE, YELLOW
from .fonts import typeface
from .widgets import button, counter_chip, label, landscape, panel, round_button, ui


def build(canvas, scripts):
    M = scripts.M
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
    # Held sideways the screen is too low for the title over Play over the garage: the title's two
    # words stand on one line, and Play and the garage side by side under it.
    title = main.add(panel("Title", (360, 452), (640, 236), "#1d2b3acc", radius=36))
    wide_title_y, gap = 522, 24
    widths = [typeface(True).width("CROSSTOWN", 80), typeface(True).width("BUS", 96)]
    wide_title = widths[0] + gap + widths[1]
    landscape(title, (360, wide_title_y), (wide_title + 36, 140))
    line1 = title.add(label("Line1", (360, 400), (600, 100), "CROSSTOWN", 80, YELLOW, bold=True))
    landscape(line1, (360 - wide_title / 2 + widths[0] / 2, wide_title_y), (widths[0] + 10, 100))
    line2 = title.add(label("Line2", (360, 500), (600, 116), "BUS", 96, WHITE, bold=True))
    landscape(line2, (360 + wide_title / 2 - widths[1] / 2, wide_title_y), (widths[1] + 10, 116))
    play = main.add(button("Play", (360, 862), (420, 140), [call(M, "PlayButtonClicked")], text="PLAY",
                           icon_name="play", color=GREEN, font=64))
    garage = main.add(button("GarageButton", (360, 1020), (360, 110), [call(M, "CarSelectionButtonClicked")],
                             text="GARAGE", icon_name="bus", color=BLUE, font=44))
    landscape(play, (360 - 410 + 210, 1000))
    landscape(garage, (360 + 410 - 180, 1000))
    row = [("Settings", "gear", "SettingbuttonClicked"), ("Rate", "star", "ShowRateDialog"),
           ("MoreApps", "menu", "MoreAppsButtonClicked"), ("Quit", "exit", "QuitButtonClicked")]
    # One group with the row's rect (drawing nothing, taking no taps), so on a wide screen the row
    # keeps to the bottom edge whole and centred rather than coming apart at the screen's sides.
    buttons = main.add(ui("RoundButtons", (360, 1172), (554, 104)))
    for k, (name, ic, method) in enumerate(row):
        buttons.add(round_button(name, (135 + k * 150, 1172), [call(M, method)], ic, size=104))
    return SimpleNamespace(main=main, totalcash=totalcash, menu_diamonds=menu_diamonds, best_text=best_text)
