"""The environment templates "city", "farm" and "snow": each dresses one stretch in stretch-local
coordinates, and the slot markers put a copy on stretch 1, 2 or 3. Which kind a slot gets is drawn
at random by the run controller, so a template carries only what belongs to its kind."""

import random

from . import env_city, env_farm, env_snow
from .env_common import FAR, NEAR, Plot, stretch_blocks
from .graph import Node
from .palette import GROUNDS
from .road import LEG, STRETCH_LEGS
from .shapes import mesh

KINDS = ("city", "farm", "snow")


def environment(kind):
    """A template dressing one stretch: ground, and scenery in the blocks beside the route."""
    rng = random.Random({"city": 11, "farm": 22, "snow": 33}[kind])
    ground = GROUNDS[kind]
    env = Node(kind, comment=f"the {kind} dressing of one stretch, in stretch-local coordinates")
    env.add(mesh("Ground", "plane", ground, (3, -0.01, LEG * STRETCH_LEGS / 2), (74, 1, LEG * STRETCH_LEGS), shadows=False))
    scenery = env.add(Node("Scenery"))
    dress = {"city": env_city.dress_city, "farm": env_farm.dress_farm, "snow": env_snow.dress_snow}[kind]
    for i, (z, depth, (xmin, xmax)) in enumerate(stretch_blocks()):
        block = scenery.add(Node(f"Block{i:02d}"))
        for side in (-1, 1):
            edge = xmin if side < 0 else xmax
            sname = "L" if side < 0 else "R"
            plots = [Plot(f"{sname}{s}", edge + side * (near + far) / 2, z, far - near, depth, side)
                     for s, (near, far) in enumerate((NEAR, FAR))]
            dress(block, rng, i, side, edge, z, depth, plots)
    return env
