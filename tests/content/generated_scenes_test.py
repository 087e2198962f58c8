#!/usr/bin/env python3
"""The committed scenes are exactly what the scene generator writes: runs `python3 -m tools.scenes`
into a temporary folder and compares every file it writes, byte for byte, with content/ (and finds
scene files in content/scenes/ that the generator no longer writes). Fails naming the first path
that differs, so a generator change without regenerated scenes, or a scene edited by hand, shows
here. Usage: generated_scenes_test.py [REPOSITORY_ROOT]"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path


def first_difference(a, b):
    """Line and column (from 1) of the first byte where a and b differ."""
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    line = a.count(b"\n", 0, at) + 1
    column = at - (a.rfind(b"\n", 0, at) + 1) + 1
    return at, line, column


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]).resolve()
    content = root / "content"
    with tempfile.TemporaryDirectory(prefix="scenes-") as tmp:
        out = Path(tmp) / "content"
        run = subprocess.run([sys.executable, "-m", "tools.scenes", "--out", str(out)], cwd=root,
                             env={**os.environ, "PYTHONDONTWRITEBYTECODE": "1"}, capture_output=True, text=True)
        if run.returncode != 0:
            print(f"the scene generator failed (exit {run.returncode}):\n{run.stdout}{run.stderr}", file=sys.stderr)
            return 1
        written = sorted(p.relative_to(out) for p in out.rglob("*") if p.is_file())
        if not written:
            print("the scene generator wrote no files", file=sys.stderr)
            return 1
        for rel in written:
            committed = content / rel
            if not committed.is_file():
                print(f"content/{rel}: written by the generator but not committed", file=sys.stderr)
                return 1
            new, old = (out / rel).read_bytes(), committed.read_bytes()
            if new != old:
                at, line, column = first_difference(old, new)
                print(f"content/{rel}: differs from what the generator writes, first at byte {at} (line {line}, "
                      f"column {column}); committed {len(old)} bytes, generated {len(new)}. Run "
                      "`python3 -m tools.scenes` from the repository's root and commit the result.", file=sys.stderr)
                return 1
        stale = sorted(p.relative_to(content) for p in (content / "scenes").rglob("*")
                       if p.is_file() and p.relative_to(content) not in written)
        if stale:
            print(f"content/{stale[0]}: committed, but the generator no longer writes it", file=sys.stderr)
            return 1
    print(f"{len(written)} scene files match the generator")
    return 0


if __name__ == "__main__":
    sys.exit(main())
