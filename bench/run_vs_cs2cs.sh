#!/usr/bin/env bash
# Whole runs of orvexCmd (text data file in and out) against PROJ's cs2cs on the same random
# points, one run each, on three roads:
#   1. RGF93 v1 geographic -> RGF93 v1 / Lambert-93 (catalogue data/orvex_sample.xml);
#   2. NTF (Paris) / Lambert II etendu -> WGS 84 geographic through the sample's Helmert set
#      (NTF to WGS 84 (1): -168, -60, 320 m);
#   3. DHDN geographic -> ETRS89 geographic through the NTv2 grid /usr/share/proj/BETA2007.gsb of
#      Debian's proj-data (catalogue bench/beta2007.xml), read on demand (--gridLoading=BINARY);
#      skipped when the grid is not installed.
# For each road it prints the throughput of orvexCmd with every CPU (ORVEX_THREADS unset) and
# with ORVEX_THREADS=1, the throughput of cs2cs, their ratios, and the largest difference of the
# results at the printed precision (a result further than 1.5 units of the last printed digit
# from the reference fails the script). Then, on the grid road: BINARY against ARRAY loading
# (goal: BINARY at least 0.5 x ARRAY), and the peak memory of a run of 10 million points against
# one of 100 thousand (goal: at most 1.1 x).
#
# The reference of road 2 is cct with the same pipeline: cs2cs treats the projected CRS as 2D and
# passes the heights through, and its "+pm=paris" is 2d20'14.025" where the catalogue has EPSG's
# 2.5969213 grads (3.3e-9 degrees apart); cs2cs is still the program timed.
#
# Usage: bench/run_vs_cs2cs.sh [orvexCmd] [points]
#   orvexCmd defaults to build/release/console/orvexCmd (build it with the release preset),
#   points to 1000000. Generated files go to build/bench/run_vs_cs2cs/ (kept for a look; the
#   10-million-point files are removed after the memory run).
set -euo pipefail
cd "$(dirname "$0")/.."
ORVEX=${1:-build/release/console/orvexCmd}
COUNT=${2:-1000000}
BIG=${ORVEX_BENCH_BIG:-10000000}
SMALL=100000
GRID=/usr/share/proj/BETA2007.gsb
command -v cs2cs >/dev/null || { echo "cs2cs not found (apt-get install proj-bin)"; exit 2; }
command -v cct >/dev/null || { echo "cct not found (apt-get install proj-bin)"; exit 2; }
[ -x "$ORVEX" ] || { echo "$ORVEX not built (cmake --preset release && cmake --build --preset release)"; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found (apt-get install time)"; exit 2; }

WORK=build/bench/run_vs_cs2cs
mkdir -p "$WORK"
FAILED=0

now() { date +%s.%N; }

# Random points with a fixed seed: longitude, latitude (degrees) in a box, height 0..2000 m.
random_points() {  # count seed west east south north
    awk -v n="$1" -v seed="$2" -v w="$3" -v e="$4" -v s="$5" -v nn="$6" 'BEGIN { srand(seed);
        for (i = 0; i < n; i++)
            printf "%.9f %.9f %.3f\n", w + (e - w) * rand(), s + (nn - s) * rand(), 2000 * rand() }'
}

# Seconds taken by a command; its standard output goes to the file given first.
seconds() {  # output command...
    local out=$1 t0 t1
    shift
    t0=$(now)
    "$@" > "$out"
    t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}

# Largest difference of the first three columns of orvexCmd's points (header lines begin with
# "*") against the reference's, with the tolerance of each column (1.5 units of the last digit
# orvexCmd prints).
compare() {  # name orvex_file reference_file tol1 tol2 tol3 unit1 unit3
    { grep -v '^\*' "$2" || true; } | awk '{ print $1, $2, $3 }' > "$WORK/orvex.points"
    awk '{ print $1, $2, $3 }' "$3" > "$WORK/reference.points"
    paste -d' ' "$WORK/orvex.points" "$WORK/reference.points" | awk -v n="$COUNT" -v name="$1" \
        -v t1="$4" -v t2="$5" -v t3="$6" -v u1="$7" -v u3="$8" '
        { for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < 0) d = -d; if (d > m[i]) m[i] = d }
          rows++ }
        END {
          printf "  largest difference: %.3g %s, %.3g %s, %.3g %s (%d points)\n",
                 m[1], u1, m[2], u1, m[3], u3, rows;
          if (rows != n) { print "  FAIL: not every point was written"; exit 1 }
          if (m[1] > t1 || m[2] > t2 || m[3] > t3) {
              print "  FAIL: the results differ beyond the printed precision"; exit 1 }
          print "  the same numbers to the printed precision" }' || FAILED=1
}

