"""The dialogs of the menu: settings (the sound switch and the follow links), rate us, the daily
chest with its seven days (rewards from tables/chest.json), reward collected, all buses unlocked,
and leave the game."""

from types import SimpleNamespace

from .graph import Node, call
from .palette import BLUE, CARD, CREAM, GREEN, GREY, RED, WHITE, YELLOW
from .tables import table
from .widgets import TOUCH, body, button, dialog, icon, label, landscape, panel, round_button


def build(canvas, scripts):
    M, Q, R = scripts.M, scripts.Q, scripts.R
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
    p.add(body("Body", (360, top + 180), "Rate Crosstown Bus\non the store!"))
    for k in range(5):
        p.add(icon(f"Star{k + 1}", (200 + k * 80, top + 285), (66, 66), "star", YELLOW))
    p.add(button("Like", (220, top + 445), (230, 100), [call(M, "LikeButtonClicked")], text="RATE", icon_name="heart",
                 color=GREEN))
    p.add(button("Later", (500, top + 445), (230, 100), [call(M, "LaterButtonClicked")], text="LATER", color=GREY))
    menu_dialogs.add(rate_d)

    # Held sideways, the seven days stand in one row under the timer, on a panel as wide as the
    # row: two rows of cards would be taller than a phone's landscape screen.
    wide_w, wide_h = 1200, 620
    chest_d, p, top = dialog("ChestDialog", "DAILY CHEST", 950, top=170, width=660, wide=(wide_w, wide_h))
    wide_top = top + 950 / 2 - wide_h / 2
    close = p.add(round_button("Close", (622, top + 66), [call(R, "CrossClick")], "close", color=RED))
    landscape(close, (360 + wide_w / 2 - 68, wide_top + 66))
    caption = p.add(label("TimerCaption", (360, top + 158), (540, 44), "NEXT REWARD IN", 28, CREAM, bold=True))
    landscape(caption, (360, wide_top + 158))
    chest_timer = p.add(label("ChestTimer", (360, top + 208), (320, 60), "24:00:00", 46, WHITE, bold=True,
                              sample="24:00:00"))
    landscape(chest_timer, (360, wide_top + 208))
    rewards = table("chest")["rewards"]
    collect_buttons, locks, marks, animators = [], [], [], []
    for k, reward in enumerate(rewards):
        cx = 120 + k * 160 if k < 4 else 200 + (k - 4) * 160
        cy = top + 425 if k < 4 else top + 765
        card = p.add(panel(f"Day{k + 1}", (cx, cy), (150, 310), CARD, radius=22))
        landscape(card, (360 + (k - 3) * 160, wide_top + 410))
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
    return SimpleNamespace(settings_d=settings_d, sound_off=sound_off, sound_on=sound_on, rate_d=rate_d,
                           chest_d=chest_d, chest_timer=chest_timer, collect_buttons=collect_buttons, locks=locks,
                           marks=marks, animators=animators, collected_d=collected_d, all_d=all_d, exit_d=exit_d)
