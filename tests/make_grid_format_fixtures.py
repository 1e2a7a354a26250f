#!/usr/bin/env python3
"""Writes the grid-format fixtures of tests/data/grids/formats/ and, with --proj, the PROJ
reference table tests/data/grids/proj_reference.txt.

Every fixture is written from the published description of its format. Its node values are a
known function of the node's longitude and latitude in degrees, so that the tests compute the
expected values themselves; bilinear interpolation reproduces these functions exactly between
the nodes (they are linear in each coordinate):
  height(lon, lat)    = 10 + 0.5 lon - 0.25 lat + 0.125 lon lat       (metres)
  latShift(lon, lat)  = 0.25 lon + 0.125 lat + 0.0625 lon lat         (arc seconds)
  lonShift(lon, lat)  = -2 + 0.5 lon - 0.125 lat - 0.03125 lon lat    (arc seconds, positive west)
  disValue(lon, lat)  = 1000 + 20 lon - 8 lat                         (integers)
At the nodes of the fixtures (multiples of 0.5 degree) every value is a binary fraction, exact in
float32. Nodes listed in UNKNOWN hold the format's unknown-value marker instead.

Grids (columns x lines, degrees):
  plane.gra     Gravsoft     5..8 E x 45..47 N, 1 x 0.5      height
  plane.grd     Surfer       5..8 E x 45..46 N, 1 x 0.5      height
  shifts.gsb    NTv2 binary little-endian, 5..8 E x 45..46 N, 1 x 0.5, latShift lonShift 0.01 0.02
  shifts_be.gsb the same, big-endian
  shifts.gsa    the same, NTv2 ascii
  shifts_datum.gsb, shifts_datum.gsa  the same grids whose overview names the systems DATUM_F
                and DATUM_T in place of SYSTEM_F and SYSTEM_T
  heights.asc   ESRI (arc seconds) 5..8 E x 45..46 N, 0.5 x 0.5, height + 0.001, node (6, 45.5)
                NODATA -9999.5
  geoid.egm     EGM2008      5..8 E x 45..46 N, 60' x 30'     height
  heights.dis   Kaspel DIS   5..8 E x 45..47 N, 1 x 1        disValue in 6-character fields
  geoid.gta     GTX ascii    5..8 E x 45..46 N, 1 x 0.5      height, node (7, 45.5) -88.8888
  geoid.gtx     GTX binary   the same, big-endian float32

Global grids (GTX, big-endian float32; 30 x 30 degrees, lines 60 S..60 N), whose node (c, r),
c counted from the west and r from the south, holds world(c, r) = 10 + 0.5 ((5 c) mod 12) - 0.25 r:
  world.gtx         12 columns 180 W..150 E: 12 x 30 = 360 degrees, the last column is followed
                    by the first
  world_repeat.gtx  13 columns 180 W..180 E, the last repeating the first (world(c mod 12, r))
  world_repeat.gta  the same nodes as GTX ascii
  world_edge.gtx    13 columns 180 W..180 E whose last column (40 - r) does not repeat the first:
                    a grid with a west and an east edge

Run from the repository root: python3 tests/make_grid_format_fixtures.py [--proj]
"""
import os
import shlex
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.abspath(__file__))
HERE = os.path.join(ROOT, "data", "grids", "formats")
PROJ_TABLE = os.path.join(ROOT, "data", "grids", "proj_reference.txt")


def height(lon, lat):
    return 10 + 0.5 * lon - 0.25 * lat + 0.125 * lon * lat


def lat_shift(lon, lat):
    return 0.25 * lon + 0.125 * lat + 0.0625 * lon * lat


def lon_shift(lon, lat):
    return -2 + 0.5 * lon - 0.125 * lat - 0.03125 * lon * lat


def dis_value(lon, lat):
    return int(1000 + 20 * lon - 8 * lat)


def frange(first, last, step):
    count = int(round((last - first) / step)) + 1
    return [first + i * step for i in range(count)]


def write(name, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(HERE, name), mode, **({} if mode == "wb" else {"newline": "\n"})) as f:
        f.write(data)


def num(value):
    return repr(float(value))


