"""The garage's buttons: back, cash, paging left and right, the price of a bus not owned yet, buy
or select, the video for cash, and the buy and not-enough-cash dialogs."""

from types import SimpleNamespace

from .graph import Node, call
from .palette import BLUE, GREEN, ORANGE, RED, YELLOW
from .widgets import body, button, counter_chip, dialog, icon, label, landscape, panel, round_button


def build(canvas, scripts):
    B = scripts.B
    gar = canvas.add(Node("CarSelectionButtons", active=False, comment="the garage's buttons"))
    gar.layer = True
    gar.add(panel("TopBar", (360, 66), (720, 132), "#1d2b3abf"))
    gar.add(round_button("Back", (66, 66), [call(B, "BackButtonClicked")], "back"))
    # between the back button and the cash; on a landscape screen, where those two keep to its
    # edges, in the middle of the top bar
    gar.add(landscape(label("Title", (290, 66), (300, 80), "GARAGE", 52, YELLOW, bold=True), (360, 66)))
    chip, cash_text = counter_chip("Cash", (578, 66), "coin", YELLOW, "CashText", " 0", 250)
    gar.add(chip)
    gar.add(round_button("Left", (70, 610), [call(B, "LeftButtonClicked")], "back", size=110))
    gar.add(round_button("Right", (650, 610), [call(B, "RightButtonClicked")], "next", size=110))
    # The group has the price chip's rect (and draws nothing itself), so on a wide screen the lock
    # stays on the chip instead of keeping to the left edge on its own.
    # Held sideways, the bus on its turntable is small in the middle of a low screen: the price,
    # buy or select and the video stand in a column at its right instead of over it, below the
    # bus's caption and clear of the paging arrow even on a 568 x 320 screen.
    side_x, chip_y, buy_y, video_y = 650, 952, 1066, 1190
    locked = gar.add(Node("Locked", comment="shown while the bus on show is not owned yet")
                     .comp("UIRect", center=[360, 900], size=[420, 84]))
    landscape(locked, (side_x, chip_y), (370, 84))
    landscape(locked.add(panel("PriceChip", (360, 900), (420, 84), "#1d2b3ae6", radius=42)), size=(370, 84))
    landscape(locked.add(icon("Lock", (196, 900), (56, 56), "lock", YELLOW)), (side_x - 149, chip_y))
    price = gar.add(label("BusPriceText", (384, 900), (330, 80), "", 44, YELLOW, bold=True, sample="Price 15000"))
    landscape(price, (side_x + 32, chip_y), (300, 80))
    buy = gar.add(button("BuyButton", (360, 1020), (360, 120), [call(B, "BuyButtonClicked")], text="BUY",
                         icon_name="cart", color=ORANGE, font=52, active=False))
    buy.overlay = True   # takes the select button's place for a bus not owned yet
    select = gar.add(button("SelectButton", (360, 1020), (360, 120), [call(B, "SelectButtonClicked")], text="SELECT",
                            icon_name="check", color=GREEN, font=52))
    video_btn = gar.add(button("VideoButton", (360, 1168), (280, 100), [call(B, "VideoButtonClicked")], text="+500",
                               icon_name="video", color=BLUE, font=40))
    for node, y in ((buy, buy_y), (select, buy_y), (video_btn, video_y)):
        landscape(node, (side_x, y))
    buy_dialog, p, top = dialog("BuyDialog", "BUY THIS BUS?", 440)
    p.add(body("Body", (360, top + 185), "The price comes off your cash."))
    p.add(button("Yes", (220, top + 340), (230, 100), [call(B, "YesButtonClickedBuyDialog")], text="YES", color=GREEN))
    p.add(button("No", (500, top + 340), (230, 100), [call(B, "NoButtonClickedBuyDialog")], text="NO", color=RED))
    gar.add(buy_dialog)
    cash_dialog, p, top = dialog("NotEnoughCashDialog", "NOT ENOUGH CASH", 440)
    p.add(body("Body", (360, top + 185), "Drive more runs or watch a video for cash."))
    p.add(button("Ok", (360, top + 340), (260, 100), [call(B, "OkButtonNotEnoughCash")], text="OK", color=BLUE))
    gar.add(cash_dialog)
    return SimpleNamespace(gar=gar, cash_text=cash_text, locked=locked, price=price, buy=buy, select=select,
                           video_btn=video_btn, buy_dialog=buy_dialog, cash_dialog=cash_dialog)
