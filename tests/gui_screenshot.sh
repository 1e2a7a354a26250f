#!/usr/bin/env bash
# Starts orvexWidget under Xvfb on copies of the sample zone "lambert93" and takes screenshots of
# the main window, each checked not blank:
#   vertical_point    vertical layout, Point tabs, after Tools > Swap source/target (Ctrl+I: the
#                     point is transformed, the sides are exchanged, the options are written and
#                     Calculate runs on the swapped sides, so the target shows a longitude and a
#                     latitude with 9 decimals);
#   vertical_file     vertical layout, File tabs;
#   horizontal_point  horizontal layout, Point tabs, after the same swap;
#   horizontal_file   horizontal layout, File tabs;
#   help_no_viewer    the message box of Help > Documentation when no viewer can be started.
# In the vertical_point run, Help > User manual (Ctrl+U) and Help > Documentation (Ctrl+D) go to
# a stand-in xdg-open on the PATH, which records its argument: the absolute file URLs of the
# manual (in the start directory) and of the documentation (in the zone) are checked.
#
#   tests/gui_screenshot.sh [path/to/orvexWidget] [directory of the pictures]
#
# Needs Xvfb, xdotool and xwd (scripts/setup.sh installs them); exits 77 (skipped) without them.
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

# A free display number.
display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# prepare STYLE MODE: a fresh start directory with the zone (its catalogue named by an absolute
# path), the documentation in the zone and the user manual in the start directory.
prepare() {
  rm -rf "$work/start"
  mkdir -p "$work/start/lambert93"
  sed -e "s|<metadataFile>[^<]*</metadataFile>|<metadataFile>$here/data/orvex_sample.xml</metadataFile>|" \
      -e "s|<appStyle>[^<]*</appStyle>|<appStyle>$1</appStyle>|" \
      -e "s|<dataMode>[^<]*</dataMode>|<dataMode>$2</dataMode>|" \
      -e "s|<appHelp>[^<]*</appHelp>|<appHelp>help.chm</appHelp>|" \
      -e "s|<appUserManual>[^<]*</appUserManual>|<appUserManual>manual.pdf</appUserManual>|" \
    "$here/data/zones/lambert93/orvex_options.xml" > "$work/start/lambert93/orvex_options.xml"
  cp "$here/data/zones/lambert93/points_rgf93.txt" "$work/start/lambert93/"
  echo "documentation" > "$work/start/lambert93/help.chm"
  echo "manual" > "$work/start/manual.pdf"
}

# launch PATHDIR: starts the program in the start directory and waits for its window.
window=""
launch() {
  (cd "$work/start" && exec env -u QT_QPA_PLATFORM PATH="$1" ASAN_OPTIONS=detect_leaks=0 \
    "$widget") >"$work/widget.log" 2>&1 &
  wpid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "Orvex - RGF93" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$wpid" 2>/dev/null || { cat "$work/widget.log"; echo "orvexWidget ended"; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$work/widget.log"; echo "no window"; exit 1; }
  sleep 1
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
  sleep 2
}

# shoot WINDOW NAME [SIZE]: the window as orvexWidget_NAME.png, checked not blank (more than 8
# colours, at least SIZE pixels wide and high, 100 by default).
shoot() {
  xwd -silent -id "$1" > "$work/shot.xwd"
  python3 - "$work/shot.xwd" "$shots/orvexWidget_$2.png" "${3:-100}" <<'PYTHON'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header_size, pixmap_format, width, height = h[0], h[2], h[4], h[5]
byte_order, bits_per_pixel, bytes_per_line = h[7], h[11], h[12]
masks, ncolors = h[14:17], h[19]
assert pixmap_format == 2 and bits_per_pixel in (24, 32), "unexpected XWD layout"
offset = header_size + 12 * ncolors
step = bits_per_pixel // 8
order = "<" if byte_order == 0 else ">"
def shift(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s
shifts = [shift(m) for m in masks]
rows, colours = [], set()
for y in range(height):
    line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
    row = bytearray(b"\0")
    for x in range(width):
        chunk = line[x * step: x * step + step]
        value = int.from_bytes(chunk, "little" if order == "<" else "big")
        rgb = bytes(((value & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        row += rgb
        colours.add(rgb)
    rows.append(bytes(row))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
print(f"{sys.argv[2]}: {width}x{height}, {len(colours)} colours")
limit = int(sys.argv[3])
sys.exit(0 if len(colours) > 8 and width >= limit and height >= limit else 1)
PYTHON
}

prepare Vertical 2
launch "$work/bin"
swap
shoot "$window" vertical_point
rm -f "$work/opened.txt"
xdotool key ctrl+u
sleep 1
xdotool key ctrl+d
for _ in $(seq 50); do [ "$(wc -l < "$work/opened.txt" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
start=$(cd "$work/start" && pwd -P)
printf 'file://%s\nfile://%s\n' "$start/manual.pdf" "$start/lambert93/help.chm" > "$work/expected.txt"
diff "$work/expected.txt" "$work/opened.txt" ||
  { cat "$work/widget.log"; echo "the help files did not reach the viewer"; exit 1; }
stop_widget

prepare Vertical 1
launch "$work/bin"
shoot "$window" vertical_file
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
sleep 1
shoot "$box" help_no_viewer 50
xdotool key Return 2>/dev/null || true
stop_widget
echo "pictures in $shots"
