#!/usr/bin/env bash
# The game in its real window, end to end: it starts, the loading screen gives way to the main
# menu, a click on Play and a Space press start a run and move the bus; the screen captures show
# what the layout promises. Sound comes from the synthesizer (and its absence does not stop the
# game), links go to the desktop's opener as one argument, captures stay in the data folder.
#
# usage: window_test.sh CROSSTOWN_BINARY   (needs an X display; starts xvfb-run itself if there is none)
set -euo pipefail

bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
content="$here/../../content"

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "window test: no X display and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$@"
fi
command -v python3 >/dev/null || { echo "window test: python3 is needed to read the captures" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the game in a window with a script; stdout and stderr kept in $work/NAME.out / .err.
play() {
  local name=$1 script=$2
  shift 2
  local code=0
  timeout 300 "$bin" --store memory --data-dir "$work/$name-data" --seed 7 --window-script "$script" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || code=$?
  echo "$code"
}

# ---- a menu, a Play, a tap: the bus drives --------------------------------------------------
cat >"$work/run.txt" <<'EOF'
# The start-up cover goes once the game scene has set itself up; then the main menu is left.
wait-hidden /Canvas/StartCover 120
wait-visible /Canvas/MainMenuButtons/Play 120
click-if-visible /Canvas/MenuDialogs/ChestDialog/Panel/Close
wait 0.5
capture menu.png
click /Canvas/MainMenuButtons/Play
wait 0.5
print-visible /Canvas/MainMenuButtons
print-position /Bus
key Space
wait 0.4
print-position /Bus
capture run1.png
wait 1.0
print-position /Bus
capture run2.png
capture big.png 2
key F1
wait 0.2
capture-window inspector.png
quit
EOF
code=$(SDL_AUDIODRIVER=dummy play run "$work/run.txt")
[ "$code" = 0 ] || fail "the run script ended with $code: $(tail -5 "$work/run.err")"
grep -q "^visible /Canvas/MainMenuButtons false" "$work/run.out" || fail "Play did not hide the main menu's buttons"
grep -q "first frame drawn" "$work/run.out" || fail "no first frame reported"

python3 - "$work" "$content/scenes/game.json" <<'PY' || failures=$((failures + 1))
import json, struct, sys, zlib

work, scene_file = sys.argv[1], sys.argv[2]
problems = []

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), path + ": unexpected pixel format"
        elif kind == b"IDAT":
            idat += body
    bpp = 3 if ctype == 2 else 4
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                q = a + b - c
                pa, pb, pc = abs(q - a), abs(q - b), abs(q - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pix = lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])
    return w, h, pix

def hex_color(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))

def find(objects, path):
    name, _, rest = path.strip("/").partition("/")
    for o in objects:
        if o["name"] == name:
            return o if not rest else find(o.get("children", []), rest)
    return None

def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)

def not_blank(name, pix, w, h):
    colors = {pix(x, y) for x in range(0, w, 7) for y in range(0, h, 7)}
    if len(colors) < 200:
        problems.append(f"{name} looks blank: only {len(colors)} colours")

scene = json.load(open(scene_file))
menu_w, menu_h, menu = read_png(f"{work}/run-data/menu.png")
if (menu_w, menu_h) != (450, 800):
    problems.append(f"menu.png is {menu_w}x{menu_h}, the window is 450x800")
not_blank("menu.png", menu, menu_w, menu_h)

# The menu's buttons are where the layout puts them, in their colours (the layout is 720 x 1280).
scale = menu_w / 720.0
for path in ("/Canvas/MainMenuButtons/Play", "/Canvas/MainMenuButtons/GarageButton"):
    obj = find(scene["objects"], path)
    rect, want = component(obj, "UIRect"), hex_color(component(obj, "Image")["color"])
    (cx, cy), (sw, sh) = rect["center"], rect["size"]
    inside = [menu(int((cx + dx * sw * 0.45) * scale), int((cy + dy * sh * 0.4) * scale))
              for dx in (-1, -0.9, -0.8, 0.8, 0.9, 1) for dy in (-1, -0.5, 0, 0.5, 1)]
    close = sum(1 for c in inside if max(abs(c[i] - want[i]) for i in range(3)) <= 40)
    if close < len(inside) * 0.7:
        problems.append(f"{path}: only {close} of {len(inside)} samples near its colour {want}: {inside[:6]}")
    # Outside the button, a little above it, the colour is something else.
    above = menu(int(cx * scale), int((cy - sh * 0.5 - 30) * scale))
    if max(abs(above[i] - want[i]) for i in range(3)) <= 12:
        problems.append(f"{path}: its colour runs on above it {above}")

