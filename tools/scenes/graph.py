"""The scene graph the generator builds and writes: objects with their components and children,
references written as scene paths, button calls, the compact JSON writer, and the sharing of
repeated pieces as definitions and copies."""

import json

class Ref:
    """A reference written as a scene path: the object, or a component on it ("path#Type")."""

    def __init__(self, node, type_name=None):
        self.node = node
        self.type_name = type_name

    def text(self):
        path = self.node.path()
        return path + "#" + self.type_name if self.type_name else path


class Node:
    """One scene object: name, tag, active flag, placement, components and children."""

    def __init__(self, name, pos=None, rot=None, scale=None, active=True, tag=None, comment=None):
        assert name and "/" not in name and "#" not in name, name
        self.name = name
        self.pos, self.rot, self.scale = pos, rot, scale
        self.active, self.tag, self.comment = active, tag, comment
        self.parent = None
        self.template = False
        self.children = []
        self.components = []
        # For the layout check only (not written): the longest text a script may put into this
        # label, whether it starts a screen of its own, and whether it is meant to lie over others.
        self.sample = None
        self.layer = False
        self.overlay = False

    def add(self, *nodes):
        for n in nodes:
            assert n.parent is None, n.name
            assert all(c.name != n.name for c in self.children), f"two children named {n.name} under {self.path()}"
            n.parent = self
            self.children.append(n)
        return nodes[0] if len(nodes) == 1 else nodes

    def comp(self, type_name, enabled=None, **fields):
        c = {"type": type_name}
        if enabled is not None:
            c["enabled"] = enabled
        c.update(fields)
        self.components.append(c)
        return self

    def component(self, type_name):
        return next((c for c in self.components if c["type"] == type_name), None)

    def ref(self, type_name=None):
        return Ref(self, type_name)

    def path(self):
        if self.parent is None:
            return ("template:" if self.template else "/") + self.name
        return self.parent.path() + "/" + self.name

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def to_json(self):
        o = {"name": self.name}
        if self.comment:
            o["comment"] = self.comment
        if self.tag:
            o["tag"] = self.tag
        if not self.active:
            o["active"] = False
        if self.pos is not None and any(abs(v) > 1e-9 for v in self.pos):
            o["position"] = list(self.pos)
        if self.rot is not None and any(abs(v) > 1e-9 for v in self.rot):
            o["rotation"] = list(self.rot)
        if self.scale is not None:
            o["scale"] = self.scale if isinstance(self.scale, (int, float)) else list(self.scale)
        if self.components:
            o["components"] = [encode(c) for c in self.components]
        if self.children:
            o["children"] = [c.to_json() for c in self.children]
        return encode(o)


def call(target, method, arg=None):
    """One call of a button: `method` of the script `target` (a Ref), with an optional argument."""
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = {"ref": arg} if isinstance(arg, (Node, Ref)) else arg
    return c


def num(v, digits=4):
    r = round(float(v), digits)
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def encode(v):
    if isinstance(v, Node):
        return v.path()
    if isinstance(v, Ref):
        return v.text()
    if isinstance(v, bool) or v is None or isinstance(v, str):
        return v
    if isinstance(v, int):
        return v
    if isinstance(v, float):
        return num(v)
    if isinstance(v, (list, tuple)):
        return [encode(x) for x in v]
    if isinstance(v, dict):
        return {k: encode(x) for k, x in v.items()}
    raise TypeError(f"cannot write {v!r}")


def dump(value, width=118):
    """JSON with small objects and arrays kept on one line, larger ones one entry a line. No
    indentation and no spaces: the game reads every byte of the file at each start (a third of it
    was indentation), and a reader who wants the nesting can pretty-print it."""
    flat = json.dumps(value, separators=(",", ":"), ensure_ascii=False)
    if len(flat) <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    if isinstance(value, dict):
        return "{\n" + ",\n".join(json.dumps(k, ensure_ascii=False) + ":" + dump(v, width) for k, v in value.items()) + "\n}"
    return "[\n" + ",\n".join(dump(v, width) for v in value) + "\n]"


# ---- copies ----------------------------------------------------------------------------------
# A piece is shared through "definitions" only when nothing in it refers to other objects, so a
# copy means the same wherever it stands. A vehicle's lane differs from copy to copy: its body
# and parts can be shared on their own, with the lane on the copy's entry.
PLACEMENT = ("name", "position", "rotation", "active")
PER_COPY = {"PathFollower", "EnemyScript"}


def refers(v):
    if isinstance(v, str):
        return v.startswith("/") or v.startswith("template:")
    if isinstance(v, dict):
        return "onClick" in v or any(refers(x) for x in v.values())
    if isinstance(v, list):
        return any(refers(x) for x in v)
    return False


def self_contained(o):
    return (not any(refers(c) for c in o.get("components", [])) and
            all(self_contained(c) for c in o.get("children", [])))


def copy_forms(o):
    """The ways `o` can be written as a copy: (the part copies share, the entry's own components),
    the whole object first, then its body and parts with the per-copy components left on the entry."""
    if "copyOf" in o or not self_contained(o):
        return []
    whole = {k: v for k, v in o.items() if k not in PLACEMENT}
    if "components" not in o and "children" not in o:
        return []
    forms = [(whole, [])]
    comps = o.get("components", [])
    cut = next((i for i, c in enumerate(comps) if c["type"] in PER_COPY), len(comps))
    if 0 < cut < len(comps):
        forms.append(({**whole, "components": comps[:cut]}, comps[cut:]))
    return forms


def share_repeats(doc):
    """Writes every piece that stands more than once (a vehicle kind's body and parts, a lamp post,
    a tree) once under "definitions", and each place it stands as a copy of it. The engine builds
    the same objects from either form; the file, and the work of reading it, shrinks by more than
    half. Repeated until no piece repeats, so the pieces inside definitions are shared too."""
    definitions = {}
    names = {}

    def key_of(shared):
        return json.dumps(shared, separators=(",", ":"))

    def walk(nodes, visit):
        for o in nodes:
            if visit(o):
                walk(o.get("children", []), visit)

    def lists():
        yield doc["objects"]
        yield doc.get("templates", [])
        for d in list(definitions.values()):
            yield d.get("children", [])

    while True:
        counts = {}

        def count(o):
            for shared, _ in copy_forms(o):
                k = key_of(shared)
                counts[k] = counts.get(k, 0) + 1
            return True

        for nodes in lists():
            walk(nodes, count)
        ids = {}
        changed = False

        def replace(nodes):
            nonlocal changed
            for i, o in enumerate(nodes):
                form = next(((shared, own, key_of(shared)) for shared, own in copy_forms(o)
                             if counts[key_of(shared)] > 1 and len(key_of(shared)) > 60), None)
                if form:
                    shared, own, k = form
                    if k not in ids:
                        base = o["name"]
                        names[base] = names.get(base, 0) + 1
                        ids[k] = f"{base}.{names[base]}"
                        definitions[ids[k]] = {"name": o["name"], **shared}
                    d = definitions[ids[k]]
                    entry = {"copyOf": ids[k]}
                    if o["name"] != d["name"]:
                        entry["name"] = o["name"]
                    for key in PLACEMENT[1:]:
                        if key in o:
                            entry[key] = o[key]
                    if own:
                        entry["components"] = own
                    nodes[i] = entry
                    changed = True
                elif "children" in o:
                    replace(o["children"])

        for nodes in lists():
            replace(nodes)
        if not changed:
            break
    doc["definitions"] = definitions
    return doc

