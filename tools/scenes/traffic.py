"""Traffic: the vehicle kinds, the vehicles of each street, and the three waves. Wave 1 (a scene
group) runs on the streets of stretch 1, wave 2 (template) on stretch 2 and wave 3 on stretch 3;
each wave also covers the first streets of the next stretch, so the streets ahead are busy when
the waves switch. Lanes have speeds and spacings of their own; the vehicles per lane and their
speed rise along each wave and from wave to wave (tables/traffic.json). The start-up autoplay
drives only the first legs, so the template "Level3Traffic" is copied only if the second
traffic-start trigger is reached before the first restart; otherwise wave 3 is the scene's standby
group, which therefore holds the same vehicles, shown (its group hidden) since nothing fills it
in."""

import random
from types import SimpleNamespace

from .graph import Node, num
from .palette import GLASS, TRAFFIC_BUS_COLORS, TYRE, VEHICLE_COLORS, shade
from .road import LANE, STREET_HALF, STRETCH_LEGS, street_center
from .shapes import composite, mesh
from .tables import choose, table

_TRAFFIC = table("traffic")
# per wave: the legs whose streets it runs
WAVE_STREETS = [range(first, last + 1) for first, last in _TRAFFIC["streets"]]
# shares of each kind on a street: more lorries and buses the further the road goes
KINDS = [[(share, kind) for kind, share in shares.items()] for shares in _TRAFFIC["kinds"]]
MIN_ROOM = _TRAFFIC["minRoom"]   # least clear road between two vehicles of a lane, in units
# Per wave, from its first street to the last of its own stretch: vehicles per lane and lane speed
# (units/s). Each wave starts where the one before it left off, so the road only gets harder.
WAVE_DENSITY = _TRAFFIC["perLane"]
WAVE_SPEED = _TRAFFIC["speed"]
COUNT_JITTER = _TRAFFIC["countJitter"]
MAX_PER_LANE = _TRAFFIC["maxPerLane"]
SPEED_JITTER = _TRAFFIC["speedJitter"]


class VehicleKind:
    """What a traffic vehicle looks like: its body (root) size and height, its collider in world
    units relative to the body's centre, and the parts on it."""

    def __init__(self, color, y, body, collider_center, collider_size, parts):
        self.color, self.y, self.body = color, y, body
        self.collider_center, self.collider_size = collider_center, collider_size
        self.parts = parts

    @property
    def reach(self):
        """How far the collider reaches ahead of and behind the body's centre."""
        return self.collider_size[2] / 2 + abs(self.collider_center[2])


def wheels(half_width, y, zs, radius, width=0.26):
    out = []
    for k, z in enumerate(zs):
        for side, x in (("Left", -half_width), ("Right", half_width)):
            out.append(mesh(f"Wheel{k + 1}{side}", "cylinder", TYRE, (x, y, z), (radius * 2, width, radius * 2),
                            rot=(0, 0, 90), shadows=False))
    return out


def lights(half_width, y, front, back):
    return [
        mesh("HeadlightLeft", "box", "#fff6d5", (-half_width + 0.3, y, front), (0.34, 0.16, 0.04), emissive=True,
             shadows=False),
        mesh("HeadlightRight", "box", "#fff6d5", (half_width - 0.3, y, front), (0.34, 0.16, 0.04), emissive=True,
             shadows=False),
        mesh("TaillightLeft", "box", "#ff3b30", (-half_width + 0.25, y, back), (0.3, 0.16, 0.04), emissive=True,
             shadows=False),
        mesh("TaillightRight", "box", "#ff3b30", (half_width - 0.25, y, back), (0.3, 0.16, 0.04), emissive=True,
             shadows=False),
    ]


