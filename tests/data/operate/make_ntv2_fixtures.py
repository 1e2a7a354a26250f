#!/usr/bin/env python3
"""Writes the NTv2 fixtures of the geodetic-step tests into this directory and, with --proj, the
PROJ reference table ntv2_reference.txt of the NTv2 grids applied both ways.

Grids (little-endian NTv2 binary, one sub-grid, shifts in arc seconds; the longitude shift is
counted positive west, as the format stores it):
  ntv2_steep.gsb   2..3 E x 44..45 N, 0.05 degree. Shifts of 0.5 to 2.5 arc seconds north and
                   east that swing by up to 2 arc seconds from node to node (column i, line j
                   from the south-west node):
                     latShift = 1.5 + (-1)^(i + j) + 0.02 i
                     lonShift = -(1.5 + 0.75 (-1)^i + 0.25 (-1)^j)
                   so that reading the shift at the wrong end of the shift is off by up to a
                   metre, while the shifts stay small enough for PROJ, which holds them in single
                   precision, to give them to a few micrometres. Its shifts carry a point near
                   the west and south edges into the band one cell wide beyond the grid.
  ntv2_cycle.gsb   10..10.4 E x 50..50.2 N, 0.1 degree. The eastward shift grows by one cell
                   across each cell (lonShift = -3600 (lon - 10.2), latShift 0): the reverse of a
                   point other than 10.2 E swings between two estimates and never converges.
  ntv2_offset.gsb  10..10.2 E x 50..50.2 N, 0.1 degree. A constant eastward shift of half a
                   degree (lonShift = -1800): the source of any point of the grid lies beyond it.
Nodes are written from the south-east corner westwards, lines from south to north. Values are
rounded to 1/64 arc second, exact in float32.

The catalogue ntv2.xml joins two frames by ntv2_steep.gsb, once with each node frame.

The reference table: for each row the point, the result of the forward shift (cct hgridshift)
and of the reverse (cct -I hgridshift), on these fixtures and on the published grids of
/usr/share/proj (proj-data), among them points a few hundredths of a degree inside each edge.

Run from the repository root: python3 tests/data/operate/make_ntv2_fixtures.py [--proj]
"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
FIXTURES = "tests/data/operate"
TABLE = os.path.join(HERE, "ntv2_reference.txt")
PROJ_DIR = "/usr/share/proj"


def frange(first, last, step):
    count = int(round((last - first) / step)) + 1
    return [first + i * step for i in range(count)]


def q(value):
    return round(value * 64) / 64


GRIDS = {
    "ntv2_steep.gsb": (2, 3, 44, 45, 0.05, 0.05,
                       lambda i, j: (1.5 + (-1) ** (i + j) + 0.02 * i,
                                     -(1.5 + 0.75 * (-1) ** i + 0.25 * (-1) ** j))),
    "ntv2_cycle.gsb": (10, 10.4, 50, 50.2, 0.1, 0.1,
                       lambda i, j: (0.0, -360.0 * (i - 2))),
    "ntv2_offset.gsb": (10, 10.2, 50, 50.2, 0.1, 0.1, lambda i, j: (0.0, -1800.0)),
}


def ntv2(west, east, south, north, dlon, dlat, shifts):
    s = 3600.0
    lons, lats = frange(west, east, dlon), frange(south, north, dlat)
    records = [("NUM_OREC", "i", 11), ("NUM_SREC", "i", 11), ("NUM_FILE", "i", 1),
               ("GS_TYPE", "s", "SECONDS"), ("VERSION", "s", "NTv2.0"),
               ("SYSTEM_F", "s", "FROMSYS"), ("SYSTEM_T", "s", "TOSYS"),
               ("MAJOR_F", "d", 6378388.0), ("MINOR_F", "d", 6356911.946),
               ("MAJOR_T", "d", 6378137.0), ("MINOR_T", "d", 6356752.314),
               ("SUB_NAME", "s", "FIXTURE"), ("PARENT", "s", "NONE"),
               ("CREATED", "s", "31-12-26"), ("UPDATED", "s", "31-12-26"),
               ("S_LAT", "d", south * s), ("N_LAT", "d", north * s),
               ("E_LONG", "d", -east * s), ("W_LONG", "d", -west * s),
               ("LAT_INC", "d", dlat * s), ("LONG_INC", "d", dlon * s),
               ("GS_COUNT", "i", len(lons) * len(lats))]
    out = bytearray()
    for key, kind, value in records:
        out += key.ljust(8).encode()
        if kind == "i":
            out += struct.pack("<i", value) + b"\0" * 4
        elif kind == "d":
            out += struct.pack("<d", value)
        else:
            out += value.ljust(8).encode()
    for j in range(len(lats)):
        for i in reversed(range(len(lons))):
            lat_shift, lon_shift = shifts(i, j)
            out += struct.pack("<4f", q(lat_shift), q(lon_shift), 0.01, 0.01)
    out += b"END     " + b"\0" * 8
    return bytes(out)


# (grid as the test finds it, grid as PROJ is given it, points: lon lat in degrees). The forward
# and the reverse are both asked for each point; rows where PROJ gives no result are not written.
CASES = [
    ("fixture:ntv2_steep.gsb", FIXTURES + "/ntv2_steep.gsb",
     [(2.31, 44.52), (2.5, 44.5), (2.777, 44.123), (2.0625, 44.9375), (2.5125, 44.7375),
      # a few thousandths of a degree inside the west, east, south and north edges, and corners
      (2.002, 44.5), (2.998, 44.5), (2.5, 44.002), (2.5, 44.998), (2.002, 44.002),
      (2.998, 44.998)]),
    ("proj:BETA2007.gsb", "BETA2007.gsb",
     [(8.5, 50.2), (13.4, 52.5), (7.123456, 49.987654), (10.0, 50.0),
      (5.52, 51.0), (15.64, 51.0), (10.0, 47.02), (10.0, 55.28)]),
    ("proj:ntf_r93.gsb", "ntf_r93.gsb",
     [(2.35, 48.85), (-1.68, 48.11), (7.75, 48.58), (5.37, 43.3),
      (-5.48, 48.0), (9.98, 42.0), (3.0, 41.02), (2.0, 51.98)]),
    ("proj:nzgd2kgrid0005.gsb", "nzgd2kgrid0005.gsb",
     [(174.76, -36.85), (172.6, -43.5), (168.3, -46.4),
      (166.02, -46.0), (179.98, -38.0), (170.0, -47.98), (173.0, -34.02)]),
    ("proj:CHENYX06.gsb", "CHENYX06.gsb",
     [(7.44, 46.95), (8.54, 47.37), (6.14, 46.2), (5.57, 46.5), (11.03, 46.6)]),
    ("proj:CHENYX06_etrs.gsb", "CHENYX06_etrs.gsb",
     [(7.44, 46.95), (9.5, 45.48), (9.0, 48.05)]),
]


def cct(grid, lon, lat, reverse):
    command = "echo %r %r 0 0 | cct %s-d 12 +proj=hgridshift +grids=%s" % (
        lon, lat, "-I " if reverse else "", grid)
    out = subprocess.run(command, shell=True, check=True, capture_output=True, text=True,
                         cwd=ROOT).stdout.split()
    return command, out


def table():
    rows = ["# PROJ reference values of the NTv2 geodetic step, made by",
            "#   python3 tests/data/operate/make_ntv2_fixtures.py --proj   (from the repository root)",
            "# Columns: grid lon lat fwdLon fwdLat revLon revLat | the two commands",
            "# (degrees). fwd is the forward shift of (lon, lat), rev the source point whose",
            "# forward shift lands on (lon, lat). A grid proj:NAME is " + PROJ_DIR + "/NAME",
            "# (proj-data), fixture:NAME is tests/data/operate/NAME."]
    for grid, proj_grid, points in CASES:
        if not os.path.exists(os.path.join(ROOT if grid.startswith("fixture:") else PROJ_DIR,
                                           proj_grid)):
            continue
        for lon, lat in points:
            forward_command, forward = cct(proj_grid, lon, lat, False)
            reverse_command, reverse = cct(proj_grid, lon, lat, True)
            results = forward[:2] + reverse[:2]
            if any(not v.replace(".", "").replace("-", "").isdigit() for v in results):
                print("no PROJ result for %s %r %r: %s" % (grid, lon, lat, results))
                continue
            # PROJ stops at an estimate whose shift it cannot read (beyond the grid) and returns
            # it: such a row is no inverse, and is left out.
            _, back = cct(proj_grid, float(reverse[0]), float(reverse[1]), False)
            if abs(float(back[0]) - lon) > 1e-9 or abs(float(back[1]) - lat) > 1e-9:
                print("PROJ's reverse of %s %r %r is no inverse: %s" % (grid, lon, lat, back))
                continue
            rows.append("%s %r %r %s | %s ; %s" % (grid, lon, lat, " ".join(results),
                                                  forward_command, reverse_command))
    with open(TABLE, "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


def box(w, e, s, n):
    return "".join("    <gmd:%s><gco:Decimal>%s</gco:Decimal></gmd:%s>\n" % (k, v, k) for k, v in
                   [("westBoundLongitude", w), ("eastBoundLongitude", e),
                    ("southBoundLatitude", s), ("northBoundLatitude", n)])


def catalogue():
    # Two frames on the ellipsoids of the grid's header, joined by ntv2_steep.gsb given with each
    # node frame the catalogue can name; a run picks one by its id.
    parts = ["""<?xml version="1.0" encoding="UTF-8"?>