# One road: orvexCmd with every CPU and with one thread (the same bytes), then cs2cs, whose
# output is kept as $output.cs2cs.
road() {  # title input output cs2cs_arguments... -- orvex_options...
    local title=$1 input=$2 output=$3
    shift 3
    local reference=()
    while [ "$1" != "--" ]; do reference+=("$1"); shift; done
    shift
    echo "$title"
    local all one ref
    all=$(seconds "$WORK/status" "$ORVEX" --quiet "$@" --sourcePathname="$input" \
        --targetPathname="$output")
    echo "  orvexCmd: $(tr -d '\r' < "$WORK/status" | sed 's/^ *//')"
    one=$(ORVEX_THREADS=1 seconds "$WORK/status" "$ORVEX" --quiet "$@" \
        --sourcePathname="$input" --targetPathname="$output.one")
    ref=$(seconds "$output.cs2cs" cs2cs "${reference[@]}" < "$input")
    awk -v n="$COUNT" -v a="$all" -v o="$one" -v r="$ref" 'BEGIN {
        printf "  orvexCmd:            %9.0f points/s (%.2f s)\n", n / a, a;
        printf "  orvexCmd, 1 thread:  %9.0f points/s (%.2f s)\n", n / o, o;
        printf "  cs2cs:               %9.0f points/s (%.2f s)\n", n / r, r;
        printf "  ratio orvexCmd/cs2cs: %.2f;  ratio to one thread: %.2f\n", r / a, o / a }'
    cmp -s "$output" "$output.one" || { echo "  FAIL: one thread wrote other bytes"; FAILED=1; }
}

echo "orvexCmd $ORVEX, $COUNT points, $(nproc) CPUs"
echo

# ---- 1. geographic -> Lambert-93 -----------------------------------------------------------
random_points "$COUNT" 93 -4.5 8 42.5 51 > "$WORK/rgf93.txt"
LAMB93=(+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80
    +units=m +no_defs)
road "1. RGF93 v1 geographic -> Lambert-93" "$WORK/rgf93.txt" "$WORK/lamb93.orvex" \
    -f %.3f +proj=longlat +ellps=GRS80 +no_defs +to "${LAMB93[@]}" -- \
    --metadataFile=data/orvex_sample.xml --sourceCRS=RGF93G --sourceFormat=LPH.METERS.DEGREES \
    --targetCRS=LAMB93 --targetFormat=ENH
compare "Lambert-93" "$WORK/lamb93.orvex" "$WORK/lamb93.orvex.cs2cs" 0.0015 0.0015 0.0015 m m
echo

# ---- 2. Lambert II etendu -> WGS 84 through the Helmert set ------------------------------------
LAMB2E=(+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000
    +a=6378249.2 +b=6356515)
# The points of road 1's box in NTF (Paris) / Lambert II etendu (easting, northing to 0.1 mm).
cs2cs -f %.4f +proj=longlat +a=6378249.2 +b=6356515 +no_defs +to "${LAMB2E[@]}" +pm=paris \
    +units=m +no_defs < "$WORK/rgf93.txt" | awk '{ print $1, $2, $3 }' > "$WORK/lamb2e.txt"
road "2. NTF (Paris) / Lambert II etendu -> WGS 84 (Helmert)" "$WORK/lamb2e.txt" \
    "$WORK/helmert.orvex" \
    -f %.9f "${LAMB2E[@]}" +pm=paris +units=m +towgs84=-168,-60,320 +no_defs \
    +to +proj=longlat +datum=WGS84 +no_defs -- \
    --metadataFile=data/orvex_sample.xml --sourceCRS=LAMB2E --sourceFormat=ENH \
    --targetCRS=WGS84G --targetFormat=LPH.METERS.DEGREES