def vehicle_kind(kind, color, rng):
    if kind in ("car", "taxi"):
        color = "#f4c430" if kind == "taxi" else color
        parts = [
            mesh("Cabin", "box", shade(color, 0.92), (0, 0.6, -0.25), (1.7, 0.52, 2.1), shadows=False),
            mesh("Glass", "box", GLASS, (0, 0.6, -0.25), (1.74, 0.36, 1.9), shadows=False),
            mesh("Windshield", "box", GLASS, (0, 0.58, 0.82), (1.5, 0.4, 0.06), rot=(-30, 0, 0), shadows=False),
        ]
        parts += wheels(0.86, -0.34, (1.25, -1.25), 0.34) + lights(0.95, 0.02, 2.01, -2.01)
        if kind == "taxi":
            parts.append(mesh("TaxiSign", "box", "#fff3b0", (0, 0.96, -0.25), (0.6, 0.2, 0.3), emissive=True,
                              shadows=False))
            parts.append(mesh("Checker", "box", "#212529", (0, 0.0, 0), (1.92, 0.12, 3.0), shadows=False))
        return VehicleKind(color, 0.72, (1.9, 0.72, 4.0), (0, 0.25, 0), (1.9, 1.4, 4.0), parts)
    if kind == "van":
        parts = [
            mesh("Windshield", "box", GLASS, (0, 0.35, 2.31), (1.8, 0.55, 0.04), shadows=False),
            mesh("SideWindowLeft", "box", GLASS, (-1.01, 0.38, 1.5), (0.04, 0.5, 1.2), shadows=False),
            mesh("SideWindowRight", "box", GLASS, (1.01, 0.38, 1.5), (0.04, 0.5, 1.2), shadows=False),
            mesh("Stripe", "box", shade(color, 0.7), (0, -0.2, 0), (2.04, 0.18, 4.0), shadows=False),
        ]
        parts += wheels(0.92, -0.72, (1.5, -1.5), 0.36) + lights(1.0, -0.35, 2.31, -2.31)
        return VehicleKind(color, 1.12, (2.0, 1.5, 4.6), (0, 0, 0), (2.0, 1.5, 4.6), parts)
    if kind == "pickup":
        parts = [
            mesh("Cab", "box", color, (0, 0.55, 0.5), (1.9, 0.8, 1.8)),
            mesh("CabGlass", "box", GLASS, (0, 0.62, 0.5), (1.94, 0.46, 1.5), shadows=False),
            mesh("BedLeft", "box", shade(color, 0.85), (-0.9, 0.35, -1.35), (0.1, 0.4, 2.0), shadows=False),
            mesh("BedRight", "box", shade(color, 0.85), (0.9, 0.35, -1.35), (0.1, 0.4, 2.0), shadows=False),
            mesh("Tailgate", "box", shade(color, 0.85), (0, 0.35, -2.3), (1.9, 0.4, 0.1), shadows=False),
            mesh("Load", "box", ["#a47148", "#6c757d", "#e9c46a"][rng.randrange(3)], (0, 0.4, -1.3), (1.3, 0.5, 1.2),
                 shadows=False),
        ]
        parts += wheels(0.9, -0.38, (1.45, -1.4), 0.4) + lights(0.95, 0.0, 2.36, -2.36)
        return VehicleKind(color, 0.8, (1.95, 0.7, 4.7), (0, 0.3, 0), (1.95, 1.6, 4.7), parts)
    if kind == "bus":
        color = TRAFFIC_BUS_COLORS[rng.randrange(len(TRAFFIC_BUS_COLORS))]
        parts = [
            mesh("WindowsLeft", "box", GLASS, (-1.21, 0.35, -0.2), (0.04, 0.7, 6.6), shadows=False),
            mesh("WindowsRight", "box", GLASS, (1.21, 0.35, -0.2), (0.04, 0.7, 6.6), shadows=False),
            mesh("Windshield", "box", GLASS, (0, 0.3, 3.81), (2.1, 1.0, 0.04), shadows=False),
            mesh("Roof", "box", shade(color, 0.82), (0, 1.3, 0), (2.2, 0.12, 7.2), shadows=False),
            mesh("Stripe", "box", "#f8f9fa", (0, -0.45, 0), (2.44, 0.16, 7.6), shadows=False),
            mesh("Sign", "box", "#ffb545", (0, 0.98, 3.82), (1.4, 0.22, 0.04), emissive=True, shadows=False),
        ]
        parts += wheels(1.1, -1.0, (2.6, -2.4), 0.44, 0.3) + lights(1.2, -0.75, 3.81, -3.81)
        return VehicleKind(color, 1.7, (2.4, 2.5, 7.6), (0, 0, 0), (2.4, 2.5, 7.6), parts)
    # truck: the root is the cargo box, the cab sits ahead of it
    cargo = ["#e9ecef", "#ffd166", "#8ecae6", "#f8f9fa"][rng.randrange(4)]
    parts = [
        mesh("Cab", "box", color, (0, -0.3, 3.2), (2.3, 1.7, 1.7)),
        mesh("CabWindow", "box", GLASS, (0, 0.1, 4.06), (2.0, 0.6, 0.04), shadows=False),
        mesh("CabSide", "box", GLASS, (0, 0.1, 3.4), (2.34, 0.5, 0.8), shadows=False),
        mesh("Band", "box", color, (0, -0.6, 0), (2.44, 0.3, 4.64), shadows=False),
        mesh("Bumper", "box", "#2b2d33", (0, -1.05, 4.1), (2.3, 0.2, 0.1), shadows=False),
    ]
    parts += wheels(1.05, -1.15, (3.1, -0.6, -1.6), 0.4, 0.3)
    parts += lights(1.1, -0.85, 4.06, -2.31)
    return VehicleKind(cargo, 1.6, (2.4, 2.3, 4.6), (0, -0.1, 0.9), (2.4, 2.5, 6.4), parts)