w1, h1, run1 = read_png(f"{work}/run-data/run1.png")
w2, h2, run2 = read_png(f"{work}/run-data/run2.png")
not_blank("run1.png", run1, w1, h1)
not_blank("run2.png", run2, w2, h2)
diff = sum(sum(abs(a - b) for a, b in zip(run1(x, y), run2(x, y))) for x in range(0, w1, 5) for y in range(0, h1, 5))
samples = len(range(0, w1, 5)) * len(range(0, h1, 5))
if diff / samples < 6:
    problems.append(f"run1.png and run2.png hardly differ ({diff / samples:.1f} per pixel): nothing moved")

big_w, big_h, big = read_png(f"{work}/run-data/big.png")
if (big_w, big_h) != (900, 1600):
    problems.append(f"a capture at twice the size is {big_w}x{big_h}, not 900x1600")
not_blank("big.png", big, big_w, big_h)

# The inspector lies over the game as a dark panel with light text.
iw, ih, insp = read_png(f"{work}/run-data/inspector.png")
dark = sum(1 for x in range(0, iw, 9) for y in range(0, ih, 9) if sum(insp(x, y)) < 150)
light = sum(1 for x in range(0, iw, 3) for y in range(0, ih, 3) if min(insp(x, y)) > 200)
total = len(range(0, iw, 9)) * len(range(0, ih, 9))
if dark < total * 0.6 or light == 0:
    problems.append(f"the inspector does not show: {dark} of {total} samples dark, {light} light")

# The bus stood still after Play and moved after the tap.
positions = [tuple(map(float, l.split()[2:5])) for l in open(f"{work}/run.out") if l.startswith("position /Bus ")]
if len(positions) != 3:
    problems.append(f"expected three bus positions, got {positions}")
else:
    moved = lambda a, b: sum((a[i] - b[i]) ** 2 for i in range(3)) ** 0.5
    if moved(positions[0], positions[1]) < 0.5:
        problems.append(f"Space did not move the bus: {positions[0]} then {positions[1]}")
    if moved(positions[0], positions[2]) < 2.0:
        problems.append(f"the bus did not get on: {positions}")

for p in problems:
    print("FAIL:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

# ---- sound, links and captures that would leave the data folder -----------------------------
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
# Stands in for the desktop's opener: records each argument on its own line.
for a in "\$@"; do printf '%s\n' "\$a" >>"$work/opened.txt"; done
EOF
chmod +x "$work/bin/xdg-open"
cat >"$work/outside.txt" <<EOF
wait-visible /Canvas/MainMenuButtons/Play 120
wait 2
open-url https://example.com/a?b=1;touch\${IFS}$work/pwned&c=\$(id)
open-url file:///etc/passwd
open-url javascript:alert(1)
wait 0.5
# The last command must fail: a capture may not be written outside the data folder.
capture ../escaped.png
EOF
code=$(PATH="$work/bin:$PATH" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" play outside "$work/outside.txt")
[ "$code" = 1 ] || fail "a capture outside the data folder should fail the script (exit 1), got $code"
grep -q "not a file inside the data folder" "$work/outside.err" || fail "no reason given for the refused capture: $(cat "$work/outside.err")"
[ ! -e "$work/escaped.png" ] && [ ! -e "$work/escaped.png.partial" ] || fail "a capture was written outside the data folder"
if [ "$(cat "$work/opened.txt" 2>/dev/null)" != "https://example.com/a?b=1;touch\${IFS}$work/pwned&c=\$(id)" ]; then
  fail "the link did not reach the opener as one verbatim argument: $(cat "$work/opened.txt" 2>/dev/null)"
fi
[ ! -e "$work/pwned" ] || fail "a link ran a shell command"
[ "$(grep -c "refused to open link" "$work/outside.err")" = 2 ] || fail "file: and javascript: links were not refused: $(cat "$work/outside.err")"
python3 - "$work/sound.raw" <<'PY' || fail "the synthesizer made no sound (music and traffic play from the start)"
import array, sys
samples = array.array("f", open(sys.argv[1], "rb").read())
loud = sum(1 for s in samples[::16] if abs(s) > 0.01)
print(f"sound: {len(samples)} samples, {loud} of {len(samples[::16])} checked above 0.01", file=sys.stderr)
sys.exit(0 if len(samples) > 48000 and loud > len(samples[::16]) * 0.2 and max(map(abs, samples)) <= 1.0 else 1)
PY

# ---- no sound device: the game goes on, silent ------------------------------------------------
cat >"$work/silent.txt" <<'EOF'
wait 1
capture silent.png
quit
EOF
code=$(SDL_AUDIODRIVER=no-such-driver play silent "$work/silent.txt")
[ "$code" = 0 ] || fail "without a sound device the game should run, got $code: $(tail -3 "$work/silent.err")"
grep -q "silent" "$work/silent.out" || fail "the silent start is not told: $(head -3 "$work/silent.out")"
[ -s "$work/silent-data/silent.png" ] || fail "no capture from the silent run"

if [ "$failures" -gt 0 ]; then
  echo "window test: $failures failed" >&2
  exit 1
fi
echo "window test: all passed"
