"""Reads the tuning tables in tables/ (plain JSON, one file per concern; tables/README.md says
which file holds what). A missing file or key stops the generator with its name, before anything
is written."""

import json
from pathlib import Path

TABLES = Path(__file__).resolve().parent / "tables"


class Table:
    """One table file: its entries by key, each read with a message naming the file if absent."""

    def __init__(self, name):
        self.path = TABLES / f"{name}.json"
        try:
            self.data = json.loads(self.path.read_text(encoding="utf-8"))
        except OSError as e:
            raise SystemExit(f"scene generator: cannot read the table {self.path}: {e.strerror}")
        except json.JSONDecodeError as e:
            raise SystemExit(f"scene generator: {self.path}:{e.lineno}:{e.colno}: {e.msg}")

    def __getitem__(self, key):
        if key not in self.data:
            raise SystemExit(f"scene generator: {self.path} has no entry \"{key}\"")
        return self.data[key]


def table(name):
    return Table(name)


def choose(rng, entries):
    """One entry of a list of (share, what) pairs, drawn by their shares."""
    roll, acc = rng.random() * sum(share for share, _ in entries), 0.0
    for share, what in entries:
        acc += share
        if roll <= acc:
            return what
    return entries[-1][1]
