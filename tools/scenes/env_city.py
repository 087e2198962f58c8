"""The city: raised pavements, shops, flats, towers and pocket parks, and street lamps on
alternate sides, one of them with a failing bulb that flickers."""

from .env_common import tree
from .graph import Node
from .palette import CITY_COLORS, WINDOW, shade
from .shapes import composite, mesh
from .tables import choose

FLICKER_BLOCK = 2   # the block whose lamp has the failing bulb


def dress_city(block, rng, i, side, edge, z, depth, plots):
    sname = plots[0].name[0]
    # a raised pavement from the bus lane's kerb to the end of the block
    block.add(mesh("Pavement" + sname, "box", "#b1b6bd", (edge + side * 15.5, 0.06, z), (27.2, 0.12, depth),
                   shadows=False))
    near, far = plots
    block.add(choose(rng, [(0.55, shop), (0.25, lambda p, r: apartment(p, r, r.uniform(6.0, 10.0))),
                           (0.2, pocket_park)])(near, rng))
    block.add(choose(rng, [(0.75, tower), (0.25, lambda p, r: apartment(p, r, r.uniform(8.0, 12.0)))])(far, rng))
    # street lamps on alternate sides, at the corner of the street before the block
    if (i % 2 == 0) == (side < 0):
        block.add(street_lamp("Lamp" + sname, edge + side * 2.3, z - depth / 2 + 0.9, side, lit=i % 2 == 0,
                              flicker=i == FLICKER_BLOCK))


def street_lamp(name, x, z, side, lit, flicker):
    """A lamp post whose arm reaches over the kerb; a lit one carries a point light (the window draws
    the nearest few), the failing one flickers."""
    post = composite(name, "cylinder", "#3a4450", (x, 2.1, z), (0.16, 4.2, 0.16), [
        mesh("Arm", "box", "#3a4450", (-side * 0.55, 2.0, 0), (1.1, 0.1, 0.12), shadows=False),
        mesh("Head", "box", "#fff1c9", (-side * 1.05, 1.9, 0), (0.5, 0.14, 0.3), emissive=True, shadows=False),
        mesh("Base", "cylinder", "#2b323b", (0, -1.9, 0), (0.32, 0.4, 0.32), shadows=False),
    ])
    if lit or flicker:
        bulb = Node("Bulb", pos=[x - side * 1.05, 3.6, z])
        bulb.comp("Light", kind="point", color=[0.5, 0.42, 0.26], intensity=4.5, range=6)
        if flicker:
            bulb.comp("LightControl")
        holder = Node(name + "Light")
        holder.add(post, bulb)
        return holder
    return post


def window_bands(w, h, d, floors, color=WINDOW, start=1.2):
    """Glass bands around a building, one per floor, in the building's own units."""
    out = []
    step = (h - start) / floors
    for f in range(floors):
        y = -h / 2 + start + f * step + step * 0.3
        out.append(mesh(f"Floor{f + 1}", "box", color, (0, y, 0), (w + 0.06, step * 0.45, d + 0.06), shadows=False))
    return out


def shop(plot, rng):
    w, d = plot.width - rng.uniform(0.8, 1.8), plot.depth - rng.uniform(0.8, 1.6)
    h = rng.uniform(3.6, 5.0)
    col = CITY_COLORS[rng.randrange(len(CITY_COLORS))]
    awning = ["#e63946", "#2a9d8f", "#f4a261", "#457b9d", "#ffb703"][rng.randrange(5)]
    face = -plot.side * (w / 2 + 0.02)   # the shop front faces the bus lane
    parts = [
        mesh("Roof", "box", shade(col, 0.7), (0, h / 2 + 0.1, 0), (w + 0.2, 0.2, d + 0.2), shadows=False),
        mesh("Window", "box", "#8ecae6", (face, -h / 2 + 1.3, 0), (0.05, 1.6, d * 0.7), shadows=False),
        mesh("Awning", "box", awning, (face - plot.side * 0.5, -h / 2 + 2.4, 0), (1.0, 0.12, d * 0.8), shadows=False),
        mesh("Sign", "box", "#fff3b0", (face, -h / 2 + 3.0, 0), (0.06, 0.5, d * 0.5), emissive=True, shadows=False),
        mesh("AirCon", "box", "#aab3bd", (plot.side * w * 0.2, h / 2 + 0.45, d * 0.2), (1.0, 0.5, 1.0), shadows=False),
    ]
    return composite("Shop" + plot.name, "box", col, (plot.x, h / 2 + 0.12, plot.z), (w, h, d), parts)


