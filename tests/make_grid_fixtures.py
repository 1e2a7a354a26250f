#!/usr/bin/env python3
"""Writes the grid fixtures of tests/data/grids/ (native ascii grids and their sidecars).

Every node value is a closed form of the node's longitude and latitude in degrees, so that the
tests compute the expected values independently of the files:
  shifts.tac   v0 = 0.1 * lon + 0.01 * lat, v1 = lon * lat / 1000, code = (col + row) % 8 + 1
  heights.tac  v = 40 + 0.5 * lon - 0.25 * lat (stored REAL4 by its sidecar)
  fixed.tac    integers in fixed-width fields of 4 characters (INTEGER4, SEP NO)
Run from the repository root: python3 tests/make_grid_fixtures.py
"""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "grids")


def write(name, text):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write(text)


def shifts():
    # 5 columns (0..4 E) by 4 lines (40..43 N), 1 degree apart, layout NW2E2S (2), node
    # coordinates written, 2 values per node, precision codes, TRANSLATION 0.5 -0.25.
    west, east, south, north = 0, 4, 40, 43
    lines = ["%d %d %d %d 1 1 2 1 2 1 0.5 -0.25 test shifts grid" % (west, east, south, north)]
    for lat in range(north, south - 1, -1):
        for lon in range(west, east + 1):
            col, row = lon - west, lat - south
            v0 = 0.1 * lon + 0.01 * lat
            v1 = lon * lat / 1000
            lines.append("%d %d %r %r %d" % (lon, lat, v0, v1, (col + row) % 8 + 1))
    write("shifts.tac", "\n".join(lines) + "\n")


def heights():
    # 3 by 3 nodes over 10..12 E, 45..46 N (0.5 degree lines), layout SW2E2N (4), REAL4 values.
    lines = ["10 12 45 46 1 0.5 4 0 1 0 0.0 heights"]
    row = []
    for i in range(3):
        lat = 45 + 0.5 * i
        for lon in (10, 11, 12):
            row.append(repr(40 + 0.5 * lon - 0.25 * lat))
    lines.append(" ".join(row))
    write("heights.tac", "\n".join(lines) + "\n")
    write("heights.xml",
          '<?xml version="1.0"?>\n'
          '<GRID_HEADER VALUES_TYPE="REAL4">\n'
          '  <CRS_TYPE>VERTICAL</CRS_TYPE>\n'
          '  <node_frame_info>SOURCE</node_frame_info>\n'
          '  <source_frame>RGF93</source_frame>\n'
          '  <target_frame>NGF-IGN69</target_frame>\n'
          '  <INTERPOLATION_TYPE>BILINEAR</INTERPOLATION_TYPE>\n'
          '</GRID_HEADER>\n')


def fixed():
    # 3 by 2 nodes, layout SW2E2N, INTEGER4 values in 4-character fields on one line.
    values = [1, -2, 30, 400, 5, 6]
    write("fixed.tac", "0 2 0 1 1 1 4 0 1 0 0 fixed width\n" +
          "".join("%4d" % v for v in values) + "\n")
    write("fixed.xml",
          '<?xml version="1.0"?>\n'
          '<GRID_HEADER SEP="NO" VALUES_TYPE="INTEGER4" CRS_TYPE="VERTICAL"'
          ' node_frame_info="SOURCE"/>\n')


if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    shifts()
    heights()
    fixed()
