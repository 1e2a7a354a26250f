#!/usr/bin/env bash
# Starts orvexWidget under Xvfb on a copy of the sample zone "lambert93", runs a point
# calculation from the keyboard (Tools > Swap source/target, Ctrl+I: the point is transformed,
# the sides are exchanged, the options are written and Calculate runs on the swapped sides),
# takes a screenshot of the main window and checks that it is not blank.
#
#   tests/gui_screenshot.sh [path/to/orvexWidget] [screenshot.png]
#
# Needs Xvfb, xdotool and xwd (scripts/setup.sh installs them); exits 77 (skipped) without them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
widget=$(realpath "${1:-$here/build/sanitize/gui/orvexWidget}")
shot=${2:-$PWD/orvexWidget.png}
for tool in Xvfb xdotool xwd python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: skipped"; exit 77; }
done
[ -x "$widget" ] || { echo "no program at $widget"; exit 1; }

work=$(mktemp -d)
xpid=""
wpid=""
cleanup() {
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The zone, with its catalogue named by an absolute path.
mkdir -p "$work/start/lambert93"
sed "s|<metadataFile>[^<]*</metadataFile>|<metadataFile>$here/data/orvex_sample.xml</metadataFile>|" \
  "$here/data/zones/lambert93/orvex_options.xml" > "$work/start/lambert93/orvex_options.xml"
cp "$here/data/zones/lambert93/points_rgf93.txt" "$work/start/lambert93/"

# A free display number.
display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work/start" && exec env -u QT_QPA_PLATFORM ASAN_OPTIONS=detect_leaks=0 "$widget") \
  >"$work/widget.log" 2>&1 &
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
xdotool key ctrl+i
# The swap writes the options file with the exchanged sides; then the calculation runs.
for _ in $(seq 300); do
  grep -q "<sourceGeodeticCRSid>LAMB93<" "$work/start/lambert93/orvex_options.xml" && break
  sleep 0.1
done
grep -q "<sourceGeodeticCRSid>LAMB93<" "$work/start/lambert93/orvex_options.xml" ||
  { cat "$work/widget.log"; echo "the swap did not run"; exit 1; }
sleep 2
xwd -silent -id "$window" > "$work/shot.xwd"

# XWD (ZPixmap, 24 or 32 bits per pixel) to PNG, and the number of distinct colours.
python3 - "$work/shot.xwd" "$shot" <<'PYTHON'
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
sys.exit(0 if len(colours) > 8 and width > 100 and height > 100 else 1)
PYTHON
