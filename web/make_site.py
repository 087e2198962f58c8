#!/usr/bin/env python3
"""Makes the browser build's site folder from the linked program and the page's sources.

- The program's three files (crosstown.js, .wasm, .data) get names that carry a hash of their
  content, so a server may let browsers keep them for good; index.html is written with those
  names, their sizes and checksums, which the page checks each download against.
- sw.js, the service worker, is written with the list of the version's files and a version
  name made from everything it keeps (the program's hashed names, the page, the manifest, the
  icons and the worker's own source), so that a build which changes any of them is a new version
  that browsers holding the old one fetch.
- The manifest's icons and the apple-touch-icon are drawn from icon.svg (192 and 512 px, a
  maskable 512 px one with the picture inside the safe circle, and 180 px for iOS).
- Every file gets a brotli (.br) and a gzip (.gz) copy beside it.

Usage: make_site.py --program DIR --page DIR --site DIR --rsvg PATH --brotli PATH --gzip PATH
"""

import argparse
import base64
import hashlib
import json
import re
import shutil
import subprocess
import sys
import zlib
from pathlib import Path

PROGRAM_FILES = [("js", "crosstown.js"), ("wasm", "crosstown.wasm"), ("data", "crosstown.data")]
BACKGROUND = "#1b2230"  # the icon's own backdrop, used to fill the full-bleed icons


def crc32(data: bytes) -> int:
    return zlib.crc32(data) & 0xFFFFFFFF


def icon_art(svg: str, inset: float) -> str:
    """The icon on a full square of its backdrop colour, shrunk to leave `inset` of the side
    free on every edge (a maskable icon keeps its picture inside the middle 80 %)."""
    inner = re.sub(r"^\s*<\?xml[^>]*>\s*", "", svg)
    inner = re.sub(r"<svg\b", f'<svg x="{512 * inset:g}" y="{512 * inset:g}" width="{512 * (1 - 2 * inset):g}" '
                              f'height="{512 * (1 - 2 * inset):g}"', inner, count=1)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">'
            f'<rect width="512" height="512" fill="{BACKGROUND}"/>{inner}</svg>')


def draw(rsvg: str, svg: Path, size: int, out: Path) -> None:
    subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-f", "png", "-o", str(out), str(svg)], check=True)


def main() -> int:
    parser = argparse.ArgumentParser()
    for name in ("program", "page", "site", "rsvg", "brotli", "gzip"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    program, page, site = Path(args.program), Path(args.page), Path(args.site)

    if site.exists():
        shutil.rmtree(site)  # an earlier version's files must not stay behind
    site.mkdir(parents=True)

    files = {}
    for kind, name in PROGRAM_FILES:
        data = (program / name).read_bytes()
        digest = hashlib.sha256(data).digest()
        stem, ext = name.rsplit(".", 1)
        hashed = f"{stem}.{digest.hex()[:12]}.{ext}"
        (site / hashed).write_bytes(data)
        files[kind] = {"name": hashed, "size": len(data), "crc": crc32(data),
                       "integrity": "sha256-" + base64.b64encode(digest).decode()}

    # Icons.
    source = (page / "icon.svg").read_text(encoding="utf-8")
    shutil.copyfile(page / "icon.svg", site / "icon.svg")
    work = site / ".icons"
    work.mkdir()
    (work / "full.svg").write_text(icon_art(source, 0.0), encoding="utf-8")
    (work / "maskable.svg").write_text(icon_art(source, 0.1), encoding="utf-8")
    draw(args.rsvg, page / "icon.svg", 192, site / "icon-192.png")
    draw(args.rsvg, page / "icon.svg", 512, site / "icon-512.png")
    draw(args.rsvg, work / "maskable.svg", 512, site / "icon-maskable-512.png")
    draw(args.rsvg, work / "full.svg", 180, site / "apple-touch-icon.png")
    shutil.rmtree(work)

    manifest = json.loads((page / "manifest.webmanifest").read_text(encoding="utf-8"))
    manifest["icons"] = [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        {"src": "icon.svg", "sizes": "any", "type": "image/svg+xml", "purpose": "any"},
    ]
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n", encoding="utf-8")

    index = (page / "index.html").read_text(encoding="utf-8")
    if "/*BUILD*/null" not in index:
        print(f"{page / 'index.html'}: the placeholder /*BUILD*/null is missing", file=sys.stderr)
        return 1
    worker = (page / "sw.js").read_text(encoding="utf-8")

    # The service worker keeps exactly this version's files; the page itself under "./" too.
    beside = ["manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
              "apple-touch-icon.png"]
    precache = ["./", "index.html"] + beside + [f["name"] for f in files.values()]
    # The version: a hash of everything the worker keeps, the page and the worker as their sources
    # and this maker that fills them in (the program's files by their hashed names). A change to
    # the page alone makes a new version too: the worker's file would otherwise stay the same to
    # the byte, browsers would see no update, and the installed game would keep the old page.
    version_hash = hashlib.sha256()
    for part in ([f["name"].encode() for f in files.values()] + [index.encode(), worker.encode()] +
                 [Path(__file__).read_bytes()] + [(site / name).read_bytes() for name in beside]):
        version_hash.update(len(part).to_bytes(8, "big") + part)
    version = version_hash.hexdigest()[:12]
    build = {"version": version, **files}
    (site / "index.html").write_text(index.replace("/*BUILD*/null", json.dumps(build)), encoding="utf-8")

    for placeholder, value in (("/*VERSION*/null", json.dumps(version)), ("/*FILES*/null", json.dumps(precache))):
        if placeholder not in worker:
            print(f"{page / 'sw.js'}: the placeholder {placeholder} is missing", file=sys.stderr)
            return 1
        worker = worker.replace(placeholder, value)
    (site / "sw.js").write_text(worker, encoding="utf-8")

    for path in sorted(p for p in site.iterdir() if p.is_file()):
        subprocess.run([args.brotli, "-q", "11", "-f", "-k", "-o", str(path) + ".br", str(path)], check=True)
        with open(str(path) + ".gz", "wb") as out:
            subprocess.run([args.gzip, "-9", "-n", "-c", str(path)], check=True, stdout=out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