def street_difficulty(g, wave):
    """0 at the wave's first street, 1 at the last street of its own stretch."""
    first = WAVE_STREETS[wave][0]
    last = STRETCH_LEGS * (wave + 1) - 1
    return min(1.0, max(0.0, (g - first) / (last - first)))


def street_traffic(g, wave):
    """The vehicles of the street across leg g, as wave `wave` runs it: per lane (one each way) a
    speed of its own and vehicles at uneven spacing, never closer than MIN_ROOM of clear road so a
    bus that waits can always cross between them."""
    rng = random.Random(1000 * (wave + 1) + g)
    d = street_difficulty(g, wave)
    cx, cz = street_center(g)
    span = STREET_HALF * 2
    (n0, n1), (v0, v1) = WAVE_DENSITY[wave], WAVE_SPEED[wave]
    out = []
    for lane, (direction, dz) in enumerate(((1, -LANE), (-1, LANE))):
        speed = round((v0 + (v1 - v0) * d) * rng.uniform(*SPEED_JITTER), 2)
        count = max(1, min(MAX_PER_LANE, round(n0 + (n1 - n0) * d + rng.uniform(-COUNT_JITTER, COUNT_JITTER))))
        kinds = []
        for k in range(count):
            kind = choose(rng, KINDS[wave])
            kinds.append(vehicle_kind(kind, VEHICLE_COLORS[rng.randrange(len(VEHICLE_COLORS))], rng))
        # share out the free road: each gap gets MIN_ROOM plus a random part of what is left
        free = span - sum(2 * v.reach for v in kinds) - MIN_ROOM * count
        while free < 0:
            kinds.pop()
            count -= 1
            free = span - sum(2 * v.reach for v in kinds) - MIN_ROOM * count
        weights = [rng.uniform(0.3, 1.0) for _ in range(count)]
        at = rng.uniform(0, span)
        for k, v in enumerate(kinds):
            out.append((f"{'E' if direction > 0 else 'W'}{k}", v, direction, cx, cz + dz, speed, at % span))
            gap = MIN_ROOM + free * weights[k] / sum(weights)
            nxt = kinds[(k + 1) % count]
            at += v.reach + gap + nxt.reach
    return out


