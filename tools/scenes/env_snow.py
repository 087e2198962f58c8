"""The snow: snow banks along the bus lane, firs, snowmen, igloos, cabins, an ice rink with
skaters, and ploughs clearing car parks in rounds."""

from .env_common import circling
from .graph import Node
from .palette import GLASS, TYRE
from .shapes import composite, mesh
from .tables import choose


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

