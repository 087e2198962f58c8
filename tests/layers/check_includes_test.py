#!/usr/bin/env python3
# The include check on small trees of its own: each upward include is named with its file and line
# and fails the check, and a tree whose includes all go down a layer passes.
#
# Usage: check_includes_test.py   (run by ctest as layers.includes_check_itself)
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.py")


def tree(files):
    root = tempfile.mkdtemp(prefix="crosstown-layers-")
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def run(files):
    root = tree(files)
    try:
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return result.returncode, result.stdout + result.stderr


GOOD = {
    "engine/core/World.h": '#pragma once\n#include <vector>\n#include "engine/core/Log.h"\n',
    "engine/core/Log.h": "#pragma once\n",
    "game/run/Handler.cpp": '#include "engine/core/World.h"\n#include "Handler.h"\n',
    "game/run/Handler.h": "#pragma once\n",
    "app/desktop/Window.cpp": '#include <SDL.h>\n#include "game/run/Handler.h"\n',
    "tests/support/GameWorld.h": '#include "game/run/Handler.h"\n',
    "tests/support/TestWorld.h": '#include "engine/core/World.h"\n',
    "tests/engine/WorldTest.cpp": '#include "tests/support/TestWorld.h"\n',
    "tests/game/HandlerTest.cpp": '#include "tests/support/GameWorld.h"\n',
}

# Each case: files added to the good tree, and what the check must say about them.
CASES = [
    ("engine reaches the game", {"engine/core/Bad.cpp": '#include <string>\n#include "game/run/Handler.h"\n'},
     'engine/core/Bad.cpp:2: #include "game/run/Handler.h" reaches up from the engine layer to the game layer'),
    ("game reaches the app", {"game/run/Bad.cpp": '\n#include "app/desktop/Window.h"\n'},
     'game/run/Bad.cpp:2: #include "app/desktop/Window.h" reaches up from the game layer to the app layer'),
    ("game includes SDL", {"game/run/Sdl.cpp": "#include <SDL2/SDL.h>\n"},
     "game/run/Sdl.cpp:1: #include <SDL2/SDL.h> is a window or GL header, which the game layer may not include"),
    ("engine includes GL", {"engine/core/Gl.cpp": "#  include <epoxy/gl.h>\n"},
     "engine/core/Gl.cpp:1: #include <epoxy/gl.h> is a window or GL header"),
    ("a relative include up", {"engine/core/Rel.cpp": '#include "../../game/run/Handler.h"\n'},
     'engine/core/Rel.cpp:1: #include "../../game/run/Handler.h" reaches up from the engine layer to the game layer'),
    ("an engine test through a game-level support header",
     {"tests/engine/BadTest.cpp": '#include "tests/support/GameWorld.h"\n'},
     "(tests/support/GameWorld.h is of the game layer: it includes game/run/Handler.h)"),
    ("an engine test of a game test's header", {"tests/engine/Up.cpp": '#include "tests/game/HandlerTest.cpp"\n'},
     "tests/engine/Up.cpp:1: #include \"tests/game/HandlerTest.cpp\" reaches up from the engine layer"),
]


def main():
    failures = []
    code, out = run(GOOD)
    if code != 0:
        failures.append(f"a tree whose includes all go down failed ({code}):\n{out}")
    for what, extra, expected in CASES:
        code, out = run({**GOOD, **extra})
        if code != 1 or expected not in out:
            failures.append(f"{what}: expected exit 1 and a line with\n  {expected}\ngot exit {code}:\n{out}")
    # An include inside a block comment is no include.
    code, out = run({**GOOD, "engine/core/Note.h": '/*\n#include "game/run/Handler.h"\n*/\n'})
    if code != 0:
        failures.append(f"an include in a block comment was counted:\n{out}")
    # A root with no sources is an error, not a pass.
    code, out = run({"README": "nothing here\n"})
    if code != 2:
        failures.append(f"an empty tree passed or failed wrongly ({code}):\n{out}")
    for f in failures:
        print(f)
    print(f"{len(CASES) + 3 - len(failures)} of {len(CASES) + 3} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
