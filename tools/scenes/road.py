"""The road the bus drives: 120 legs of 16 units running north (+Z) from the depot at the origin,
in three stretches of 40 (one environment slot each). At four crossroads per stretch the route
jogs 6 units sideways. Every leg but the first crosses an east-west street (one lane each way) two
fifths along it, so the bus is across while it is still fast and clear of the street once it
counts as arrived (4 units short of the stop); it waits on a stop pad (a waypoint of the template
"Targets") between two streets.

The road does not end where the third stretch does: past its last stop the bus turns round on a
turning circle and drives the third stretch back south, on the same lane, through the same
streets and the same third wave of traffic, waiting on stops of its own (each southbound leg's
street two fifths along it, as going north). South of the stretch it turns round again, where the
second stretch's dressing and traffic are gone by then, and drives north once more: lap after
lap, far more waypoints than any run reaches. The laps pass no environment-spawn trigger (each
further pass would place yet another copy in the third slot, never destroyed) and not the first
traffic-start trigger; they pass the second one, which again only switches to the third wave that
already runs.

Also what stands on the fixed road: the waypoint template, the slot markers, diamonds, scoring
edges on the crossroads, the bollards beside them ("Pole"), the environment-spawn and
traffic-start triggers, and the start guide an environment-off trigger hides once the bus has
left the depot."""

import math

from .graph import Node
from .shapes import composite, heading_of, mesh

LEG = 16.0            # length of a straight leg, along Z
STREET_AT = 0.4       # where along a leg its street crosses: the bus is across while still fast,
                      # and 4 units short of its stop (an arrival) it is clear of the far lane
JOG = 6.0             # sideways shift of a crossroads leg
STRETCH_LEGS = 40     # legs per stretch (one environment slot)
STRETCHES = 3
LEGS = STRETCH_LEGS * STRETCHES
JOGS = {9: 1, 19: -1, 29: 1, 39: -1}   # stretch-local leg -> sideways direction of its jog
STREET_HALF = 30.0    # a street reaches this far either side of the route
LANE = 1.5            # lane centre offset from the street's centre line
STREET_WIDTH = 2 * (LANE + 1.2)
WAYPOINT_Y = 0.03     # waypoints sit on their stop pads

LOOP_LAPS = 57                     # laps of the third stretch (87 waypoints each) after the first pass
LOOP_FIRST_LEG = STRETCH_LEGS * (STRETCHES - 1)   # the laps turn round just south of this leg's street
SOUTH_STOP_AT = 0.8                # a southbound stop: the leg's street is two fifths of the way on
NORTH_TURN = [(5.0, 14.0), (0.0, 22.0), (-5.0, 14.0)]   # round the circle beyond the last stop
SOUTH_TURN = [(-4.5, -4.0), (0.0, -14.0), (4.5, -4.0)]  # ... and south of the stretch's first stop

ENV_SPAWN_LEGS = [30, 70]          # second and third slot placed well ahead of their stretch
TRAFFIC_START_LEGS = [41, 81]      # one leg into stretches 2 and 3: the previous slot is behind
ENV_OFF_LEG = 6                    # the start guide goes once the bus has left the depot
GUIDE_LEGS = range(0, 6)


def route_points():
    pts = [(0.0, 0.0)]
    for g in range(LEGS):
        jog = JOGS.get(g % STRETCH_LEGS, 0)
        x, z = pts[-1]
        pts.append((x + JOG * jog, z + LEG))
    return pts


PTS = route_points()


def on_leg(g, t):
    (x0, z0), (x1, z1) = PTS[g], PTS[g + 1]
    return (x0 + (x1 - x0) * t, z0 + (z1 - z0) * t)


def leg_heading(g):
    (x0, z0), (x1, z1) = PTS[g], PTS[g + 1]
    return heading_of(x1 - x0, z1 - z0)


def leg_length(g):
    (x0, z0), (x1, z1) = PTS[g], PTS[g + 1]
    return math.hypot(x1 - x0, z1 - z0)


def is_jog(g):
    return g % STRETCH_LEGS in JOGS


def street_center(g):
    return on_leg(g, STREET_AT)


