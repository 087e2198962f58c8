"""The layout check run before anything is written: every button big enough to touch, every text
inside its rect, and nothing a screen shows at once overlapping anything else it shows."""

from .fonts import typeface
from .widgets import TOUCH

def rgba(color):
    c = color.lstrip("#")
    return [int(c[k:k + 2], 16) / 255 for k in range(0, len(c), 2)] + ([1.0] if len(c) == 6 else [])


def rect_of(n):
    r = n.component("UIRect")
    (cx, cy), (w, h) = r["center"], r["size"]
    return (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)


def overlaps(a, b, slack=1.0):
    return a[0] < b[2] - slack and b[0] < a[2] - slack and a[1] < b[3] - slack and b[1] < a[3] - slack


def text_box(n, problems):
    """Where a label's text lands (its longest sample for a label a script fills in)."""
    lab = n.component("TextLabel")
    text = n.sample if n.sample is not None else lab["text"]
    x0, y0, x1, y1 = rect_of(n)
    face = typeface(bool(lab.get("bold")))
    if not text:
        return None
    size = lab["fontSize"]
    lines = face.lines(text, size, x1 - x0)
    widths = [face.width(line, size) for line in lines]
    height = len(lines) * face.line * size
    if max(widths) > x1 - x0 + 1 or height > y1 - y0 + 2:
        problems.append(f"{n.path()}: \"{text}\" at {size} px needs {max(widths):.0f} x {height:.0f}, "
                        f"its rect is {x1 - x0:.0f} x {y1 - y0:.0f}")
    w = max(widths)
    left = {"left": x0, "right": x1 - w}.get(lab.get("align", "center"), (x0 + x1 - w) / 2)
    top = (y0 + y1 - height) / 2
    # the glyphs' ink: cap height to descender, a little inside the line box
    return (left, top + size * 0.12, left + w, top + height - size * 0.1)


def layout_elements(layer, problems):
    """The buttons, texts and icons a screen shows at once (a dialog or hidden state inside it is
    a screen of its own), each with its box."""
    shown, hidden = [], []

    def visit(n, visible, top):
        if n.layer and not top:
            return
        if n.component("UIRect"):
            x0, y0, x1, y1 = rect_of(n)
            if x0 < -0.5 or y0 < -0.5 or x1 > 720.5 or y1 > 1280.5:
                problems.append(f"{n.path()}: reaches outside the 720 x 1280 screen")
            full = (x1 - x0) >= 719 and (y1 - y0) >= 1279
            btn = n.component("Button")
            if btn and not full and min(x1 - x0, y1 - y0) < TOUCH:
                problems.append(f"{n.path()}: a button of {x1 - x0:.0f} x {y1 - y0:.0f}, under {TOUCH} x {TOUCH}")
            out = shown if visible else hidden
            if btn and not full:
                out.append((n, (x0, y0, x1, y1), "button"))
            if n.component("TextLabel"):
                box = text_box(n, problems)
                if box:
                    out.append((n, box, "text"))
            img = n.component("Image")
            if img and img.get("icon") and not btn:
                side = min(x1 - x0, y1 - y0) * (0.62 if rgba(img["color"])[3] > 0.05 else 0.92)
                cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
                out.append((n, (cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2), "icon"))
        for c in n.children:
            visit(c, visible and c.active and not c.overlay, False)

    visit(layer, True, True)
    return shown, hidden


def related(a, b):
    def chain(n):
        while n:
            yield n
            n = n.parent
    return a in chain(b) or b in chain(a)


def check_layout(layers):
    """Every screen: buttons big enough to touch, texts that fit their rects, and nothing it shows
    at once overlapping anything else it shows (a button, a text, an icon)."""
    problems = []
    for layer in layers:
        shown, hidden = [], []
        for part in (layer if isinstance(layer, list) else [layer]):
            s, h = layout_elements(part, problems)
            shown += s
            hidden += h
        # a state that comes up later (a collect button, a hint) is checked against what it joins,
        # unless it is an overlay meant to cover what is under it
        pairs = [(a, b) for i, a in enumerate(shown) for b in shown[i + 1:]]
        pairs += [(h, s) for h in hidden for s in shown if not any(p.overlay for p in parents(h[0]))]
        for (na, ba, ka), (nb, bb, kb) in pairs:
            if related(na, nb) or not overlaps(ba, bb):
                continue
            problems.append(f"{na.path()} ({ka}) overlaps {nb.path()} ({kb})")
    if problems:
        raise SystemExit("layout problems:\n  " + "\n  ".join(problems))


def parents(n):
    while n:
        yield n
        n = n.parent