def gravsoft():
    # S N W E dlat dlon, then lines from north to south, each west to east.
    south, north, west, east, dlat, dlon = 45, 47, 5, 8, 0.5, 1
    lines = ["%g %g %g %g %g %g" % (south, north, west, east, dlat, dlon)]
    for lat in reversed(frange(south, north, dlat)):
        lines.append(" ".join(num(height(lon, lat)) for lon in frange(west, east, dlon)))
    write("plane.gra", "\n".join(lines) + "\n")


def surfer():
    # DSAA, ncols nrows, xlo xhi, ylo yhi, zlo zhi, then lines from south to north.
    lons, lats = frange(5, 8, 1), frange(45, 46, 0.5)
    values = [[height(lon, lat) for lon in lons] for lat in lats]
    flat = [v for row in values for v in row]
    lines = ["DSAA", "%d %d" % (len(lons), len(lats)), "5 8", "45 46",
             "%s %s" % (num(min(flat)), num(max(flat)))]
    for row in values:
        lines.append(" ".join(num(v) for v in row))
    write("plane.grd", "\n".join(lines) + "\n")


# The overview keys that some published files (Swiss CHENYX06a.gsb) give the systems.
DATUM_KEYS = ("DATUM_F", "DATUM_T")

NTV2_WEST, NTV2_EAST, NTV2_SOUTH, NTV2_NORTH, NTV2_DLON, NTV2_DLAT = 5, 8, 45, 46, 1, 0.5


def ntv2_nodes():
    # From the south-east corner westwards, lines from south to north.
    for lat in frange(NTV2_SOUTH, NTV2_NORTH, NTV2_DLAT):
        for lon in reversed(frange(NTV2_WEST, NTV2_EAST, NTV2_DLON)):
            yield lat_shift(lon, lat), lon_shift(lon, lat), 0.01, 0.02


def ntv2_records(system_keys=("SYSTEM_F", "SYSTEM_T")):
    s = 3600.0
    count = len(frange(NTV2_WEST, NTV2_EAST, NTV2_DLON)) * len(
        frange(NTV2_SOUTH, NTV2_NORTH, NTV2_DLAT))
    overview = [("NUM_OREC", "i", 11), ("NUM_SREC", "i", 11), ("NUM_FILE", "i", 1),
                ("GS_TYPE", "s", "SECONDS"), ("VERSION", "s", "NTv2.0"),
                (system_keys[0], "s", "FROMSYS"), (system_keys[1], "s", "TOSYS"),
                ("MAJOR_F", "d", 6378388.0), ("MINOR_F", "d", 6356911.946),
                ("MAJOR_T", "d", 6378137.0), ("MINOR_T", "d", 6356752.314)]
    subgrid = [("SUB_NAME", "s", "FIXTURE"), ("PARENT", "s", "NONE"),
               ("CREATED", "s", "31-12-26"), ("UPDATED", "s", "31-12-26"),
               ("S_LAT", "d", NTV2_SOUTH * s), ("N_LAT", "d", NTV2_NORTH * s),
               ("E_LONG", "d", -NTV2_EAST * s), ("W_LONG", "d", -NTV2_WEST * s),
               ("LAT_INC", "d", NTV2_DLAT * s), ("LONG_INC", "d", NTV2_DLON * s),
               ("GS_COUNT", "i", count)]
    return overview + subgrid


def ntv2_binary(order, system_keys=("SYSTEM_F", "SYSTEM_T")):
    out = bytearray()
    for key, kind, value in ntv2_records(system_keys):
        out += key.ljust(8).encode()
        if kind == "i":
            out += struct.pack(order + "i", value) + b"\0" * 4
        elif kind == "d":
            out += struct.pack(order + "d", value)
        else:
            out += value.ljust(8).encode()
    for node in ntv2_nodes():
        out += struct.pack(order + "4f", *node)
    out += b"END     " + b"\0" * 8
    return bytes(out)


def ntv2_ascii(system_keys=("SYSTEM_F", "SYSTEM_T")):
    lines = []
    for key, kind, value in ntv2_records(system_keys):
        text = "%d" % value if kind == "i" else (num(value) if kind == "d" else value)
        lines.append(key.ljust(8) + " " * 3 + text)
    for node in ntv2_nodes():
        lines.append(" ".join(num(v) for v in node))
    return "\n".join(lines) + "\n"


