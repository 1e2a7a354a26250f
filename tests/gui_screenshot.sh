#!/usr/bin/env bash
# Starts orvexWidget under Xvfb on a screen of 1366 x 768 pixels.
#
# First each shipped sample zone as it ships ("lambert93", vertical layout, and "utm31",
# horizontal): a picture of the whole screen, zone_<name>_before, in which the Calculate button
# and the status label must lie whole; a click on that button as a person makes it; a second
# picture, zone_<name>_after, in which the status label must be green (red or grey fails); then
# the target id, E, N and h edits are read (clicked, selected, copied to the clipboard) and must
# hold the point and the values of PROJ's cs2cs for it (an empty edit fails):
#   lambert93: PARIS  cs2cs EPSG:4171 EPSG:2154 of 48.85 2.35 100: 652301.5648 6861302.7259 100
#   utm31:     LYON   cs2cs EPSG:4326 EPSG:32631 of 45.764 4.8357 170: 642744.9849 5069465.4559 170
#
# Then copies of the zone "lambert93" and screenshots of the main window, each checked not blank:
#   vertical_point    vertical layout, Point tabs, after Tools > Swap source/target (Ctrl+I: the
#                     point is transformed, the sides are exchanged, the options are written and
#                     Calculate runs on the swapped sides, so the target shows a longitude and a
#                     latitude with 9 decimals);
#   vertical_file     vertical layout, File tabs, both paths long (a folder and file names of
#                     several words): the status label must show the whole equivalent command
#                     line (four lines or more, none cut at its top or bottom);
#   file_failed_points  vertical layout, File tabs, the field separator set to Comma while the
#                     sample file is separated by blanks: Calculate clicked, no point succeeds,
#                     the status label must turn red and the target hold an error line per point;
#   horizontal_point  horizontal layout, Point tabs, after the same swap;
#   horizontal_file   horizontal layout, File tabs;
#   help_no_viewer    the message box of Help > Documentation when no viewer can be started.
# In the vertical_point run, Help > User manual (Ctrl+U) and Help > Documentation (Ctrl+D) go to
# a stand-in xdg-open on the PATH, which records its argument: the absolute file URLs of the
# manual (in the start directory) and of the documentation (in the zone) are checked.
#
#   tests/gui_screenshot.sh [path/to/orvexWidget] [directory of the pictures]
#
# Needs Xvfb, xdotool, xwd and python3 with the X library (scripts/setup.sh installs them); exits
# 77 (skipped) without them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
widget=$(realpath "${1:-$here/build/sanitize/gui/orvexWidget}")
shots=${2:-$PWD}
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
done
[ -x "$widget" ] || { echo "no program at $widget"; exit 1; }
mkdir -p "$shots"

