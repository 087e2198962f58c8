"""3D building blocks: an object drawn as one primitive, a body with detail parts in world units,
and the angles that turn an object towards a point."""

import math

from .graph import Node, num

def mesh(name, shape, color, pos, size, rot=None, emissive=False, shadows=True, active=True, tag=None):
    """An object drawn as one primitive of `size` world units."""
    n = Node(name, pos=pos, rot=rot, scale=list(size), active=active, tag=tag)
    fields = {"mesh": shape, "color": color}
    if emissive:
        fields["emissive"] = True
    if not shadows:
        fields["castShadows"] = False
    n.comp("MeshRenderer", **fields)
    return n


def composite(name, shape, color, pos, size, parts, rot=None, active=True):
    """An object whose own MeshRenderer is its main body (scaled to `size`) with detail parts in
    a child "Parts" that undoes the body's scale, so the parts are placed in world units relative
    to the body's centre."""
    body = mesh(name, shape, color, pos, size, rot=rot, active=active)
    holder = Node("Parts", scale=[num(1.0 / s, 6) for s in size])
    for p in parts:
        holder.add(p)
    body.add(holder)
    return body


def heading_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def look_angles(eye, target):
    """[pitch, heading, 0] in degrees for an object at `eye` to face `target` (pitch down > 0)."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    return [num(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 3), num(heading_of(dx, dz), 3), 0]