def esri():
    # Keywords in a shuffled order, coordinates in arc seconds; the lower-left cell's corner lies
    # half a cell south-west of the first node. Values are real numbers; lines north to south.
    cell = 1800
    lons, lats = frange(5, 8, 0.5), frange(45, 46, 0.5)
    lines = ["cellsize %d" % cell, "ncols %d" % len(lons),
             "xllcorner %d" % (5 * 3600 - cell // 2), "nrows %d" % len(lats),
             "yllcorner %d" % (45 * 3600 - cell // 2), "NODATA_value -9999.5"]
    for lat in reversed(lats):
        row = []
        for lon in lons:
            row.append("-9999.5" if (lon, lat) == (6, 45.5) else num(height(lon, lat) + 0.001))
        lines.append(" ".join(row))
    write("heights.asc", "\n".join(lines) + "\n")


def egm():
    # N W (degrees), dlat dlon (minutes), nlines ncols; lines north to south.
    lons, lats = frange(5, 8, 1), frange(45, 46, 0.5)
    lines = ["46 5 30 60 %d %d" % (len(lats), len(lons))]
    for lat in reversed(lats):
        lines.append(" ".join(num(height(lon, lat)) for lon in lons))
    write("geoid.egm", "\n".join(lines) + "\n")


def dis():
    # ORTH, corners NW NE SW SE, dx dy unit, ncols nlines, word n n word, min max, value unit,
    # field width; values in 6-character fields, one line per row from north to south, rows after
    # the first beginning with a marker word.
    lons, lats = frange(5, 8, 1), frange(45, 47, 1)
    values = [[dis_value(lon, lat) for lon in lons] for lat in reversed(lats)]
    flat = [v for row in values for v in row]
    header = ("ORTH 5 47 8 47 5 45 8 45 1 1 DEGREES %d %d HEIGHTS 0 0 KASPEL %d %d METRES 6 "
              "rest of the header line" % (len(lons), len(lats), min(flat), max(flat)))
    lines = [header]
    for i, row in enumerate(values):
        fields = "".join("%6d" % v for v in row)
        lines.append(fields if i == 0 else "R%d%s" % (i + 1, fields))
    write("heights.dis", "\n".join(lines) + "\n")


GTX_UNKNOWN = -88.8888


def gtx_values():
    # Lines south to north, each west to east.
    for lat in frange(45, 46, 0.5):
        for lon in frange(5, 8, 1):
            yield GTX_UNKNOWN if (lon, lat) == (7, 45.5) else height(lon, lat)


def gtx():
    lines = ["45 5 0.5 1 3 4", " ".join(num(v) for v in gtx_values())]
    write("geoid.gta", "\n".join(lines) + "\n")
    out = struct.pack(">4d2i", 45.0, 5.0, 0.5, 1.0, 3, 4)
    out += b"".join(struct.pack(">f", v) for v in gtx_values())
    write("geoid.gtx", out)


def world(col, row):
    return 10 + 0.5 * ((5 * col) % 12) - 0.25 * row


def global_grids():
    def gtx_grid(columns, value):
        nodes = [value(c, r) for r in range(5) for c in range(columns)]
        header = (-60.0, -180.0, 30.0, 30.0, 5, columns)
        return header, nodes

    grids = {
        "world": gtx_grid(12, world),
        "world_repeat": gtx_grid(13, lambda c, r: world(c % 12, r)),
        "world_edge": gtx_grid(13, lambda c, r: 40 - r if c == 12 else world(c, r)),
    }
    for name, (header, nodes) in grids.items():
        out = struct.pack(">4d2i", *header)
        out += b"".join(struct.pack(">f", v) for v in nodes)
        write(name + ".gtx", out)
    header, nodes = grids["world_repeat"]
    write("world_repeat.gta", "%g %g %g %g %d %d\n" % header +
          " ".join(num(v) for v in nodes) + "\n")


# ---- PROJ reference table ----------------------------------------------------------------------

PROJ_DIR = "/usr/share/proj"
FIXTURES = "tests/data/grids/formats"

# Longitudes next to the antimeridian (degrees).
ANTIMERIDIAN = [179.8, 179.9, 179.99, 180.0, -180.0, -179.9]

# (grid as the test finds it, grid as PROJ is given it, operation, points)
PROJ_CASES = [
    ("proj:BETA2007.gsb", "BETA2007.gsb", "hgridshift",
     [(8.5, 50.2), (13.4, 52.5), (6.1, 47.9), (11.0, 54.0), (7.123456, 49.987654)]),
    ("proj:CHENYX06a.gsb", "CHENYX06a.gsb", "hgridshift",
     [(7.44, 46.95), (8.54, 47.37), (6.14, 46.2)]),
    ("proj:nzgd2kgrid0005.gsb", "nzgd2kgrid0005.gsb", "hgridshift",
     [(174.76, -36.85), (172.6, -43.5), (168.3, -46.4), (176.25, -38.1)]),
    ("proj:egm96_15.gtx", "egm96_15.gtx", "vgridshift",
     [(2.35, 48.85), (-74.0, 40.7), (139.7, 35.7), (0.0, 0.0), (-43.21, -22.9)]),
    ("fixture:shifts.gsb", FIXTURES + "/shifts.gsb", "hgridshift",
     [(6.3, 45.7), (7.9, 45.1), (5.25, 45.75)]),
    ("fixture:geoid.gtx", FIXTURES + "/geoid.gtx", "vgridshift",
     [(5.5, 45.25), (5.75, 45.8), (5.1, 45.9)]),
] + [
    # Across the antimeridian: a global grid wraps from its last column to its first.
    (grid, proj_grid, "vgridshift", points)
    for grid, proj_grid, points in [
        ("proj:egm96_15.gtx", "egm96_15.gtx",
         [(lon, lat) for lat in (10.3, -45.6) for lon in ANTIMERIDIAN]),
        ("fixture:world.gtx", FIXTURES + "/world.gtx",
         [(lon, lat) for lat in (15.0, -52.5) for lon in ANTIMERIDIAN + [165.0]] +
         [(190.0, 15.0), (-190.0, 15.0), (540.0, 15.0)]),
        ("fixture:world_repeat.gtx", FIXTURES + "/world_repeat.gtx",
         [(lon, lat) for lat in (15.0,) for lon in ANTIMERIDIAN + [165.0]]),
        ("fixture:world_repeat.gta", FIXTURES + "/world_repeat.gtx",
         [(lon, lat) for lat in (15.0,) for lon in ANTIMERIDIAN + [165.0]]),
    ]
]


def proj_table():
    rows = ["# PROJ reference values for the grid-format tests, made by",
            "#   python3 tests/make_grid_format_fixtures.py --proj   (from the repository root)",
            "# Columns: grid lon lat outLon outLat outZ | command that gave outLon outLat outZ",
            "# (degrees; outZ metres). hgridshift applies the NTv2 shifts to (lon, lat); vgridshift",
            "# with +multiplier=1 gives outZ = the grid's height at (lon, lat). A grid proj:NAME is",
            "# " + PROJ_DIR + "/NAME (proj-data), fixture:NAME is " + FIXTURES + "/NAME."]
    for grid, proj_grid, operation, points in PROJ_CASES:
        for lon, lat in points:
            options = "+proj=%s +grids=%s" % (operation, proj_grid)
            if operation == "vgridshift":
                options += " +multiplier=1"
            command = "echo %r %r 0 0 | cct -d 12 %s" % (lon, lat, options)
            out = subprocess.run(command, shell=True, check=True, capture_output=True, text=True,
                                 cwd=os.path.dirname(ROOT)).stdout.split()
            rows.append("%s %r %r %s %s %s | %s" % (grid, lon, lat, out[0], out[1], out[2],
                                                   command))
    with open(PROJ_TABLE, "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


def main():
    os.makedirs(HERE, exist_ok=True)
    gravsoft()
    surfer()
    write("shifts.gsb", ntv2_binary("<"))
    write("shifts_be.gsb", ntv2_binary(">"))
    write("shifts.gsa", ntv2_ascii())
    write("shifts_datum.gsb", ntv2_binary("<", DATUM_KEYS))
    write("shifts_datum.gsa", ntv2_ascii(DATUM_KEYS))
    esri()
    egm()
    dis()
    gtx()
    global_grids()
    if "--proj" in sys.argv[1:]:
        proj_table()


if __name__ == "__main__":
    main()