def trigger_volume(name, g, t, size, script, **fields):
    """An invisible trigger box across the route at fraction t of leg g."""
    x, z = on_leg(g, t)
    n = Node(name, pos=[x, size[1] / 2, z], rot=[0, leg_heading(g), 0])
    n.comp("BoxCollider", isTrigger=True, size=list(size))
    n.comp(script, **fields)
    return n


def road():
    r = Node("Road", comment="the fixed road: bus lane, streets, crossings, crossroads and the turning circles")
    lane = r.add(Node("BusLane"))
    streets = r.add(Node("Streets"))
    for g in range(LEGS):
        (x, z), length = on_leg(g, 0.5), leg_length(g)
        lane.add(mesh(f"Leg{g:03d}", "plane", "#b5523b", (x, 0.01, z), (2.8, 1, length + 2.8), rot=(0, leg_heading(g), 0),
                      shadows=False))
        if g == 0:
            continue
        cx, cz = street_center(g)
        parts = [mesh("CentreLine", "plane", "#e8d36a", (0, 0.006, 0), (STREET_HALF * 2 + 4, 1, 0.14), shadows=False)]
        for k in range(3):   # the zebra crossing where the bus lane meets the street
            parts.append(mesh(f"Zebra{k}", "plane", "#f1f1ee", ((k - 1) * 0.9, 0.012, 0),
                              (0.5, 1, STREET_WIDTH - 0.4), shadows=False))
        streets.add(composite(f"Street{g:03d}", "plane", "#3b3f45", (cx, 0.02, cz), (STREET_HALF * 2 + 4, 1, STREET_WIDTH),
                              parts))
    plazas = r.add(Node("Crossroads"))
    for g in range(LEGS):
        if is_jog(g):
            x, z = street_center(g)
            plazas.add(mesh(f"Plaza{g:03d}", "plane", "#cbb994", (x, 0.015, z), (11, 1, 11), shadows=False))
    # where the laps turn round: beyond the last stop, and south of the third stretch
    turns = r.add(Node("TurningCircles"))
    for name, (x, z), (dz, radius) in (("North", PTS[-1], (12.0, 11.0)), ("South", PTS[LOOP_FIRST_LEG], (-6.0, 9.0))):
        turns.add(mesh(name, "cylinder", "#b5523b", (x, 0.008, z + dz), (radius * 2, 0.01, radius * 2), shadows=False))
    return r


def start_guide():
    """Chevrons painted on the first legs, pointing the way out of the depot."""
    guide = Node("StartGuide", comment="hidden for good by the environment-off trigger once the bus has left")
    for g in GUIDE_LEGS:
        for k, t in enumerate((0.3, 0.7)):
            x, z = on_leg(g, t)
            chevron = guide.add(Node(f"Chevron{g}{k}", pos=[x, 0.03, z], rot=[0, leg_heading(g), 0]))
            chevron.add(mesh("Left", "plane", "#fff2c2", (-0.35, 0, 0), (0.25, 1, 1.1), rot=(0, 40, 0), shadows=False))
            chevron.add(mesh("Right", "plane", "#fff2c2", (0.35, 0, 0), (0.25, 1, 1.1), rot=(0, -40, 0), shadows=False))
    return guide


def markers():
    """Where a restart puts the bus, where each run's waypoint group goes, and per slot one marker
    per environment kind (in the kind order "city", "farm", "snow"). Returns the group, the bus's
    start, the waypoints' place and the three slots' marker lists."""
    group = Node("Markers")
    bus_start = group.add(Node("BusStart", comment="carsPos: where a restart puts the bus"))
    target_pos = group.add(Node("TargetPos", comment="where each run's waypoint group is placed"))
    env_markers = group.add(Node("EnvMarkers"))
    slots = []
    for s in range(STRETCHES):
        slot = env_markers.add(Node(f"Slot{s + 1}"))
        sx, sz = PTS[s * STRETCH_LEGS]
        slots.append([slot.add(Node(f"{k}Marker", pos=[sx, 0, sz])) for k in ("city", "farm", "snow")])
    return group, bus_start, target_pos, slots


def look_targets():
    look = Node("BusLookTargets", comment="the steering's own group: child 0 is where the bus faces at the start")
    fx, fz = PTS[1]
    look.add(Node("Face", pos=[fx, WAYPOINT_Y, fz]))
    return look


