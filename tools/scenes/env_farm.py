"""The farm: fences along the bus lane, crop fields, pastures with cows, orchards, hay yards with a
scarecrow, barns with silos, and tractors ploughing round their fields."""

from .env_common import circling, tree
from .palette import TYRE, shade
from .shapes import composite, mesh
from .tables import choose


def dress_farm(block, rng, i, side, edge, z, depth, plots):
    sname = plots[0].name[0]
    block.add(fence("Fence" + sname, edge + side * 2.6, z, depth))
    near, far = plots
    block.add(choose(rng, [(0.25, crop_field), (0.25, pasture), (0.15, orchard), (0.15, hay_yard),
                           (0.2, ploughing)])(near, rng))
    block.add(choose(rng, [(0.35, barn), (0.25, ploughing), (0.25, crop_field), (0.15, orchard)])(far, rng))


def fence(name, x, z, depth):
    """A wooden fence along the bus lane: two rails on posts."""
    length = depth - 0.6
    posts = int(length // 2.2) + 1
    parts = [mesh("RailHigh", "box", "#a47148", (0, 0.4, 0), (0.08, 0.1, length), shadows=False)]
    for k in range(posts):
        parts.append(mesh(f"Post{k + 1}", "box", "#7f5539", (0, 0.1, -length / 2 + k * length / (posts - 1)),
                          (0.14, 1.1, 0.14)))
    return composite(name, "box", "#a47148", (x, 0.45, z), (0.08, 0.1, length), parts)


def plot_ground(name, plot, color, inset=(0.8, 0.6), parts=()):
    """The ground of a plot, a thin slab; what stands on it goes into the returned holder, placed in
    world units from the plot's centre (heights from the ground)."""
    w, d = plot.width - inset[0], plot.depth - inset[1]
    ground = composite(name + plot.name, "box", color, (plot.x, 0.03, plot.z), (w, 0.06, d), list(parts))
    return ground, ground.children[0], w, d


def crop_field(plot, rng):
    col = ["#d9b44a", "#b7c95a", "#c8a165", "#9cc95a"][rng.randrange(4)]
    field, rows, w, d = plot_ground("Field", plot, col)
    for k in range(int((d - 1.2) // 1.4) + 1):
        rows.add(mesh(f"Row{k + 1}", "box", shade(col, 0.78), (0, 0.07, -d / 2 + 0.9 + k * 1.4), (w - 0.6, 0.14, 0.45),
                      shadows=False))
    return field


def cow(name, x, z, heading, rng):
    body = "#f8f9fa" if rng.random() < 0.6 else "#8d5b3a"
    c = composite(name, "box", body, (x, 0.82, z), (0.7, 0.7, 1.4), [
        mesh("Head", "box", body, (0, 0.25, 0.85), (0.45, 0.45, 0.5)),
        mesh("Snout", "box", "#f4acb7", (0, 0.15, 1.12), (0.35, 0.22, 0.08), shadows=False),
        mesh("Spot", "box", "#212529", (0.36, 0.1, -0.1), (0.02, 0.35, 0.5), shadows=False),
        mesh("LegFL", "box", "#495057", (-0.25, -0.6, 0.5), (0.16, 0.5, 0.16)),
        mesh("LegFR", "box", "#495057", (0.25, -0.6, 0.5), (0.16, 0.5, 0.16)),
        mesh("LegBL", "box", "#495057", (-0.25, -0.6, -0.5), (0.16, 0.5, 0.16)),
        mesh("LegBR", "box", "#495057", (0.25, -0.6, -0.5), (0.16, 0.5, 0.16)),
    ], rot=(0, heading, 0))
    c.comp("Animator", motion="bob", speed=rng.uniform(0.3, 0.6), amount=0.02)
    return c


def pasture(plot, rng):
    field, holder, w, d = plot_ground("Pasture", plot, "#95c46b")
    holder.add(mesh("Trough", "box", "#8d6e63", (w * 0.3, 0.2, d * 0.3), (1.4, 0.4, 0.5)))
    for k in range(rng.randrange(2, 4)):
        holder.add(cow(f"Cow{k + 1}", rng.uniform(-w / 2 + 1, w / 2 - 1), rng.uniform(-d / 2 + 1.2, d / 2 - 1.2),
                       rng.uniform(0, 360), rng))
    return field


def orchard(plot, rng):
    grove, holder, w, d = plot_ground("Orchard", plot, "#6f9e45", (1, 1))
    for row in range(2):
        for col in range(3):
            t = tree(f"Tree{row}{col}", -w / 2 + w * (col + 0.5) / 3, -d / 4 + row * d / 2, rng,
                     "#4c9a2a" if (row + col) % 2 else "#5aa832", 0.85)
            if rng.random() < 0.5:
                t.children[0].add(mesh("Fruit", "sphere", "#e63946", (0.5, 1.4, 0.5), (0.28, 0.28, 0.28), shadows=False))
            holder.add(t)
    return grove


def hay_yard(plot, rng):
    yard, holder, w, d = plot_ground("HayYard", plot, "#c8b273")
    for k in range(5):
        x = -w / 2 + 1.2 + (k % 3) * 1.6
        zz = -1.2 + (k // 3) * 2.6
        holder.add(mesh(f"Bale{k + 1}", "cylinder", "#e9c46a", (x, 0.52, zz), (1.1, 1.0, 1.1), rot=(90, 0, 0)))
    holder.add(scarecrow("Scarecrow", w * 0.25, 0.0))
    return yard


def scarecrow(name, x, z):
    return composite(name, "cylinder", "#7f5539", (x, 1.0, z), (0.1, 2.0, 0.1), [
        mesh("Arms", "box", "#7f5539", (0, 0.4, 0), (1.4, 0.08, 0.08)),
        mesh("Shirt", "box", "#bc4749", (0, 0.25, 0), (0.55, 0.7, 0.3)),
        mesh("Head", "sphere", "#f2cc8f", (0, 0.85, 0), (0.36, 0.36, 0.36)),
        mesh("Hat", "cylinder", "#6b4226", (0, 1.05, 0), (0.6, 0.06, 0.6), shadows=False),
    ])


def barn(plot, rng):
    w, h, d = min(plot.width - 3.5, 7.0), 3.6, plot.depth - 2.2
    parts = [mesh("RoofWest", "wedge", "#7f1d1d", (0, h / 2 + 0.9, -d / 4), (w + 0.4, 1.8, d / 2 + 0.2), rot=(0, 180, 0)),
             mesh("RoofEast", "wedge", "#7f1d1d", (0, h / 2 + 0.9, d / 4), (w + 0.4, 1.8, d / 2 + 0.2)),
             mesh("Door", "box", "#f1e3c6", (-plot.side * (w / 2 + 0.02), -h / 2 + 1.1, 0), (0.05, 2.2, 1.8),
                  shadows=False),
             mesh("DoorCross", "box", "#b23a2e", (-plot.side * (w / 2 + 0.04), -h / 2 + 1.1, 0), (0.04, 2.0, 0.12),
                  shadows=False),
             mesh("Loft", "box", "#f1e3c6", (-plot.side * (w / 2 + 0.02), h / 2 - 0.5, 0), (0.05, 0.7, 0.8),
                  shadows=False),
             # the silo beside the barn
             mesh("Silo", "cylinder", "#d9dde2", (plot.side * (w / 2 + 1.4), 1.0, d / 4), (2.2, 5.6, 2.2)),
             mesh("SiloCap", "sphere", "#9aa5b1", (plot.side * (w / 2 + 1.4), 3.8, d / 4), (2.2, 1.4, 2.2))]
    return composite("Barn" + plot.name, "box", "#b23a2e", (plot.x - plot.side * 0.8, h / 2, plot.z), (w, h, d), parts)


def tractor(name, heading):
    """A little red tractor: bonnet, cab, big wheels at the back, small ones at the front."""
    return composite(name, "box", "#d62828", (0, 0.9, 0), (1.0, 0.7, 1.6), [
        mesh("Cab", "box", "#d62828", (0, 0.7, -0.4), (1.0, 1.0, 0.9)),
        mesh("CabGlass", "box", "#8ecae6", (0, 0.8, -0.4), (1.04, 0.6, 0.7), shadows=False),
        mesh("CabRoof", "box", "#f8f9fa", (0, 1.25, -0.4), (1.2, 0.08, 1.1), shadows=False),
        mesh("Exhaust", "cylinder", "#343a40", (0.3, 0.8, 0.5), (0.1, 0.8, 0.1), shadows=False),
        mesh("WheelRearLeft", "cylinder", TYRE, (-0.62, -0.05, -0.45), (1.2, 0.3, 1.2), rot=(0, 0, 90)),
        mesh("WheelRearRight", "cylinder", TYRE, (0.62, -0.05, -0.45), (1.2, 0.3, 1.2), rot=(0, 0, 90)),
        mesh("WheelFrontLeft", "cylinder", TYRE, (-0.55, -0.3, 0.55), (0.7, 0.22, 0.7), rot=(0, 0, 90)),
        mesh("WheelFrontRight", "cylinder", TYRE, (0.55, -0.3, 0.55), (0.7, 0.22, 0.7), rot=(0, 0, 90)),
        mesh("HubRear", "cylinder", "#ffb703", (0, -0.05, -0.45), (0.5, 1.6, 0.5), rot=(0, 0, 90), shadows=False),
    ], rot=(0, heading, 0))

def ploughing(plot, rng):
    """A ploughed field with a tractor working its way round it."""
    w, d = plot.width - 0.8, plot.depth - 0.6
    radius = min(w, d) / 2 - 1.2
    ground = composite("Ploughed", "box", "#a0704a", (0, 0.04, 0), (w, 0.06, d), [
        mesh("Furrow", "cylinder", "#7a5230", (0, 0.05, 0), (radius * 2 + 1.2, 0.02, radius * 2 + 1.2), shadows=False),
        mesh("Unploughed", "cylinder", "#b7c95a", (0, 0.07, 0), (radius * 2 - 1.0, 0.02, radius * 2 - 1.0),
             shadows=False),
    ])
    return circling("Tractor" + plot.name, plot.x, plot.z, radius, -rng.uniform(0.035, 0.05), tractor("Tractor", 0),
                    ground)