work=$(mktemp -d)
xpid=""
wpid=""
stop_widget() {
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null && wait "$wpid" 2>/dev/null || true
  wpid=""
}
cleanup() {
  stop_widget
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The stand-in viewer.
mkdir -p "$work/bin" "$work/nobin"
cat > "$work/bin/xdg-open" <<VIEWER
#!/bin/sh
echo "\$1" >> "$work/opened.txt"
VIEWER
chmod +x "$work/bin/xdg-open"

# A free display number, drawn from this shell's number so that runs side by side differ.
display=$((100 + $$ % 800))
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
export DISPLAY=":$display"

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds; fails when
# SECONDS pass first.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
poll 10 xdotool getmouselocation >/dev/null 2>&1 || { echo "no X server"; exit 1; }

# status_is PICTURE STYLE WHEN COLOURS: a picture of the screen (a PNG file at PICTURE) in which the
# Calculate button and the status label lie whole and the label's colour matches COLOURS (an
# extended regular expression: "grey", "green|red"); what the picture showed is left in
# $work/zone.txt (see picture.py, mode "zone").
status_is() {
  xwd -silent -root > "$work/shot.xwd" 2>/dev/null || return 1
  python3 "$work/picture.py" zone "$work/shot.xwd" "$1" "$2" "$3" > "$work/zone.txt" \
    2> "$work/picture.log" || return 1
  [[ "$(sed -n 2p "$work/zone.txt")" =~ ^($4)$ ]]
}

# prepare STYLE MODE [SEPARATOR [FOLDER]]: a fresh start directory with the zone (its catalogue
# named by an absolute path), the documentation in the zone and the user manual in the start
# directory; the field separator SEPARATOR ("_" by default); the data files in FOLDER of the zone
# (the zone itself by default).
prepare() {
  local separator=${3:-_} folder=${4:-}
  rm -rf "$work/start"
  mkdir -p "$work/start/lambert93/$folder"
  sed -e "s|<metadataFile>[^<]*</metadataFile>|<metadataFile>$here/data/orvex_sample.xml</metadataFile>|" \
      -e "s|<appStyle>[^<]*</appStyle>|<appStyle>$1</appStyle>|" \
      -e "s|<dataMode>[^<]*</dataMode>|<dataMode>$2</dataMode>|" \
      -e "s|<appHelp>[^<]*</appHelp>|<appHelp>help.chm</appHelp>|" \
      -e "s|<appUserManual>[^<]*</appUserManual>|<appUserManual>manual.pdf</appUserManual>|" \
      -e "s|<separator>[^<]*</separator>|<separator>$separator</separator>|" \
      -e "s|<sourceDataPathname>\([^<]*\)</sourceDataPathname>|<sourceDataPathname>$folder\1</sourceDataPathname>|" \
      -e "s|<targetDataPathname>\([^<]*\)</targetDataPathname>|<targetDataPathname>$folder\1</targetDataPathname>|" \
    "$here/data/zones/lambert93/orvex_options.xml" > "$work/start/lambert93/orvex_options.xml"
  cp "$here/data/zones/lambert93/points_rgf93.txt" "$work/start/lambert93/$folder"
  echo "documentation" > "$work/start/lambert93/help.chm"
  echo "manual" > "$work/start/manual.pdf"
}

# launch PATHDIR [TITLE]: starts the program in the start directory and waits for its window,
# whose title begins with TITLE ("Orvex - RGF93" by default).
window=""
launch() {
  (cd "$work/start" && exec env -u QT_QPA_PLATFORM PATH="$1" ASAN_OPTIONS=detect_leaks=0 \
    "$widget") >"$work/widget.log" 2>&1 &
  wpid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "${2:-Orvex - RGF93}" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$wpid" 2>/dev/null || { cat "$work/widget.log"; echo "orvexWidget ended"; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$work/widget.log"; echo "no window"; exit 1; }
  # Set up: the command line on grey below a whole Calculate button.
  poll 30 status_is "$work/launched.png" Vertical before grey ||
    { cat "$work/widget.log" "$work/picture.log"; echo "the window shows no command line"; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# swap: Ctrl+I, then wait until the options file holds the exchanged sides and Calculate ran.
swap() {
  xdotool key ctrl+i
  for _ in $(seq 300); do
    grep -q "<sourceGeodeticCRSid>LAMB93<" "$work/start/lambert93/orvex_options.xml" && break
    sleep 0.1
  done
  grep -q "<sourceGeodeticCRSid>LAMB93<" "$work/start/lambert93/orvex_options.xml" ||
    { cat "$work/widget.log"; echo "the swap did not run"; exit 1; }
  # Calculate ran on the swapped sides.
  poll 30 status_is "$work/swapped.png" Vertical before green ||
    { cat "$work/widget.log"; echo "no result after the swap"; exit 1; }
}

# The pictures: an XWD dump made a PNG file, and what the zone checks read in it.
cat > "$work/picture.py" <<'PYTHON'
import ctypes, struct, sys, time, zlib

def read_xwd(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header_size, pixmap_format, width, height = h[0], h[2], h[4], h[5]
    byte_order, bits_per_pixel, bytes_per_line = h[7], h[11], h[12]
    masks, ncolors = h[14:17], h[19]
    assert pixmap_format == 2 and bits_per_pixel in (24, 32), "unexpected XWD layout"
    offset = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    def shift(mask):
        s = 0
        while mask and not mask & 1:
            mask >>= 1
            s += 1
        return s
    shifts = [shift(m) for m in masks]
    rows = []
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            value = int.from_bytes(line[x * step: x * step + step],
                                   "little" if byte_order == 0 else "big")
            row.append(tuple(((value & m) >> s) & 0xFF for m, s in zip(masks, shifts)))
        rows.append(row)
    return width, height, rows

def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)

def box(rows, colour, min_run):
    """Bounding box of the rows holding a run of at least min_run pixels of the colour (a
    colour, or a test of a pixel)."""
    same = colour if callable(colour) else (lambda pixel: pixel == colour)
    found = None
    for y, row in enumerate(rows):
        run = best = 0
        left = start = 0
        for x, pixel in enumerate(row):
            if same(pixel):
                if run == 0:
                    start = x
                run += 1
                if run > best:
                    best, left = run, start
            else:
                run = 0
        if best >= min_run:
            x0, x1 = left, left + best - 1
            found = (x0, y, x1, y) if found is None else (
                min(found[0], x0), min(found[1], y), max(found[2], x1), y)
    return found

def white_boxes(rows, x_min, y_min, y_max):
    """The edits between two heights, left to right: the top edges of white areas (a run of at
    least 30 white pixels under a row that is not white there) closed below by a dark frame,
    each as x0 y0 x1 y1 of a strip just inside the edit."""
    white = (255, 255, 255)
    edges = []
    for y in range(max(y_min, 1), y_max):
        row, above = rows[y], rows[y - 1]
        x = x_min
        while x < len(row):
            if row[x] != white:
                x += 1
                continue
            start = x
            while x < len(row) and row[x] == white:
                x += 1
            if x - start >= 30 and sum(p != white for p in above[start:x]) > (x - start) // 2:
                # An edit's white ends on its dark frame; a selected tab's opens into its page.
                # (Looked for at the right end, which the left-aligned text leaves free.)
                bottom = y
                while bottom < y_max and rows[bottom][x - 3] == white:
                    bottom += 1
                framed = bottom < y_max and sum(rows[bottom][x - 3]) < 600
                if framed and not any(abs(e[0] - start) <= 2 and abs(e[1] - y) <= 3
                                      for e in edges):
                    edges.append((start, y, x - 1, y + 6))
    return sorted(edges, key=lambda e: (e[1] // 8, e[0]))

def clipboard():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    vp, ul = ctypes.c_void_p, ctypes.c_ulong
    x.XOpenDisplay.restype, x.XOpenDisplay.argtypes = vp, [ctypes.c_char_p]
    x.XDefaultRootWindow.restype, x.XDefaultRootWindow.argtypes = ul, [vp]
    x.XCreateSimpleWindow.restype = ul
    x.XCreateSimpleWindow.argtypes = [vp, ul, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ul, ul]
    x.XInternAtom.restype, x.XInternAtom.argtypes = ul, [vp, ctypes.c_char_p, ctypes.c_int]
    x.XConvertSelection.argtypes = [vp, ul, ul, ul, ul, ul]
    x.XPending.argtypes = [vp]
    x.XFlush.argtypes = [vp]
    class Event(ctypes.Union):
        _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]
    x.XNextEvent.argtypes = [vp, ctypes.POINTER(Event)]
    x.XGetWindowProperty.argtypes = [vp, ul, ul, ctypes.c_long, ctypes.c_long, ctypes.c_int, ul,
                                     ctypes.POINTER(ul), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ul), ctypes.POINTER(ul),
                                     ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
    d = x.XOpenDisplay(None)
    w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
    prop = x.XInternAtom(d, b"ORVEX_TEST_CLIPBOARD", 0)
    x.XConvertSelection(d, x.XInternAtom(d, b"CLIPBOARD", 0), x.XInternAtom(d, b"UTF8_STRING", 0),
                        prop, w, 0)
    x.XFlush(d)
    event = Event()
    deadline = time.time() + 5
    while time.time() < deadline:
        if x.XPending(d):
            x.XNextEvent(d, ctypes.byref(event))
            if event.type == 31:  # SelectionNotify
                break
        else:
            time.sleep(0.02)
    else:
        return ""
    kind, fmt, count, after = ul(), ctypes.c_int(), ul(), ul()
    data = ctypes.POINTER(ctypes.c_ubyte)()
    x.XGetWindowProperty(d, w, prop, 0, 65536, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                         ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
    return bytes(data[:count.value]).decode("utf-8", "replace") if data else ""

mode = sys.argv[1]
if mode == "clipboard":
    print(clipboard())
    sys.exit(0)
width, height, rows = read_xwd(sys.argv[2])
write_png(sys.argv[3], width, height, rows)
colours = {pixel for row in rows for pixel in row}
print(f"{sys.argv[3]}: {width}x{height}, {len(colours)} colours", file=sys.stderr)
if mode == "window":
    # Not blank: more than 8 colours, at least LIMIT pixels wide and high.
    limit = int(sys.argv[4])
    sys.exit(0 if len(colours) > 8 and width >= limit and height >= limit else 1)
if mode == "whole":
    # The status label (a grey band across the window) shows its whole text: at least LINES
    # lines of text, the first below the band's top edge and the last above its bottom edge (a
    # label too short for its text cuts a line there, or scrolls it away).
    wanted = int(sys.argv[4])
    status = box(rows, (128, 128, 128), 300)
    assert status is not None and status[3] - status[1] >= 20, "no grey status label"
    x0, y0, x1, y1 = status
    assert y1 < height - 1, f"status label on the picture's edge: {status}"
    text = [y for y in range(y0, y1 + 1) if any(sum(p) < 200 for p in rows[y][x0:x1 + 1])]
    assert text, "no text in the status label"
    lines = 1 + sum(1 for a, b in zip(text, text[1:]) if b > a + 1)
    print(f"status label {status}: {lines} lines of text, rows {text[0]} to {text[-1]}",
          file=sys.stderr)
    assert lines >= wanted, f"{lines} lines, not {wanted} or more"
    assert text[0] > y0 + 1 and text[-1] < y1 - 1, "a line of the text is cut"
    sys.exit(0)
# mode "zone": the Calculate button (its wheat background, shaded) and the status label (a band of
# grey, green or red across the window) lie whole inside the picture, the label below the
# button; printed: the label's colour, then the white edits below the button when LAYOUT is
# "after" (x0 y0 x1 y1 each), those left of the button skipped in the horizontal layout.
style, when = sys.argv[4], sys.argv[5]
# The style's shading over rgb(245,222,179): a warm light colour, red well above blue.
calculate = box(rows, lambda p: p[0] >= 235 and p[1] >= 200 and p[0] - p[2] >= 15, 20)
assert calculate is not None, "no Calculate button in the picture"
assert calculate[3] - calculate[1] >= 15, f"Calculate button cut: {calculate}"
assert 0 < calculate[0] and calculate[2] < width - 1 and 0 < calculate[1] and calculate[3] < height - 1, \
    f"Calculate button on the picture's edge: {calculate}"
bands = {name: box(rows, colour, 300) for name, colour in
         (("grey", (128, 128, 128)), ("green", (0, 128, 0)), ("red", (255, 0, 0)))}
bands = {name: b for name, b in bands.items() if b is not None and b[3] - b[1] >= 20}
assert len(bands) == 1, f"no single status label colour: {bands}"
(name, status), = bands.items()
assert status[1] > calculate[3] and status[3] < height - 1, f"status label not whole: {status}"
print("calculate", (calculate[0] + calculate[2]) // 2, (calculate[1] + calculate[3]) // 2)
print(name)
if when == "after":
    x_min = calculate[0] - 20 if style == "Horizontal" else 0
    for b in white_boxes(rows, max(x_min, 0), calculate[3] + 1, status[1]):
        print(*b)
PYTHON

# shoot WINDOW NAME [SIZE]: the window as orvexWidget_NAME.png, checked not blank (more than 8
# colours, at least SIZE pixels wide and high, 100 by default).
shoot() {
  xwd -silent -id "$1" > "$work/shot.xwd"
  python3 "$work/picture.py" window "$work/shot.xwd" "$shots/orvexWidget_$2.png" "${3:-100}"
}

# clipboard_holds_other TEXT: the clipboard's text, in $work/clipboard.txt, is not empty and not
# TEXT.
clipboard_holds_other() {
  local text
  text=$(python3 "$work/picture.py" clipboard)
  printf '%s' "$text" > "$work/clipboard.txt"
  [ -n "$text" ] && [ "$text" != "$1" ]
}

# lines_in FILE COUNT: FILE holds at least COUNT lines.
lines_in() { [ "$({ wc -l < "$1"; } 2>/dev/null || echo 0)" -ge "$2" ]; }

# zone NAME STYLE TITLE PRINTCS [ID E N H]: the shipped zone NAME (its catalogue named by an
# absolute path, Print more results set to PRINTCS); the window must fit the screen with room for
# a title bar (1366 x 740); pictures before and after a click on Calculate; then, given ID, the
# target edits read through the clipboard, checked against ID and the reference values E N H
# (1 mm).
zone() {
  local name=$1
  [ "$4" = 1 ] && name="$1_more_results"
  rm -rf "$work/start"
  mkdir -p "$work/start/$1"
  sed -e "s|<metadataFile>[^<]*</metadataFile>|<metadataFile>$here/data/orvex_sample.xml</metadataFile>|" \
      -e "s|<printCS>[^<]*</printCS>|<printCS>$4</printCS>|" \
    "$here/data/zones/$1/orvex_options.xml" > "$work/start/$1/orvex_options.xml"
  grep -q "<appStyle>$2</appStyle>" "$work/start/$1/orvex_options.xml" ||
    { echo "zone $1 does not ship the $2 layout"; exit 1; }
  launch "$work/bin" "$3"
  local geometry x y
  geometry=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  echo "zone $name: window $geometry"
  read -r x y <<< "$geometry"
  [ "$x" -le 1366 ] && [ "$y" -le 740 ] ||
    { echo "zone $name: the window ($geometry) does not fit 1366 x 740"; exit 1; }
  xwd -silent -root > "$work/shot.xwd"
  python3 "$work/picture.py" zone "$work/shot.xwd" "$shots/orvexWidget_zone_${name}_before.png" "$2" \
    before > "$work/zone.txt" ||
    { cat "$work/widget.log"; echo "zone $name: Calculate or the status label is not whole"; exit 1; }
  read -r _ x y < "$work/zone.txt"
  xdotool mousemove "$x" "$y" click 1
  poll 30 status_is "$shots/orvexWidget_zone_${name}_after.png" "$2" after "green|red" ||
    { cat "$work/widget.log" "$work/picture.log"; echo "zone $name: no result shown"; exit 1; }
  local colour
  colour=$(sed -n 2p "$work/zone.txt")
  [ "$colour" = green ] ||
    { cat "$work/widget.log"; echo "zone $name: the status label is $colour"; exit 1; }
  [ -n "${5:-}" ] || { stop_widget; return; }
  # The target edits: id, E, N and h, the first four white boxes below the button.
  # (Each copy is waited for: the clipboard holds a text other than the field before.)
  local fields=() x0 y0 x1 y1 previous=""
  while read -r x0 y0 x1 y1; do
    xdotool mousemove $(((x0 + x1) / 2)) $(((y0 + y1) / 2)) click 1
    xdotool key Home shift+End ctrl+c
    poll 5 clipboard_holds_other "$previous" || true
    previous=$(cat "$work/clipboard.txt")
    fields+=("$previous")
  done < <(sed -n '3,6p' "$work/zone.txt")
  echo "zone $name: target ${fields[*]}"
  python3 - "$5" "$6" "$7" "$8" "${fields[@]}" <<'PYTHON' ||
import sys
want, got = sys.argv[1:5], sys.argv[5:]
assert len(got) == 4 and all(got), f"an empty result edit: {got}"
assert got[0] == want[0], f"id {got[0]} is not {want[0]}"
for w, g in zip(want[1:], got[1:]):
    assert abs(float(g) - float(w)) < 0.001, f"{g} is not {w}"
PYTHON
    { cat "$work/widget.log"; echo "zone $name: wrong result"; exit 1; }
  stop_widget
}

zone lambert93 Vertical "Orvex - RGF93" 0 PARIS 652301.5648 6861302.7259 100
zone utm31 Horizontal "Orvex - WGS 84" 0 LYON 642744.9849 5069465.4559 170
zone lambert93 Vertical "Orvex - RGF93" 1
zone utm31 Horizontal "Orvex - WGS 84" 1

prepare Vertical 2
launch "$work/bin"
swap
shoot "$window" vertical_point
rm -f "$work/opened.txt"
xdotool key ctrl+u
poll 10 lines_in "$work/opened.txt" 1 || true
xdotool key ctrl+d
poll 10 lines_in "$work/opened.txt" 2 || true
start=$(cd "$work/start" && pwd -P)
printf 'file://%s\nfile://%s\n' "$start/manual.pdf" "$start/lambert93/help.chm" > "$work/expected.txt"
diff "$work/expected.txt" "$work/opened.txt" ||
  { cat "$work/widget.log"; echo "the help files did not reach the viewer"; exit 1; }
stop_widget

# File mode with long paths: the whole equivalent command line in the status label.
prepare Vertical 1 _ "survey of the day/campaign of the first week/"
launch "$work/bin"
shoot "$window" vertical_file
xwd -silent -root > "$work/shot.xwd"
python3 "$work/picture.py" whole "$work/shot.xwd" "$shots/orvexWidget_vertical_file_screen.png" 4 ||
  { cat "$work/widget.log"; echo "vertical_file: the command line is not shown whole"; exit 1; }
stop_widget

# A run in which no point succeeds (the sample's blanks are no field separator for Comma): red.
prepare Vertical 1 Comma
launch "$work/bin"
read -r _ x y < "$work/zone.txt"
xdotool mousemove "$x" "$y" click 1
poll 60 status_is "$shots/orvexWidget_file_failed_points.png" Vertical before "green|red" ||
  { cat "$work/widget.log" "$work/picture.log"; echo "file_failed_points: no result shown"; exit 1; }
colour=$(sed -n 2p "$work/zone.txt")
[ "$colour" = red ] ||
  { cat "$work/widget.log"; echo "file_failed_points: the status label is $colour"; exit 1; }
# The run itself failed every point: one error line each in the target.
wanted=$(grep -c -v -e '^\*' -e '^$' "$work/start/lambert93/points_rgf93.txt")
failed=$(grep -c -e '^\*[^!]' "$work/start/lambert93/points_lambert93.txt" || true)
[ "$failed" = "$wanted" ] ||
  { cat "$work/start/lambert93/points_lambert93.txt"; echo "file_failed_points: $failed error lines, not $wanted"; exit 1; }
echo "file_failed_points: $failed of $wanted points failed, status red"
stop_widget

prepare Horizontal 2
launch "$work/bin"
swap
shoot "$window" horizontal_point
stop_widget

prepare Horizontal 1
launch "$work/bin"
shoot "$window" horizontal_file
stop_widget

# No viewer on the PATH: Help > Documentation says which viewer to install.
prepare Vertical 2
launch "$work/nobin"
xdotool key ctrl+d
box=""
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --name "" 2>/dev/null || true); do
    [ "$id" = "$window" ] && continue
    box=$id
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { cat "$work/widget.log"; echo "no message box"; exit 1; }
# Until the box is drawn.
poll 10 shoot "$box" help_no_viewer 50 ||
  { cat "$work/widget.log"; echo "the message box stays blank"; exit 1; }
xdotool key Return 2>/dev/null || true
stop_widget
echo "pictures in $shots"
