#!/usr/bin/env python3
# The layers as a build fact: reads every #include of the engine, the game, the app, their tests and
# the benchmarks, and fails on one that reaches up a layer (app -> game -> engine is the only way
# down), naming the file and line. The repository root is on every include path, so the compiler
# alone would let an upward include through.
#
# Usage: check_includes.py ROOT            (run by ctest as layers.includes)
import os
import re
import sys

RANK = {"engine": 0, "game": 1, "app": 2}

# Folder -> layer of the files in it: a test or benchmark is of the layer whose library it links.
# The longest matching prefix wins. Files of tests/support/ get the layer of what they include.
FOLDERS = {
    "engine": "engine",
    "tests/engine": "engine",
    "game": "game",
    "tests/game": "game",
    "tests/content": "game",
    "bench": "game",
    "app": "app",
    "tests/app": "app",
    "tests/reliability": "app",
    "tests/safety": "app",
    "fuzz": "app",
}
DERIVED = ("tests/support",)
ROOTS = ("engine/", "game/", "app/", "tests/", "bench/", "fuzz/")
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inl")

# Headers of the window, GL and browser: the engine and the game are headless and platform-free
# (the app's fronts hold the window, the drawing and the browser's page and store).
WINDOW_GL = re.compile(r"^(SDL2?/|SDL[_.]|GL/|GLES\d?/|EGL/|KHR/|epoxy/)")
BROWSER = re.compile(r"^emscripten(\.h|/)")
FORBIDDEN_SYSTEM = {
    "engine": [(WINDOW_GL, "a window or GL header"), (BROWSER, "a browser header")],
    "game": [(WINDOW_GL, "a window or GL header"), (BROWSER, "a browser header")],
}

CLOSE = {"<": ">", '"': '"'}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of_path(rel):
    best = None
    for folder, layer in FOLDERS.items():
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(best[0]):
                best = (folder, layer)
    return best[1] if best else None


def read_includes(root, rel):
    """(line number, quote kind, name, repository path or None) of each #include outside comments."""
    out = []
    in_block = False
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_block:
                if "*/" not in line:
                    continue
                line = line.split("*/", 1)[1]
                in_block = False
            if line.lstrip().startswith("/*") and "*/" not in line:
                in_block = True
                continue
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.group(1), m.group(2)
            target = None
            if name.startswith(ROOTS):
                target = os.path.normpath(name)
            elif kind == '"':
                near = os.path.normpath(os.path.join(os.path.dirname(rel), name))
                if os.path.isfile(os.path.join(root, near)):
                    target = near
            out.append((number, kind, name, target))
    return out


def main():
    if len(sys.argv) != 2:
        print("usage: check_includes.py ROOT", file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    files = []
    for top in sorted(set(f.split("/")[0] for f in FOLDERS) | {"tests"}):
        for dirpath, dirs, names in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d != "node_modules"]
            for n in sorted(names):
                if n.endswith(SOURCE):
                    files.append(os.path.relpath(os.path.join(dirpath, n), root))
    files = sorted(set(files))
    includes = {rel: read_includes(root, rel) for rel in files}

    # Layers of the files in tests/support/: the highest layer they reach, to a fixed point.
    layer = {rel: layer_of_path(rel) for rel in files}
    reason = {}
    derived = [rel for rel in files if rel.startswith(tuple(d + "/" for d in DERIVED))]
    for rel in derived:
        layer[rel] = "engine"
    changed = True
    while changed:
        changed = False
        for rel in derived:
            for _, _, name, target in includes[rel]:
                up = layer.get(target) if target else None
                if up and RANK[up] > RANK[layer[rel]]:
                    layer[rel], reason[rel], changed = up, name, True

    problems = []
    checked = 0
    for rel in files:
        own = layer[rel]
        if own is None:
            continue
        for number, kind, name, target in includes[rel]:
            checked += 1
            if target is not None:
                up = layer.get(target) or layer_of_path(target)
                if up and RANK[up] > RANK[own]:
                    why = f" ({target} is of the {up} layer: it includes {reason[target]})" if target in reason else ""
                    problems.append(f"{rel}:{number}: #include {kind}{name}{CLOSE[kind]} reaches up "
                                    f"from the {own} layer to the {up} layer{why}")
                continue
            for pattern, what in FORBIDDEN_SYSTEM.get(own, []):
                if pattern.search(name):
                    problems.append(f"{rel}:{number}: #include {kind}{name}{CLOSE[kind]} is {what}, "
                                    f"which the {own} layer may not include")

    if not files or checked == 0:
        print(f"check_includes: no sources found under {root}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) reach up a layer: engine may include nothing of game/ or app/, "
              "game nothing of app/; neither a window, GL or browser header")
        return 1
    print(f"{checked} includes in {len(files)} files: none reaches up a layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
