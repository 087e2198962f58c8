"""Builds the scenes of Crosstown Bus.

    python3 -m tools.scenes [--out DIR]   (from the repository's root; Python 3 standard library and
                                           the DejaVu fonts)

Writes DIR/scenes.json (the build list), DIR/scenes/loading.json (build scene 0) and
DIR/scenes/game.json (build scene 1); DIR is the repository's content/ unless --out names
another folder. The written JSON is committed, so the game needs no Python: change the generator
or its tables (tables/README.md) and run it again instead of editing the JSON by hand. The output
is the same on every run (fixed random seeds), and a test compares it with the committed content.

Every piece that stands more than once and refers to nothing else (a vehicle kind's body and
parts, a lamp post, a window band, a whole vehicle that two waves share) is written once under
"definitions" and placed as a copy ("copyOf"); the loader builds the same objects either way.
The files are written without indentation: the game reads all of it at every start.

The UI is laid out in 720 x 1280 with one skin for every screen. The generator checks the layout
before it writes anything: every button at least 96 x 96, every text fitting its rect as the
window breaks it into lines (measured with the game's own DejaVu fonts), and nothing a screen
shows at once overlapping anything else it shows."""

import argparse
from pathlib import Path

from .game_scene import game_scene
from .graph import dump
from .loading_scene import loading_scene

CONTENT = Path(__file__).resolve().parent.parent.parent / "content"


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = dump(doc) + "\n"
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
    try:
        shown = path.resolve().relative_to(Path.cwd())
    except ValueError:
        shown = path
    print(f"{shown}: {len(text) // 1024} KiB")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m tools.scenes", description="Writes the scenes of Crosstown Bus.")
    parser.add_argument("--out", type=Path, default=CONTENT,
                        help="the folder to write scenes.json and scenes/ into (default: the repository's content/)")
    out = parser.parse_args(argv).out
    write(out / "scenes.json", {"scenes": ["scenes/loading.json", "scenes/game.json"]})
    write(out / "scenes" / "loading.json", loading_scene())
    write(out / "scenes" / "game.json", game_scene())


if __name__ == "__main__":
    main()
