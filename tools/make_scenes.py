#!/usr/bin/env python3
"""The scene generator's old command: `python3 tools/make_scenes.py [--out DIR]` runs the package
tools/scenes (`python3 -m tools.scenes` from the repository's root) from any folder."""

import runpy
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
runpy.run_module("tools.scenes", run_name="__main__", alter_sys=True)
