#!/usr/bin/env bash
# Whole-run comparison with PROJ's cs2cs: one text file of random points in RGF93 v1 geographic
# coordinates (longitude, latitude in degrees, ellipsoidal height in metres) over France is
# projected to RGF93 v1 / Lambert-93 by orvexCmd (catalogue data/orvex_sample.xml, text in and
# out) and by cs2cs (the same Lambert conic conformal projection on GRS 1980). Prints both
# throughputs, their ratio, and checks that the two results agree to the printed millimetre.
#
# Usage: bench/run_vs_cs2cs.sh [orvexCmd] [points]
#   orvexCmd defaults to build/release/console/orvexCmd (build it with the release preset),
#   points to 1000000.
set -euo pipefail
cd "$(dirname "$0")/.."
ORVEX=${1:-build/release/console/orvexCmd}
COUNT=${2:-1000000}
command -v cs2cs >/dev/null || { echo "cs2cs not found (apt-get install proj-bin)"; exit 2; }
[ -x "$ORVEX" ] || { echo "$ORVEX not built (cmake --preset release && cmake --build --preset release)"; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Random points, fixed seed: longitude -4.5..8 deg, latitude 42.5..51 deg, height 0..2000 m.
awk -v n="$COUNT" 'BEGIN { srand(93); for (i = 0; i < n; i++)
    printf "%.9f %.9f %.3f\n", -4.5 + 12.5 * rand(), 42.5 + 8.5 * rand(), 2000 * rand() }' \
    > "$WORK/points.txt"

now() { date +%s.%N; }

t0=$(now)
"$ORVEX" --quiet --metadataFile=data/orvex_sample.xml --sourceCRS=RGF93G \
    --sourceFormat=LPH.METERS.DEGREES --targetCRS=LAMB93 --targetFormat=ENH \
    --sourcePathname="$WORK/points.txt" --targetPathname="$WORK/orvex.txt" > "$WORK/orvex.status"
t1=$(now)
cs2cs -f %.3f +proj=longlat +ellps=GRS80 +no_defs +to +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 \
    +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80 +units=m +no_defs \
    < "$WORK/points.txt" > "$WORK/cs2cs.txt"
t2=$(now)

echo "orvexCmd: $(tr -d '\r' < "$WORK/orvex.status" | sed 's/^ *//')"
awk -v n="$COUNT" -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN {
    o = n / (b - a); p = n / (c - b);
    printf "orvexCmd: %.0f points/s (%.2f s)\n", o, b - a;
    printf "cs2cs:    %.0f points/s (%.2f s)\n", p, c - b;
    printf "ratio orvexCmd/cs2cs: %.2f\n", o / p }'

# The points of orvexCmd's target (header lines begin with "*") beside those of cs2cs.
grep -v '^\*' "$WORK/orvex.txt" > "$WORK/orvex.points"
paste -d' ' "$WORK/orvex.points" "$WORK/cs2cs.txt" | awk -v n="$COUNT" '
    { for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > max) max = d }
      rows++ }
    END {
      printf "points compared: %d, largest difference: %.4f m\n", rows, max;
      if (rows != n) { print "FAIL: not every point was written"; exit 1 }
      if (max > 0.0015) { print "FAIL: the results differ beyond the printed millimetre"; exit 1 }
      print "results agree to the printed millimetre" }'