def diamonds():
    group = Node("Diamonds")
    for g in range(2, LEGS):
        if g % 3 == 2 and not is_jog(g):
            x, z = on_leg(g, 0.65)   # beyond the street, clear of a bus waiting at either stop
            d = group.add(Node(f"Diamond{g:03d}", pos=[x, 1.2, z]))
            d.comp("MeshRenderer", mesh="diamond", color="#4fd1ff", emissive=True)
            d.comp("SphereCollider", isTrigger=True, radius=0.7).comp("DiamondScript")
            d.comp("Animator", motion="spin", speed=0.5, amount=1)
    return group


def edges():
    group = Node("Edges", comment="scoring edges on the crossroads: leaving one scores 2")
    for g in range(LEGS):
        if is_jog(g):
            group.add(trigger_volume(f"Edge{g:03d}", g, STREET_AT, (3.2, 3.0, 6.0), "EdgeScoreScript"))
    return group


def road_triggers(guide):
    """The environment-spawn and traffic-start triggers, and the one that hides the start guide."""
    group = Node("RoadTriggers")
    for k, g in enumerate(ENV_SPAWN_LEGS):
        group.add(trigger_volume(f"EnvSpawn{k + 1}", g, 0.5, (10, 4, 2), "EnvSpawnScript"))
    for k, g in enumerate(TRAFFIC_START_LEGS):
        group.add(trigger_volume(f"TrafficStart{k + 1}", g, 0.5, (10, 4, 2), "TrafficStartScript"))
    group.add(trigger_volume("GuideOff", ENV_OFF_LEG, 0.5, (10, 4, 2), "EnvOffScript", oldEnv=guide))
    return group


def poles():
    pole = Node("Pole", comment="bollards beside the crossroads, tagged pole; a restart stands them up again")
    for g in range(LEGS):
        if not is_jog(g):
            continue
        h = math.radians(leg_heading(g))
        rx, rz = math.cos(h), -math.sin(h)   # the leg's right-hand side
        for k, t in enumerate((0.64, 0.76)):   # beyond the street, clear of a bus waiting at a stop
            x, z = on_leg(g, t)
            for side, sname in ((-1, "L"), (1, "R")):
                p = pole.add(mesh(f"Bollard{g:03d}{sname}{k}", "cylinder", "#ff7a30" if k == 0 else "#f1f1ee",
                                  (x + side * 1.75 * rx, 0.5, z + side * 1.75 * rz), (0.32, 1.0, 0.32), tag="pole"))
                p.comp("BoxCollider", size=[1, 1, 1])
    return pole


def route():
    """Every waypoint in driving order: the first pass north, then the laps of the third stretch
    (round the north turning circle, south on stops of their own, round the south circle, north
    again)."""
    ex, ez = PTS[-1]
    sx, sz = PTS[LOOP_FIRST_LEG]
    lap = [(ex + dx, ez + dz) for dx, dz in NORTH_TURN]
    lap += [on_leg(g, SOUTH_STOP_AT) for g in range(LEGS - 1, LOOP_FIRST_LEG - 1, -1)]
    lap += [(sx + dx, sz + dz) for dx, dz in SOUTH_TURN]
    lap += PTS[LOOP_FIRST_LEG:]
    return list(PTS[1:]) + lap * LOOP_LAPS


def targets():
    """The template "Targets": the route in driving order, one waypoint per stop. The first
    waypoint at a place carries its stop pad; the later laps' waypoints are bare points, hidden:
    the bus drives to a waypoint's place whether it is shown or not, and a hidden one costs the
    frame's walk over the scene nothing (five thousand ride along in every run's copy)."""
    group = Node("Targets", comment="the route in driving order: the first pass, then the laps of the third stretch")
    seen = set()
    before = PTS[0]
    for k, (x, z) in enumerate(route()):
        key = (round(x, 3), round(z, 3))
        w = Node(f"W{k:05d}", pos=[x, WAYPOINT_Y, z], active=key not in seen)
        if key not in seen:   # the pad, turned along the leg that ends on it
            seen.add(key)
            w.rot, w.scale = [0, heading_of(x - before[0], z - before[1]), 0], [2.4, 1, 2.4]
            w.comp("MeshRenderer", mesh="plane", color="#f6c343", castShadows=False)
        group.add(w)
        before = (x, z)
    return group