def apartment(plot, rng, h):
    w, d = plot.width - rng.uniform(0.6, 1.6), plot.depth - rng.uniform(0.6, 1.4)
    col = CITY_COLORS[rng.randrange(len(CITY_COLORS))]
    parts = [mesh("Roof", "box", shade(col, 0.65), (0, h / 2 + 0.12, 0), (w + 0.3, 0.24, d + 0.3), shadows=False)]
    parts += window_bands(w, h, d, max(2, int(h // 2.6)))
    if rng.random() < 0.6:
        parts.append(mesh("Tank", "cylinder", "#8d6e63", (w * 0.2, h / 2 + 0.9, -d * 0.15), (1.2, 1.4, 1.2),
                          shadows=False))
    return composite("Flats" + plot.name, "box", col, (plot.x, h / 2 + 0.12, plot.z), (w, h, d), parts)


def tower(plot, rng):
    h = rng.uniform(11.0, 22.0)
    w, d = plot.width - rng.uniform(1.0, 3.0), plot.depth - rng.uniform(0.8, 1.6)
    col = ["#6c7a89", "#4f5d75", "#8d99ae", "#5e6472", "#7d8597", "#9aa5b1"][rng.randrange(6)]
    glass = ["#35607a", "#2f4858", "#3d5a80", "#4a6d7c"][rng.randrange(4)]
    parts = [mesh("Crown", "box", shade(col, 0.75), (0, h / 2 + 0.3, 0), (w * 0.7, 0.6, d * 0.7), shadows=False)]
    parts += window_bands(w, h, d, int(h // 2.8), glass)
    if rng.random() < 0.5:
        parts.append(mesh("Mast", "cylinder", "#c9ced6", (w * 0.15, h / 2 + 1.8, 0), (0.14, 3.0, 0.14), shadows=False))
        parts.append(mesh("Beacon", "sphere", "#ff3b30", (w * 0.15, h / 2 + 3.35, 0), (0.3, 0.3, 0.3), emissive=True,
                          shadows=False))
    return composite("Tower" + plot.name, "box", col, (plot.x, h / 2 + 0.12, plot.z), (w, h, d), parts)

def pocket_park(plot, rng):
    park = composite("Park" + plot.name, "box", "#6fa35a", (plot.x, 0.15, plot.z), (plot.width - 1, 0.1,
                                                                                    plot.depth - 1), [
        mesh("Path", "box", "#d8cfc0", (0, 0.06, 0), (plot.width - 1, 0.02, 1.0), shadows=False),
        mesh("Bench", "box", "#7b5e3b", (0, 0.35, 1.0), (1.6, 0.12, 0.5)),
        mesh("Fountain", "cylinder", "#b0bec5", (plot.width * 0.2, 0.25, -1.8), (2.0, 0.4, 2.0)),
        mesh("Water", "cylinder", "#4fc3f7", (plot.width * 0.2, 0.47, -1.8), (1.6, 0.04, 1.6), shadows=False),
    ])
    holder = park.children[0]
    for k in range(2):
        t = tree(f"Tree{k + 1}", (k - 0.5) * plot.width * 0.55, 2.6 * (1 if k else -1), rng)
        t.pos = [t.pos[0], t.pos[1] - 0.15, t.pos[2]]
        holder.add(t)
    return park