<ORVEX xmlns:gml="http://www.opengis.net/gml" xmlns:gmd="http://www.isotc211.org/2005/gmd"
       xmlns:gco="http://www.isotc211.org/2005/gco" xmlns:xlink="http://www.w3.org/1999/xlink"
       xmlns:orvex="urn:orvex:catalogue">
<CT_CrsCatalogue>
<!-- Test catalogue of the NTv2 geodetic step, written by make_ntv2_fixtures.py: HAYF on the
     International 1924 ellipsoid and GRSF on GRS 1980, joined by the NTv2 fixture
     ntv2_steep.gsb, given once with each node frame (STEEP_SOURCE, STEEP_TARGET, STEEP_OTHER),
     reversible. GRSF is the key frame. -->
"""]
    for id, name, a, second in [
            ("INTL1924", "International 1924", 6378388.0,
             '<gml:semiMinorAxis uom="m">6356911.946</gml:semiMinorAxis>'),
            ("GRS80", "GRS 1980", 6378137.0,
             '<gml:semiMinorAxis uom="m">6356752.314</gml:semiMinorAxis>')]:
        parts.append("""  <gml:Ellipsoid gml:id="%s">
    <gml:name>%s</gml:name>
    <gml:semiMajorAxis uom="m">%r</gml:semiMajorAxis>
    <gml:secondDefiningParameter><gml:SecondDefiningParameter>%s</gml:SecondDefiningParameter></gml:secondDefiningParameter>
  </gml:Ellipsoid>
