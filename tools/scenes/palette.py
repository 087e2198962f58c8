"""The colours of the scenes, read from tables/colours.json, and the one colour operation the
models use (a shade darker or lighter)."""

from .tables import table

_COLOURS = table("colours")
_UI, _SKIN, _VEHICLE = _COLOURS["ui"], _COLOURS["skin"], _COLOURS["vehicle"]

# text and buttons of every screen
NAVY = _UI["navy"]
DIM = _UI["dim"]
WHITE = _UI["white"]
CREAM = _UI["cream"]
YELLOW = _UI["yellow"]
ORANGE = _UI["orange"]
GREEN = _UI["green"]
BLUE = _UI["blue"]
RED = _UI["red"]
GREY = _UI["grey"]
DARK_TEXT = _UI["darkText"]
CLEAR = _UI["clear"]

# the skin behind them
PANEL = _SKIN["panel"]
CARD = _SKIN["card"]
GLASS_BTN = _SKIN["glassButton"]   # round icon buttons over the 3D view
CHIP = _SKIN["chip"]

# buses and traffic
GLASS = _VEHICLE["glass"]
TYRE = _VEHICLE["tyre"]
RIM = _VEHICLE["rim"]
VEHICLE_COLORS = _COLOURS["trafficPaint"]
TRAFFIC_BUS_COLORS = _COLOURS["trafficBusPaint"]

# environments
CITY_COLORS = _COLOURS["cityBuildings"]
WINDOW = _COLOURS["cityWindows"]
GROUNDS = _COLOURS["grounds"]


def shade(color, factor):
    """`color` darkened (factor < 1) or lightened towards white (factor > 1)."""
    r, g, b = (int(color[k:k + 2], 16) for k in (1, 3, 5))
    if factor <= 1:
        r, g, b = (v * factor for v in (r, g, b))
    else:
        r, g, b = (v + (255 - v) * (factor - 1) for v in (r, g, b))
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in (r, g, b))
