#!/usr/bin/env python3
"""Copies the game's content folder for packing into the browser build's data file, with every
JSON file written in its most compact form (no spaces or line breaks; the same values, in the same
order). Other files are copied as they are. Usage: pack_content.py CONTENT_DIR OUT_DIR"""

import json
import shutil
import sys
from pathlib import Path


def main() -> int:
    source, out = Path(sys.argv[1]), Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)  # a file removed from content/ must not linger in the package
    for path in sorted(source.rglob("*")):
        target = out / path.relative_to(source)
        if path.is_dir():
            target.mkdir(parents=True, exist_ok=True)
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix == ".json":
            try:
                value = json.loads(path.read_text(encoding="utf-8"))
            except (ValueError, UnicodeDecodeError) as e:
                print(f"{path}: not a JSON file the game can read: {e}", file=sys.stderr)
                return 1
            target.write_text(json.dumps(value, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
        else:
            shutil.copyfile(path, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