""" % (id, name, a, second))
    parts.append('  <gml:PrimeMeridian gml:id="GREENWICH"><gml:name>GREENWICH</gml:name>'
                 '<gml:greenwichLongitude uom="deg">0</gml:greenwichLongitude></gml:PrimeMeridian>\n')
    for frame, ellipsoid, key in [("HAYF", "INTL1924", False), ("GRSF", "GRS80", True)]:
        parts.append("""  <orvex:geodeticReferenceSystem gml:id="%s">
    <gml:name>%s system</gml:name>
    <orvex:dimension>3D</orvex:dimension>
%s    <gml:usesPrimeMeridian xlink:href="#GREENWICH"/>
    <gml:usesEllipsoid xlink:href="#%s"/>
    <orvex:usesForTransformation xlink:href="#%s"/>
  </orvex:geodeticReferenceSystem>
  <orvex:geodeticReferenceFrame gml:id="%s">
    <gml:name>%s frame</gml:name>
    <gml:usesReferenceSystem xlink:href="#%s"/>
%s  </orvex:geodeticReferenceFrame>
  <gml:GeographicCRS gml:id="%sG"><gml:name>%sG</gml:name><orvex:usesReferenceFrame xlink:href="#%s"/></gml:GeographicCRS>
""" % (frame, frame, box(1, 7, 43, 48), ellipsoid, frame, frame, frame, frame,
           "    <orvex:isKeyGeodeticFrame>1</orvex:isKeyGeodeticFrame>\n" if key else "",
           frame, frame, frame))
    for id, nodes in [("STEEP_SOURCE", "SOURCE"), ("STEEP_TARGET", "TARGET"),
                      ("STEEP_OTHER", "OTHER")]:
        other = "    <orvex:node_frame>GRSF</orvex:node_frame>\n" if nodes == "OTHER" else ""
        parts.append("""  <orvex:frameTransformation gml:id="%s">
    <gml:name>%s</gml:name>
    <orvex:description>NTv2 grid</orvex:description>
    <orvex:status>AUTHORITATIVE</orvex:status>
    <orvex:reversibility>REVERSE_SAME_PARAMETERS</orvex:reversibility>
    <orvex:source_frame>HAYF</orvex:source_frame>
    <orvex:target_frame>GRSF</orvex:target_frame>
    <orvex:data_file_name>ntv2_steep.gsb</orvex:data_file_name>
    <orvex:file_type>NTV2 bin little endian</orvex:file_type>
%s    <orvex:node_frame_info>%s</orvex:node_frame_info>
    <orvex:values_number>4</orvex:values_number>
    <orvex:values_unit>SECONDS</orvex:values_unit>
    <orvex:crs_type>GEOGRAPHIC</orvex:crs_type>
  </orvex:frameTransformation>
""" % (id, id, other, nodes))
    parts.append("</CT_CrsCatalogue>\n</ORVEX>\n")
    with open(os.path.join(HERE, "ntv2.xml"), "w", newline="\n") as f:
        f.write("".join(parts))


def main():
    for name, (west, east, south, north, dlon, dlat, shifts) in GRIDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(ntv2(west, east, south, north, dlon, dlat, shifts))
    catalogue()
    if "--proj" in sys.argv[1:]:
        table()


if __name__ == "__main__":
    main()
