"""Text metrics of the game's DejaVu fonts, read from the font files themselves, so the layout
check knows how the window breaks and places every label."""

import struct
from pathlib import Path

class Font:
    """Advance widths and line height of a TrueType face, read from its 'cmap', 'hmtx', 'hhea' and
    'head' tables: enough to know how the window lays out a label (it wraps at spaces where a line
    would outgrow its rect and centres the block vertically)."""

    def __init__(self, path):
        data = Path(path).read_bytes()
        count = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for k in range(count):
            tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * k:28 + 16 * k])
            tables[tag.decode("latin-1")] = offset
        head, hhea, hmtx, cmap = tables["head"], tables["hhea"], tables["hmtx"], tables["cmap"]
        self.units = struct.unpack(">H", data[head + 18:head + 20])[0]
        ascent, descent, gap = struct.unpack(">hhh", data[hhea + 4:hhea + 10])
        self.line = (ascent - descent + gap) / self.units
        metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * k:hmtx + 4 * k + 2])[0] for k in range(metrics)]
        self.glyphs = {}
        subtables = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
        for k in range(subtables):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * k:cmap + 12 + 8 * k])
            at = cmap + offset
            if platform == 3 and encoding == 1 and struct.unpack(">H", data[at:at + 2])[0] == 4:
                self._read_format4(data, at)
                break

    def _read_format4(self, data, at):
        segments = struct.unpack(">H", data[at + 6:at + 8])[0] // 2
        ends = at + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        for s in range(segments):
            end, start = (struct.unpack(">H", data[p + 2 * s:p + 2 * s + 2])[0] for p in (ends, starts))
            delta = struct.unpack(">h", data[deltas + 2 * s:deltas + 2 * s + 2])[0]
            offset = struct.unpack(">H", data[ranges + 2 * s:ranges + 2 * s + 2])[0]
            for c in range(start, min(end, 0x2FF) + 1):
                if offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    p = ranges + 2 * s + offset + 2 * (c - start)
                    glyph = struct.unpack(">H", data[p:p + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                self.glyphs[c] = glyph

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.glyphs.get(ord(ch), 0)
            total += self.advances[min(g, len(self.advances) - 1)]
        return total * size / self.units

    def lines(self, text, size, box_width):
        """The lines the window breaks `text` into within `box_width`."""
        out = []
        for paragraph in text.split("\n"):
            line = None
            for word in paragraph.split(" "):
                candidate = word if line is None else line + " " + word
                if line is not None and self.width(candidate, size) > box_width + 0.5:
                    out.append(line)
                    line = word
                else:
                    line = candidate
            out.append(line or "")
        return out


FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
FONTS = {}


def typeface(bold):
    """The window's faces, DejaVu Sans and Sans Bold (the game's fonts package, fonts-dejavu-core)."""
    if bold not in FONTS:
        path = FONT_DIR / ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf")
        if not path.exists():
            raise SystemExit(f"scene generator: {path} is missing; the layout is measured with the game's own font "
                             "(apt-get install fonts-dejavu-core)")
        FONTS[bold] = Font(path)
    return FONTS[bold]
