"""The garage's showroom, far from the road: walls, a turntable under spotlights, and on it the 14
bus models, each with its caption, which the garage shows one at a time."""

from .buses import BUSES, bus_card, bus_model
from .graph import Node
from .palette import YELLOW
from .shapes import look_angles, mesh
from .widgets import ui


def span_of(items):
    """Centre and size of the smallest rect round the UI rects of `items`."""
    boxes = [(c[0] - w / 2, c[1] - h / 2, c[0] + w / 2, c[1] + h / 2)
             for c, (w, h) in ((i.component("UIRect")["center"], i.component("UIRect")["size"]) for i in items)]
    x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
    x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
    return ((x0 + x1) / 2, (y0 + y1) / 2), (x1 - x0, y1 - y0)


def showroom():
    """Returns the showroom (it comes first in the scene, so its camera is the one in use while
    it shows) and its bus models in the garage's order."""
    room = Node("CarSelectionScene", pos=[400, 0, -100], active=False,
                comment="the garage's showroom, far from the road; its camera comes first in the scene")
    cam_pos, cam_target = (0, 6.8, -17.5), (0, 1.0, 0)
    room.add(Node("GarageCam", pos=list(cam_pos), rot=look_angles(cam_pos, cam_target))
             .comp("Camera", fieldOfView=42))
    room.add(mesh("Floor", "plane", "#2c3440", (0, 0, 0), (60, 1, 60), shadows=False))
    for k in range(-5, 6):   # floor tiles' seams
        room.add(mesh(f"Seam{k + 5}", "plane", "#262d37", (k * 3.0, 0.004, 0), (0.08, 1, 60), shadows=False))
    room.add(mesh("BackWall", "box", "#3d4b5c", (0, 6, 9), (40, 12, 0.5)))
    room.add(mesh("WallBand", "box", "#c99a2e", (0, 1.2, 8.72), (40, 0.4, 0.05), shadows=False))
    room.add(mesh("WallLeft", "box", "#354252", (-12, 6, 0), (0.5, 12, 24)))
    room.add(mesh("WallRight", "box", "#354252", (12, 6, 0), (0.5, 12, 24)))
    room.add(mesh("Turntable", "cylinder", "#5d6777", (0, 0.1, 0), (8.5, 0.2, 8.5)))
    room.add(mesh("TurntableTop", "cylinder", "#6c7686", (0, 0.21, 0), (7.6, 0.02, 7.6), shadows=False))
    room.add(mesh("TurntableRing", "cylinder", YELLOW, (0, 0.05, 0), (9.1, 0.1, 9.1), emissive=True))
    for k, x in enumerate((-5, 5)):
        room.add(Node(f"Spot{k + 1}", pos=[x, 6, -3]).comp("Light", kind="point", color=[0.4, 0.38, 0.34],
                                                             intensity=2.5, range=14))
    display = room.add(Node("Display", pos=[0, 0.2, 0]))
    cars = []
    for k, spec in enumerate(BUSES):
        car = display.add(bus_model(f"Bus{k:02d}", spec, active=(k == 0)))
        car.comp("Animator", motion="spin", speed=0.08, amount=1)
        # its caption in the garage's layout: shown with the bus, since it hangs under it; the
        # caption's rect spans its lines (it draws nothing itself), so on a wide screen the lines
        # move as one and the speed's word stays beside its bar
        items = bus_card(spec)
        caption = car.add(ui("Caption", *span_of(items)))
        for item in items:
            caption.add(item)
        cars.append(car)
    return room, cars
