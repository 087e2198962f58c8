"""What the three environments share: the blocks of a stretch between its streets, the plots
beside the route in each block, trees, and the pivot that carries whatever drives round in
circles in a template (traffic paths are world points, but a template goes to any of three
places, so what moves in one turns round a spinning pivot instead)."""

from .graph import Node
from .palette import shade
from .road import LEG, LEGS, STREET_AT, STREET_WIDTH, STRETCH_LEGS, on_leg
from .shapes import composite, mesh

def route_x_range(z0, z1):
    """Least and greatest x of the route between z0 and z1 (sampled along the legs)."""
    xs = []
    for g in range(LEGS):
        for k in range(9):
            x, z = on_leg(g, k / 8)
            if z0 <= z <= z1:
                xs.append(x)
    return min(xs), max(xs)


def stretch_blocks():
    """The blocks of one stretch (stretch-local): for each gap between two streets, its centre z,
    its depth and the least and greatest x of the route beside it."""
    blocks = []
    half = STREET_WIDTH / 2 + 0.5
    for i in range(STRETCH_LEGS):
        z0 = LEG * i + LEG * STREET_AT + half
        z1 = LEG * (i + 1) + LEG * STREET_AT - half
        blocks.append(((z0 + z1) / 2, z1 - z0, route_x_range(z0, z1)))
    return blocks


NEAR, FAR = (4.5, 13.5), (15.0, 27.0)   # plots beside the route, in units from its edge


class Plot:
    """One plot beside the route: its centre, its size across (x) and along (z) the road, and the
    side of the route it lies on (-1 west, +1 east)."""

    def __init__(self, name, x, z, width, depth, side):
        self.name, self.x, self.z, self.width, self.depth, self.side = name, x, z, width, depth, side


def tree(name, x, z, rng, crown_color="#3f8f3a", scale=1.0):
    crown = rng.uniform(1.8, 2.6) * scale
    trunk = 1.6 * scale
    return composite(name, "cylinder", "#7a5230", (x, trunk / 2, z), (0.32 * scale, trunk, 0.32 * scale), [
        mesh("Crown", "sphere", crown_color, (0, trunk / 2 + crown * 0.4, 0), (crown, crown * 0.9, crown)),
        mesh("Top", "sphere", shade(crown_color, 1.12), (0, trunk / 2 + crown * 0.8, 0), (crown * 0.6, crown * 0.55,
                                                                                              crown * 0.6)),
    ])


def circling(name, x, z, radius, speed, vehicle, under=None):
    """A vehicle driving round in a circle: it hangs off a pivot that the window spins (its path
    needs no world points, so it goes with the environment wherever the copy is placed)."""
    holder = Node(name, pos=[x, 0, z])
    if under:
        holder.add(under)
    pivot = holder.add(Node("Pivot").comp("Animator", motion="spin", speed=speed, amount=1))
    vehicle.pos = [radius, vehicle.pos[1], 0]
    pivot.add(vehicle)
    return holder

