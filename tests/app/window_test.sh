#!/usr/bin/env bash
# The game in its real window, end to end: it starts, the loading screen's last frame shows the
# bar full, the loading screen gives way to the main menu, a click on Play and a Space press start
# a run and move the bus; the screen captures show what the layout promises. A rewarded video
# covers and holds the game and pays only when watched; sound comes from the synthesizer, and its
# absence does not stop the game; links reach the desktop's opener as one argument; captures stay
# in the data folder. The inspector switches the development camera on, and its Camera component
# off again.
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

# Runs the game in a window with a script; its output goes to $work/NAME.out and NAME.err, its
# data folder is $work/NAME-data. Prints the exit code.
play() {
  local name=$1 script=$2 code=0
  shift 2
  timeout 300 "$bin" --store memory --data-dir "$work/$name-data" --seed 7 --window-script "$script" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || code=$?
  echo "$code"
}

# Reads the PNG files the game writes (8-bit RGB or RGBA) with nothing but the standard library.
cat >"$work/png.py" <<'PY'
import struct, zlib

def read_png(path):
    """(width, height, pixel) where pixel(x, y) is an (r, g, b) tuple."""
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
    return w, h, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

def near(c, want, tolerance):
    return max(abs(c[i] - want[i]) for i in range(3)) <= tolerance

def colours(pix, w, h, step=7):
    return {pix(x, y) for x in range(0, w, step) for y in range(0, h, step)}
PY
export PYTHONPATH="$work"

# Every window script starts at the main menu: the start-up cover goes once the game scene has set
# itself up, and the day's chest, if it opens, is closed.
to_menu='wait-hidden /Canvas/StartCover 120
wait-visible /Canvas/MainMenuButtons/Play 120
click-if-visible /Canvas/MenuDialogs/ChestDialog/Panel/Close'

# ---- a menu, a Play, a tap: the bus drives --------------------------------------------------
cat >"$work/run.txt" <<EOF
$to_menu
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
# A screen capture is the player's own file: owner-only.
[ "$(stat -c %a "$work/run-data/menu.png" 2>/dev/null)" = 600 ] || fail "the capture menu.png is not owner-only: $(stat -c %a "$work/run-data/menu.png" 2>&1)"

python3 - "$work" "$content/scenes/game.json" <<'PY' || failures=$((failures + 1))
import json, sys
from png import read_png, near, colours

work, scene_file = sys.argv[1], sys.argv[2]
problems = []

def find(objects, path):
    name, _, rest = path.strip("/").partition("/")
    for o in objects:
        if o["name"] == name:
            return o if not rest else find(o.get("children", []), rest)
    return None

def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)

def not_blank(name, pix, w, h):
    n = len(colours(pix, w, h))
    if n < 200:
        problems.append(f"{name} looks blank: only {n} colours")

scene = json.load(open(scene_file))
menu_w, menu_h, menu = read_png(f"{work}/run-data/menu.png")
if (menu_w, menu_h) != (450, 800):
    problems.append(f"menu.png is {menu_w}x{menu_h}, the window is 450x800")
not_blank("menu.png", menu, menu_w, menu_h)