def vehicle(name, kind, direction, cx, z, speed, offset, active):
    a = [cx - direction * STREET_HALF, kind.y, z]
    b = [cx + direction * STREET_HALF, kind.y, z]
    start = [a[0] + direction * offset, kind.y, z]
    v = composite(name, "box", kind.color, start, kind.body, kind.parts, rot=(0, 90 * direction, 0), active=active)
    # the collider is measured in the body's own (scaled) units
    v.comp("BoxCollider", isTrigger=True, center=[num(c / s, 5) for c, s in zip(kind.collider_center, kind.body)],
           size=[num(c / s, 5) for c, s in zip(kind.collider_size, kind.body)])
    v.comp("PathFollower", points=[a, b], speed=speed, startOffset=num(offset, 3), loopMode="restart")
    v.comp("EnemyScript")
    return v


def traffic_group(name, wave, vehicles_active, group_active=True, comment=None, children=None):
    """A traffic wave: one child per vehicle, then an end marker. The filling-in switches on the
    children up to the one before the last, so the marker is what it never reaches. With
    `children`, empty children after the vehicles make the group that long: its filling-in then
    lasts that many frames."""
    group = Node(name, active=group_active, comment=comment)
    for g in WAVE_STREETS[wave]:
        for tail, kind, direction, cx, z, speed, offset in street_traffic(g, wave):
            group.add(vehicle(f"S{g:03d}{tail}", kind, direction, cx, z, speed, offset, vehicles_active))
    for k in range((children or 0) - len(group.children) - 1):
        group.add(Node(f"Wait{k}", active=vehicles_active))
    group.add(Node("WaveEnd", active=vehicles_active))
    return group


def waves():
    """The three waves as the scene holds them: wave 1 a group of the scene, waves 2 and 3 the
    templates, the scene group that gives wave 2's child count, and wave 3's standby group."""
    wave2 = traffic_group("Level2Traffic", 1, vehicles_active=False)
    wave3 = traffic_group("Level3Traffic", 2, vehicles_active=False)
    # Waves 1 and 2 fill in side by side, a child a frame, and wave 2 must outlast the start-up
    # autoplay (3.4 s). Wave 2's end gathers the traffic switched on by then and restarts the run,
    # which arms what it gathered: a vehicle of wave 1 switched on later would stay harmless, so
    # wave 1 holds no more vehicles than wave 2 switches on (all its children but the end marker).
    # Wave 1's end takes the start-up cover away, which must go with that restart and not before:
    # wave 1 has as many children as wave 2, the last few of them empty.
    switched_on = len(wave2.children) - 1
    vehicles = sum(len(street_traffic(g, 0)) for g in WAVE_STREETS[0])
    if vehicles > switched_on:
        raise SystemExit(f"traffic: wave 1 has {vehicles} vehicles, but wave 2's filling-in switches on only "
                         f"{switched_on} before it arms the traffic, so the last {vehicles - switched_on} of wave 1 "
                         "would never be armed: give wave 1 fewer streets or vehicles in tables/traffic.json")
    wave1 = traffic_group("Level1Traffic", 0, vehicles_active=False, children=len(wave2.children),
                          comment="traffic wave 1: its vehicles are switched on one per frame after the load")
    assert len(wave1.children) == len(wave2.children) > 215, (len(wave1.children), len(wave2.children))
    wave2_count = Node("Level2TrafficScene", active=False,
                       comment="counts wave 2 only: as many children as the template Level2Traffic")
    for k in range(len(wave2.children)):
        wave2_count.add(Node(f"Slot{k:03d}"))
    wave3_standby = traffic_group("Level3TrafficScene", 2, vehicles_active=True, group_active=False,
                                  comment="wave 3 as the scene names it: the wave that runs when the template copy "
                                          "is not made before the first restart")
    return SimpleNamespace(wave1=wave1, wave2=wave2, wave3=wave3, wave2_count=wave2_count, wave3_standby=wave3_standby)
