#!/usr/bin/env python3
"""Writes sample_ntf_lambert2e.txt: sample points in NTF (Paris) / Lambert zone II (Lambert II
etendu, EPSG:27572), spread over mainland France.

Each point is drawn at random (fixed seed) inside a coarse outline of mainland France, in degrees
of longitude and latitude, and projected with the Lambert conic conformal (1SP) formulas of the
EPSG guidance note 7-2 (method 9801) with the parameters of EPSG:27572: Clarke 1880 (EPSG:7011)
ellipsoid, latitude of origin 52 grads, longitude of origin 0 grads from Paris (2.33722917 deg E
of Greenwich), scale factor 0.99987742, false easting 600 000 m, false northing 2 200 000 m.
The ellipsoidal height is drawn between 0 and 1500 m. Coordinates are written in metres with
three decimals, one point per line: id, easting, northing, height (the orvex format IENH).

Usage: python3 make_sample_ntf_lambert2e.py [count] > sample_ntf_lambert2e.txt
"""
import math
import random
import sys

A = 6378249.2
B = 6356515.0
E2 = 1.0 - (B * B) / (A * A)
E = math.sqrt(E2)
LAT0 = math.radians(52.0 * 0.9)
LON0 = math.radians(2.33722917)
K0 = 0.99987742
FE = 600000.0
FN = 2200000.0

# Mainland France, a coarse outline (longitude, latitude in degrees, Greenwich).
OUTLINE = [
    (2.4, 51.05), (4.2, 50.0), (5.8, 49.5), (8.2, 49.0), (7.6, 47.6), (6.9, 47.4), (6.0, 46.4),
    (7.0, 45.9), (6.9, 44.4), (7.5, 43.8), (6.5, 43.1), (4.8, 43.4), (3.2, 43.1), (3.1, 42.5),
    (1.7, 42.5), (-0.2, 42.8), (-1.7, 43.3), (-1.3, 44.5), (-1.2, 46.2), (-2.2, 47.1),
    (-4.4, 47.8), (-4.7, 48.4), (-3.0, 48.8), (-1.6, 48.6), (-1.8, 49.7), (-1.2, 49.4),
    (0.2, 49.4), (1.5, 50.1), (1.6, 50.9),
]


def inside(lon, lat):
    """Even-odd test of the point against OUTLINE."""
    result = False
    n = len(OUTLINE)
    for i in range(n):
        x1, y1 = OUTLINE[i]
        x2, y2 = OUTLINE[(i + 1) % n]
        if (y1 > lat) != (y2 > lat):
            x = x1 + (lat - y1) * (x2 - x1) / (y2 - y1)
            if lon < x:
                result = not result
    return result


def t_of(phi):
    s = E * math.sin(phi)
    return math.tan(math.pi / 4 - phi / 2) / ((1 - s) / (1 + s)) ** (E / 2)


def m_of(phi):
    return math.cos(phi) / math.sqrt(1 - E2 * math.sin(phi) ** 2)


N_CONE = math.sin(LAT0)
F = m_of(LAT0) / (N_CONE * t_of(LAT0) ** N_CONE)
R0 = A * F * t_of(LAT0) ** N_CONE * K0


def lambert2e(lon_deg, lat_deg):
    phi = math.radians(lat_deg)
    r = A * F * t_of(phi) ** N_CONE * K0
    theta = N_CONE * (math.radians(lon_deg) - LON0)
    return FE + r * math.sin(theta), FN + R0 - r * math.cos(theta)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 400
    rng = random.Random(27572)
    print("* Sample points in NTF (Paris) / Lambert II etendu (EPSG:27572), mainland France")
    print("* id easting northing ellipsoidal-height (metres); written by "
          "make_sample_ntf_lambert2e.py")
    written = 0
    while written < count:
        lon = rng.uniform(-4.8, 8.3)
        lat = rng.uniform(42.3, 51.1)
        if not inside(lon, lat):
            continue
        easting, northing = lambert2e(lon, lat)
        height = rng.uniform(0.0, 1500.0)
        written += 1
        print("NTF%04d %.3f %.3f %.3f" % (written, easting, northing, height))


if __name__ == "__main__":
    main()