# The menu's buttons are where the layout puts them, in their colours (the layout is 720 x 1280).
scale = menu_w / 720.0
for path in ("/Canvas/MainMenuButtons/Play", "/Canvas/MainMenuButtons/GarageButton"):
    obj = find(scene["objects"], path)
    rect = component(obj, "UIRect")
    want = tuple(int(component(obj, "Image")["color"].lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    (cx, cy), (sw, sh) = rect["center"], rect["size"]
    inside = [menu(int((cx + dx * sw * 0.45) * scale), int((cy + dy * sh * 0.4) * scale))
              for dx in (-1, -0.9, -0.8, 0.8, 0.9, 1) for dy in (-1, -0.5, 0, 0.5, 1)]
    close = sum(1 for c in inside if near(c, want, 40))
    if close < len(inside) * 0.7:
        problems.append(f"{path}: only {close} of {len(inside)} samples near its colour {want}: {inside[:6]}")
    # A little above the button the colour is something else.
    above = menu(int(cx * scale), int((cy - sh * 0.5 - 30) * scale))
    if near(above, want, 12):
        problems.append(f"{path}: its colour runs on above it {above}")

w1, h1, run1 = read_png(f"{work}/run-data/run1.png")
w2, h2, run2 = read_png(f"{work}/run-data/run2.png")
not_blank("run1.png", run1, w1, h1)
not_blank("run2.png", run2, w2, h2)
points = [(x, y) for x in range(0, w1, 5) for y in range(0, h1, 5)]
diff = sum(sum(abs(a - b) for a, b in zip(run1(x, y), run2(x, y))) for x, y in points) / len(points)
if diff < 6:
    problems.append(f"run1.png and run2.png hardly differ ({diff:.1f} per pixel): nothing moved")

big_w, big_h, big = read_png(f"{work}/run-data/big.png")
if (big_w, big_h) != (900, 1600):
    problems.append(f"a capture at twice the size is {big_w}x{big_h}, not 900x1600")
not_blank("big.png", big, big_w, big_h)

# The inspector lies over the game as a dark panel with light text.
iw, ih, insp = read_png(f"{work}/run-data/inspector.png")
samples = [insp(x, y) for x in range(0, iw, 9) for y in range(0, ih, 9)]
dark = sum(1 for c in samples if sum(c) < 150)
light = sum(1 for x in range(0, iw, 3) for y in range(0, ih, 3) if min(insp(x, y)) > 200)
if dark < len(samples) * 0.6 or light == 0:
    problems.append(f"the inspector does not show: {dark} of {len(samples)} samples dark, {light} light")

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

# ---- an ad, sound, links and a capture that would leave the data folder ---------------------
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
# Stands in for the desktop's opener: records each argument on its own line.
for a in "\$@"; do printf '%s\n' "\$a" >>"$work/opened.txt"; done
EOF
chmod +x "$work/bin/xdg-open"
link="https://example.com/a?b=1;touch\${IFS}$work/pwned&c=\$(id)"
cat >"$work/outside.txt" <<EOF
$to_menu
wait 1
# A rewarded video for cash: closed before its countdown it pays nothing, watched it pays.
print-store UserCash
click /Canvas/MainMenuButtons/Video
sleep 0.5
print-frame
capture-window ad.png
sleep 1
print-frame
click 648 84
wait 0.5
print-store UserCash
click /Canvas/MainMenuButtons/Video
sleep 5.5
click 648 84
wait 0.5
print-store UserCash
# The sound switch: the global pause silences everything.
click /Canvas/MainMenuButtons/RoundButtons/Settings
wait 0.5
click /Canvas/MenuDialogs/SettingDialog/Panel/SoundOff
sleep 1.5
open-url $link
open-url file:///etc/passwd
open-url javascript:alert(1)
sleep 0.5
# The last command must fail: a capture may not be written outside the data folder.
capture ../escaped.png
EOF
code=$(PATH="$work/bin:$PATH" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" play outside "$work/outside.txt")
[ "$code" = 1 ] || fail "a capture outside the data folder should fail the script (exit 1), got $code: $(tail -3 "$work/outside.err")"
grep -q "not a file inside the data folder" "$work/outside.err" || fail "no reason given for the refused capture: $(tail -3 "$work/outside.err")"
[ ! -e "$work/escaped.png" ] && [ ! -e "$work/escaped.png.partial" ] || fail "a capture was written outside the data folder"

paid=$(grep "^store UserCash" "$work/outside.out" | cut -d' ' -f3 | tr '\n' ' ')
[ "$paid" = "0 0 500 " ] || fail "the video should pay nothing when closed early and 500 when watched: cash went $paid"
grep -q "The ad was skipped before reaching the end." "$work/outside.out" || fail "the early close did not count as skipped"
[ "$(grep "^frame " "$work/outside.out" | sort -u | wc -l)" = 1 ] ||
  fail "the game stepped under the ad: $(grep "^frame " "$work/outside.out" | tr '\n' ' ')"
python3 - "$work/outside-data/ad.png" <<'PY' || fail "the ad overlay is not on the screen"
import sys
from png import read_png, near
w, h, pix = read_png(sys.argv[1])
# A full-screen backdrop with a blue card in the middle, the close button's ring at the top right.
corners = [pix(5, 5), pix(w - 5, h - 5), pix(5, h - 5)]
card = [pix(w // 2 + dx, h * 290 // 1280 + dy) for dx in (-150, 0, 150) for dy in (-5, 0, 5)]
ok = all(sum(c) < 120 for c in corners) and all(c[2] > 150 and c[2] > c[0] + 80 for c in card)
print(f"ad overlay: corners {corners}, card {card[:3]}", file=sys.stderr)
sys.exit(0 if ok else 1)
PY

[ "$(cat "$work/opened.txt" 2>/dev/null)" = "$link" ] ||
  fail "the link did not reach the opener as one verbatim argument: $(cat "$work/opened.txt" 2>/dev/null)"
[ ! -e "$work/pwned" ] || fail "a link ran a shell command"
[ "$(grep -c "refused to open link" "$work/outside.err")" = 2 ] ||
  fail "file: and javascript: links were not refused: $(grep link "$work/outside.err")"

python3 - "$work/sound.raw" <<'PY' || fail "the synthesizer made no sound, or the sound switch did not silence it"
import array, math, sys
samples = array.array("f", open(sys.argv[1], "rb").read())
# Loudness second by second (the device takes 48000 samples a second): the menu's music and the
# traffic sound from the start of the game scene; the last quarter second came after the sound
# was switched off.
seconds = [samples[i:i + 48000] for i in range(0, len(samples) - 47999, 48000)]
loudness = [math.sqrt(sum(x * x for x in s[::8]) / len(s[::8])) for s in seconds]
tail = max(map(abs, samples[-12000:]))
print(f"sound: {len(samples)} samples, loudness by second {[round(l, 3) for l in loudness]}, after the switch {tail}",
      file=sys.stderr)
playing = sum(1 for l in loudness if l > 0.01)
sys.exit(0 if playing >= 3 and max(loudness) > 0.03 and max(map(abs, samples)) <= 1.0 and tail == 0 else 1)
PY

# ---- no sound device, a landscape window, a finger: the game goes on ------------------------
cat >"$work/silent.txt" <<EOF
$to_menu
wait 0.5
capture-window letterbox.png
touch /Canvas/MainMenuButtons/Play
wait 0.5
print-visible /Canvas/MainMenuButtons
quit
EOF
code=$(SDL_AUDIODRIVER=no-such-driver play silent "$work/silent.txt" --size 800x600)
[ "$code" = 0 ] || fail "without a sound device the game should run, got $code: $(tail -3 "$work/silent.err")"
grep -q "silent" "$work/silent.out" || fail "the silent start is not told: $(head -3 "$work/silent.out")"
grep -q "^visible /Canvas/MainMenuButtons false" "$work/silent.out" || fail "a finger on Play in a landscape window did not start a run"
python3 - "$work/silent-data/letterbox.png" <<'PY' || fail "the 3D view does not fill a landscape window beside the layout"
import sys
from png import read_png, colours
w, h, pix = read_png(sys.argv[1])
# 720 x 1280 fitted into 800 x 600 is 337.5 pixels wide in the middle; the 3D view fills the rest
# of the window beside it (no black bars), the buttons stay on the layout.
beside = colours(lambda x, y: pix(x if x < 220 else x + 360, y), 440, h, 5)
middle = colours(lambda x, y: pix(240 + x, y), 320, h, 5)
print(f"beside the layout: {w}x{h}, {len(beside)} colours beside, {len(middle)} between", file=sys.stderr)
sys.exit(0 if (w, h) == (800, 600) and (0, 0, 0) not in beside and len(beside) > 40 and len(middle) > 100 else 1)
PY

# ---- the inspector switches objects and components: the development camera ----------------
cat >"$work/inspect.txt" <<EOF
$to_menu
wait 0.5
capture game-camera.png
inspect /DevFlyCam
key Enter
wait 0.2
capture fly-camera.png
# The first component is its Camera: switched off, the game's camera shows again.
key Tab
key E
wait 0.2
capture camera-off.png
quit
EOF
code=$(SDL_AUDIODRIVER=dummy play inspect "$work/inspect.txt")
[ "$code" = 0 ] || fail "the inspector script ended with $code: $(tail -3 "$work/inspect.err")"
grep -q "inspector: /DevFlyCam switched on" "$work/inspect.out" || fail "the inspector did not switch DevFlyCam on"
grep -q "inspector: /DevFlyCam#Camera disabled" "$work/inspect.out" || fail "the inspector did not switch its Camera off"
python3 - "$work/inspect-data" <<'PY' || fail "switching the development camera on and its Camera off did not change the view and back"
import sys
from png import read_png
game, fly, off = (read_png(f"{sys.argv[1]}/{n}.png") for n in ("game-camera", "fly-camera", "camera-off"))
def diff(a, b):
    points = [(x, y) for x in range(0, a[0], 5) for y in range(0, a[1], 5)]
    return sum(sum(abs(p - q) for p, q in zip(a[2](x, y), b[2](x, y))) for x, y in points) / len(points)
on, back = diff(game, fly), diff(game, off)
print(f"inspector: the fly camera differs by {on:.1f} per pixel, with its Camera off {back:.1f}", file=sys.stderr)
sys.exit(0 if on > 40 and back < on / 4 else 1)
PY

# ---- the loading screen's last frame: 90% and a full bar, drawn before the game scene comes ---
cat >"$work/loading.txt" <<EOF
wait-fill /Canvas/LoadingScreen/Slider 1 120
print-label /Canvas/LoadingScreen/Counter
capture loading.png
quit
EOF
code=$(SDL_AUDIODRIVER=dummy play loading "$work/loading.txt")
[ "$code" = 0 ] || fail "the loading script ended with $code (the full bar was never drawn?): $(tail -3 "$work/loading.err")"
grep -q "^label /Canvas/LoadingScreen/Counter 90%$" "$work/loading.out" ||
  fail "the frame with the full bar does not say 90%: $(grep '^label' "$work/loading.out")"
python3 - "$work/loading-data/loading.png" "$content/scenes/loading.json" <<'PY' || fail "the loading bar is not drawn full"
import json, sys
from png import read_png, near
w, h, pix = read_png(sys.argv[1])
def find(objects, path):
    name, _, rest = path.strip("/").partition("/")
    o = next(o for o in objects if o["name"] == name)
    return o if not rest else find(o.get("children", []), rest)
bar = find(json.load(open(sys.argv[2]))["objects"], "/Canvas/LoadingScreen/Slider")
rect = next(c for c in bar["components"] if c["type"] == "UIRect")
fill = next(c for c in bar["components"] if c["type"] == "FilledImage")["color"].lstrip("#")
want = tuple(int(fill[i:i + 2], 16) for i in (0, 2, 4))
scale = w / 720.0
(cx, cy), (sw, sh) = rect["center"], rect["size"]
# From end to end of the bar (inside its rounded ends), the fill colour.
samples = [pix(int((cx - sw / 2 + sw * k / 40) * scale), int(cy * scale)) for k in range(2, 39)]
off = [c for c in samples if not near(c, want, 40)]
print(f"loading bar: {len(samples) - len(off)} of {len(samples)} samples in {want}; others {off[:4]}", file=sys.stderr)
sys.exit(0 if not off else 1)
PY

# ---- a crash replayed behind the revive dialog ------------------------------------------------
# A vehicle is put on the bus: the view below the dialog replays the last seconds from above, with
# the bus's box outlined in the warning colour; R shows the frozen frame instead (and R again the
# replay); F2 saves the crash, which plays again in a window of its own and reads back headless.
cat >"$work/crash.txt" <<EOF
$to_menu
wait 0.5
click /Canvas/MainMenuButtons/Play
wait 0.5
key Space
wait 1.5
move /Level1Traffic/S001E0 to /Bus
wait 0.3
sleep 1.5
capture replay-on.png
key R
sleep 0.2
capture replay-off.png
print-store replay
key R
sleep 0.2
key F2
sleep 0.2
quit
EOF
code=$(SDL_AUDIODRIVER=dummy play crash "$work/crash.txt")
[ "$code" = 0 ] || fail "the crash script ended with $code: $(tail -3 "$work/crash.err")"
grep -q "^store replay 1$" "$work/crash.out" || fail "R did not keep the replay switched off in the store"
grep -q "crash replay saved: .*Crash1.replay" "$work/crash.out" || fail "F2 did not save the crash: $(grep -i replay "$work/crash.out")"
replay="$work/crash-data/Crash1.replay"
[ "$(stat -c %a "$replay" 2>/dev/null)" = 600 ] || fail "the saved replay is not owner-only: $(stat -c %a "$replay" 2>&1)"
python3 - "$work/crash-data/replay-on.png" "$work/crash-data/replay-off.png" <<'PY' || fail "the replay view is not what it should be"
import sys
from png import read_png, near
w, h, on = read_png(sys.argv[1])
_, _, off = read_png(sys.argv[2])
# The outline of the bus's box and of the vehicle that touched it: (255, 41, 20), dimmed by the
# dialog's backdrop but still a strong red leaning to orange (the scene's reds lean to pink).
def warning(c):
    r, g, b = c
    return r >= 80 and g <= 0.3 * r and b <= 0.3 * r and g >= b
def count(pix):
    return sum(1 for y in range(0, h, 2) for x in range(0, w, 2) if warning(pix(x, y)))
changed = sum(1 for y in range(0, h, 4) for x in range(0, w, 4) if not near(on(x, y), off(x, y), 12))
samples = (h // 4) * (w // 4)
print(f"replay: {count(on)} warning samples with it on, {count(off)} off; {changed} of {samples} samples differ", file=sys.stderr)
ok = count(on) >= 40 and count(off) * 4 < count(on) and changed > samples // 50
sys.exit(0 if ok else 1)
PY
if [ -f "$replay" ]; then
  "$bin" replay "$replay" --headless >"$work/summary.txt" 2>&1 || fail "the saved replay does not read back: $(cat "$work/summary.txt")"
  grep -q 'contact at .*"Level1Traffic/S001E0"' "$work/summary.txt" || fail "the summary does not name the vehicle: $(cat "$work/summary.txt")"
  grep -q "smallest gap before contact" "$work/summary.txt" || fail "the summary gives no gap"
  printf 'sleep 2.5\ncapture stage.png\nquit\n' >"$work/stage.txt"
  code=0
  timeout 120 "$bin" replay "$replay" --data-dir "$work/crash-data" --window-script "$work/stage.txt" >"$work/stage.out" 2>&1 || code=$?
  [ "$code" = 0 ] || fail "the replay window ended with $code: $(tail -3 "$work/stage.out")"
  python3 - "$work/crash-data/stage.png" <<'PY' || fail "the replay window shows no outlined boxes"
import sys
from png import read_png, near
w, h, pix = read_png(sys.argv[1])
n = sum(1 for y in range(0, h, 2) for x in range(0, w, 2) if near(pix(x, y), (255, 41, 20), 45))  # no dialog here
print(f"replay window: {n} warning samples", file=sys.stderr)
sys.exit(0 if n >= 40 else 1)
PY
fi

if [ "$failures" -gt 0 ]; then
  echo "window test: $failures failed" >&2
  exit 1
fi
echo "window test: all passed"