cct -d 9 +proj=pipeline +step +inv "${LAMB2E[@]}" +step +proj=longlat +pm=2.33722917 +inv \
    +step +proj=cart +a=6378249.2 +b=6356515 +step +proj=helmert +x=-168 +y=-60 +z=320 \
    +step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg \
    < "$WORK/lamb2e.txt" > "$WORK/helmert.cct"
compare "Helmert" "$WORK/helmert.orvex" "$WORK/helmert.cct" 1.5e-9 1.5e-9 0.0015 degrees m
echo

# ---- 3. through the NTv2 grid BETA2007.gsb ------------------------------------------------------
if [ ! -f "$GRID" ]; then
    echo "3. DHDN -> ETRS89 through BETA2007.gsb: skipped ($GRID not installed; apt-get install proj-data)"
    exit "$FAILED"
fi
GRIDRUN=(--metadataFile=bench/beta2007.xml --sourceCRS=DHDNG --sourceFormat=LPH.METERS.DEGREES
    --targetCRS=ETRS89G --targetFormat=LPH.METERS.DEGREES)
BETA=(-f %.9f +proj=longlat +ellps=bessel +nadgrids=BETA2007.gsb +no_defs
    +to +proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs)
random_points "$COUNT" 2007 6 15 47.5 55 > "$WORK/dhdn.txt"
road "3. DHDN geographic -> ETRS89 geographic through BETA2007.gsb (BINARY)" "$WORK/dhdn.txt" \
    "$WORK/grid.orvex" "${BETA[@]}" -- "${GRIDRUN[@]}" --gridLoading=BINARY
compare "NTv2" "$WORK/grid.orvex" "$WORK/grid.orvex.cs2cs" 1.5e-9 1.5e-9 0.0015 degrees m
echo

echo "BINARY against ARRAY loading through BETA2007.gsb, one thread each"
binary=$(ORVEX_THREADS=1 seconds "$WORK/status" "$ORVEX" --quiet "${GRIDRUN[@]}" --gridLoading=BINARY \
    --sourcePathname="$WORK/dhdn.txt" --targetPathname="$WORK/grid.binary")
array=$(ORVEX_THREADS=1 seconds "$WORK/status" "$ORVEX" --quiet "${GRIDRUN[@]}" --gridLoading=ARRAY \
    --sourcePathname="$WORK/dhdn.txt" --targetPathname="$WORK/grid.array")
awk -v n="$COUNT" -v b="$binary" -v a="$array" 'BEGIN {
    printf "  BINARY: %.0f points/s (%.2f s);  ARRAY: %.0f points/s (%.2f s)\n", n / b, b, n / a, a;
    printf "  ratio BINARY/ARRAY: %.2f (goal: 0.5 or more)\n", a / b }'
cmp -s "$WORK/grid.binary" "$WORK/grid.array" || { echo "  FAIL: BINARY and ARRAY differ"; FAILED=1; }
echo

echo "Peak memory through BETA2007.gsb (BINARY): $BIG points against $SMALL"
peak() {  # points -> maximum resident set size in kB
    random_points "$1" 55 6 15 47.5 55 > "$WORK/memory.txt"
    /usr/bin/time -f "%M" -o "$WORK/memory.kb" "$ORVEX" --quiet "${GRIDRUN[@]}" --gridLoading=BINARY \
        --sourcePathname="$WORK/memory.txt" --targetPathname="$WORK/memory.orvex" > /dev/null
    rm -f "$WORK/memory.txt" "$WORK/memory.orvex"
    cat "$WORK/memory.kb"
}
small=$(peak "$SMALL")
big=$(peak "$BIG")
awk -v s="$small" -v b="$big" -v S="$SMALL" -v B="$BIG" 'BEGIN {
    printf "  %d points: %d kB;  %d points: %d kB;  ratio %.2f (goal: 1.1 or less)\n",
           S, s, B, b, b / s }'
exit "$FAILED"
