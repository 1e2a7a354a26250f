#!/usr/bin/env python3
"""Writes reference.txt, the independent reference values of the projection tests, with PROJ's
command-line programs (Debian's proj-bin): `proj -f %.6f` for easting and northing, `proj -V` for
the meridian convergence and the parallel scale factor, and `cs2cs -f %.6f` for geocentric
coordinates. Run it from any directory: python3 make_reference.py > reference.txt

Line kinds of the table (fields separated by blanks, angles in decimal degrees):
  # ...                     comment (the PROJ command of the block below it)
  projection NAME METHOD a e2 LAMBDA0 PHI0 PHI1 PHI2 K0 X0 Y0 PM
                            a conversion as the catalogue defines it (PM: Greenwich longitude of
                            its prime meridian, 0 for Greenwich)
  point LON LAT E N CONV K  a point of the projection above: PROJ's easting, northing, its
                            convergence (grid north from true north, degrees) and scale factor;
                            "-" where PROJ's factors are not compared
  ellipsoid NAME a e2       the ellipsoid of the geocentric rows below
  geocentric LON LAT H X Y Z
"""
import math
import subprocess


def run(command, text):
    return subprocess.run(command, input=text, capture_output=True, text=True, check=True).stdout


def proj_xy(args, lon, lat):
    fields = run(["proj", "-f", "%.6f"] + args, f"{lon!r} {lat!r}\n").split()
    return fields[0], fields[1]


def proj_factors(args, lon, lat):
    conv = k = None
    for line in run(["proj", "-V"] + args, f"{lon!r} {lat!r}\n").splitlines():
        if line.startswith("Convergence"):
            conv = line.split("[")[1].split("]")[0].strip()
        elif line.startswith("Parallel scale"):
            k = line.split(":")[1].split()[0]
    return conv, k


def e2_of(a, rf=None, b=None):
    if rf is not None:
        f = 1.0 / rf
        return f * (2.0 - f)
    return 1.0 - (b * b) / (a * a)


GRS80 = (6378137.0, e2_of(6378137.0, rf=298.257222101))
WGS84 = (6378137.0, e2_of(6378137.0, rf=298.257223563))
CLARKE_IGN = (6378249.2, e2_of(6378249.2, b=6356515.0))
INTL = (6378388.0, e2_of(6378388.0, rf=297.0))
SPHERE = (6370997.0, 0.0)
PARIS = 2.337229166666667  # 2d20'14.025"E, PROJ's "paris"


def grid(lons, lats):
    return [(lon, lat) for lat in lats for lon in lons]


def block(title, name, method, ellipsoid, params, args, points, factors=True, factor_args=None):
    """factor_args: the arguments of `proj -V` when they differ from those of the coordinates
    (PROJ's factors ignore +pm: a prime meridian is then written into +lon_0)."""
    lambda0, phi0, phi1, phi2, k0, x0, y0, pm = params
    factor_args = factor_args or args
    print(f"# {title}")
    print(f"# proj -f %.6f {' '.join(args)}   (E N);  proj -V {' '.join(factor_args)}   (CONV K)")
    print(f"projection {name} {method} {ellipsoid[0]!r} {ellipsoid[1]!r} {lambda0!r} {phi0!r} "
          f"{phi1!r} {phi2!r} {k0!r} {x0!r} {y0!r} {pm!r}")
    for lon, lat in points:
        e, n = proj_xy(args, lon, lat)
        conv, k = proj_factors(factor_args, lon, lat) if factors else ("-", "-")
        print(f"point {lon!r} {lat!r} {e} {n} {conv} {k}")
    print()


def main():
    usage = subprocess.run(["proj"], input="", capture_output=True, text=True)
    version = (usage.stdout + usage.stderr).splitlines()[0].strip()
    print(f"# Reference values of the projection tests, made by make_reference.py with PROJ's proj "
          f"and cs2cs ({version}).")
    print()

    block("Lambert-93: secant cone, GRS80", "lambert93", "PRCM013from2Dto2D", GRS80,
          (3.0, 46.5, 49.0, 44.0, 0.0, 700000.0, 6600000.0, 0.0),
          ["+proj=lcc", "+lat_0=46.5", "+lon_0=3", "+lat_1=49", "+lat_2=44", "+x_0=700000",
           "+y_0=6600000", "+ellps=GRS80"],
          grid([-5.0, -1.0, 3.0, 7.0, 10.0], [41.0, 44.0, 46.5, 49.0, 51.5])
          + [(3.0, 0.0), (3.0, 85.0), (100.0, 60.0), (153.0, 46.5), (-167.0, 30.0),
             (-178.5, 70.0), (179.9, -10.0)])

    block("Lambert conic of the southern hemisphere (GDA94 / Geoscience Australia Lambert): "
          "secant cone, GRS80", "australia", "PRCM013from2Dto2D", GRS80,
          (134.0, 0.0, -18.0, -36.0, 0.0, 0.0, 0.0, 0.0),
          ["+proj=lcc", "+lat_0=0", "+lon_0=134", "+lat_1=-18", "+lat_2=-36", "+x_0=0", "+y_0=0",
           "+ellps=GRS80"],
          grid([112.0, 123.0, 134.0, 145.0, 154.0], [-10.0, -18.0, -27.0, -36.0, -44.0])
          + [(-56.0, -30.0), (-26.0, -60.0), (0.0, -45.0), (134.0, 20.0)])

    block("Lambert II etendu: tangent cone, Clarke 1880 (EPSG:7011), Paris prime meridian",
          "lambert2e", "PRCM014from2Dto2D", CLARKE_IGN,
          (0.0, 46.8, 0.0, 0.0, 0.99987742, 600000.0, 2200000.0, PARIS),
          ["+proj=lcc", "+lat_1=46.8", "+lat_0=46.8", "+lon_0=0", "+k_0=0.99987742",
           "+x_0=600000", "+y_0=2200000", "+a=6378249.2", "+b=6356515", "+pm=paris"],
          grid([-5.0, -1.0, PARIS, 6.0, 10.0], [41.0, 44.0, 46.8, 49.0, 51.5])
          + [(-170.0, 50.0), (PARIS + 179.0, 20.0)],
          factor_args=["+proj=lcc", "+lat_1=46.8", "+lat_0=46.8", f"+lon_0={PARIS!r}",
                       "+k_0=0.99987742", "+x_0=600000", "+y_0=2200000", "+a=6378249.2",
                       "+b=6356515"])

    block("Tangent cone, GRS80", "lcc1sp", "PRCM012from2Dto2D", GRS80,
          (3.0, 46.5, 0.0, 0.0, 0.9990510286, 700000.0, 6600000.0, 0.0),
          ["+proj=lcc", "+lat_1=46.5", "+lat_0=46.5", "+lon_0=3", "+k_0=0.9990510286",
           "+x_0=700000", "+y_0=6600000", "+ellps=GRS80"],
          grid([-5.0, 3.0, 10.0], [41.0, 46.5, 51.5]))

    block("UTM zone 31 north, WGS84", "utm31n", "PRCM030from2Dto2D", WGS84,
          (3.0, 0.0, 0.0, 0.0, 0.9996, 500000.0, 0.0, 0.0),
          ["+proj=utm", "+zone=31", "+ellps=WGS84"],
          grid([-3.0, 0.0, 1.5, 3.0, 4.5, 6.0, 9.0], [0.0, 15.0, 30.0, 45.0, 60.0, 75.0, 84.0])
          + [(3.0, 90.0), (4.0, 89.5)])

    block("UTM zone 23 south, WGS84", "utm23s", "PRCM030from2Dto2D", WGS84,
          (-45.0, 0.0, 0.0, 0.0, 0.9996, 500000.0, 10000000.0, 0.0),
          ["+proj=utm", "+zone=23", "+south", "+ellps=WGS84"],
          grid([-51.0, -48.0, -45.0, -42.0, -39.0], [-1.0, -10.0, -30.0, -50.0, -80.0]))

    block("ETRS89-LAEA Europe: oblique aspect, GRS80", "laea_europe", "PRCM015from2Dto2D", GRS80,
          (10.0, 52.0, 0.0, 0.0, 0.0, 4321000.0, 3210000.0, 0.0),
          ["+proj=laea", "+lat_0=52", "+lon_0=10", "+x_0=4321000", "+y_0=3210000",
           "+ellps=GRS80"],
          grid([-30.0, -10.0, 10.0, 30.0, 60.0], [30.0, 45.0, 52.0, 70.0, 89.0])
          + [(10.0, 90.0), (100.0, 0.0), (-150.0, -30.0), (-170.0, -50.0), (180.0, 10.0)],
          factors=False)

    block("Lambert azimuthal equal area, north polar aspect, GRS80", "laea_north",
          "PRCM015from2Dto2D", GRS80, (0.0, 90.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0),
          ["+proj=laea", "+lat_0=90", "+lon_0=0", "+ellps=GRS80"],
          grid([-180.0, -90.0, 0.0, 45.0, 135.0], [0.0, 45.0, 89.0, 90.0]) + [(30.0, -60.0)],
          factors=False)

    block("Lambert azimuthal equal area, south polar aspect, GRS80", "laea_south",
          "PRCM015from2Dto2D", GRS80, (-30.0, -90.0, 0.0, 0.0, 0.0, 1000.0, 2000.0, 0.0),
          ["+proj=laea", "+lat_0=-90", "+lon_0=-30", "+x_0=1000", "+y_0=2000", "+ellps=GRS80"],
          grid([-180.0, -30.0, 60.0, 150.0], [-89.0, -60.0, 0.0, 30.0]), factors=False)

    block("Lambert azimuthal equal area on the sphere (US National Atlas)", "laea_sphere",
          "PRCM015from2Dto2D", SPHERE, (-100.0, 45.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0),
          ["+proj=laea", "+lat_0=45", "+lon_0=-100", "+R=6370997"],
          grid([-170.0, -130.0, -100.0, -70.0, -20.0], [-10.0, 20.0, 45.0, 70.0, 90.0]),
          factors=False)

    lat_ts = -67.0
    a, e2 = WGS84
    phi = math.radians(lat_ts)
    t = a * math.cos(phi) / math.sqrt(1.0 - e2 * math.sin(phi) ** 2)
    y0 = 200000.0
    block(f"South polar stereographic, standard parallel -67, false origin on it (variant C), "
          f"WGS84; PROJ's false northing is Y0 - a cos PHI0 / sqrt(1 - e2 sin^2 PHI0)",
          "stere_ts", "PRCM095from2Dto2D", WGS84,
          (140.0, lat_ts, 0.0, 0.0, 0.0, 300000.0, y0, 0.0),
          ["+proj=stere", "+lat_0=-90", f"+lat_ts={lat_ts!r}", "+lon_0=140", "+x_0=300000",
           f"+y_0={y0 - t!r}", "+ellps=WGS84"],
          grid([-180.0, -130.0, -40.0, 0.0, 90.0, 140.0, 170.0, 180.0],
               [-90.0, -85.0, -67.0, -50.0, -20.0, 10.0]))

    block("Universal polar stereographic south: scale factor 0.994 at the pole, WGS84",
          "ups_south", "PRCM094from2Dto2D", WGS84,
          (0.0, -90.0, 0.0, 0.0, 0.994, 2000000.0, 2000000.0, 0.0),
          ["+proj=stere", "+lat_0=-90", "+lon_0=0", "+k_0=0.994", "+x_0=2000000",
           "+y_0=2000000", "+ellps=WGS84"],
          grid([-180.0, -120.0, -45.0, 0.0, 30.0, 90.0, 180.0], [-90.0, -88.0, -80.0, -70.0, -60.0]))

    block("Gauss-Laborde, sphere of mean curvature (PROJ's gstmerc), Reunion, International 1924",
          "glab_reunion", "PRCM053from2Dto2D", INTL,
          (55.53333333333333, -21.116666666666667, 0.0, 0.0, 1.0, 160000.0, 50000.0, 0.0),
          ["+proj=gstmerc", "+lat_0=-21.116666666666667", "+lon_0=55.53333333333333", "+k_0=1",
           "+x_0=160000", "+y_0=50000", "+ellps=intl"],
          grid([50.5, 54.0, 55.53333333333333, 57.0, 60.0], [-26.0, -22.5, -21.116666666666667,
                                                                -19.5, -15.0]))

    print("# Geographic to geocentric, GRS80")
    print("# cs2cs -f %.6f +proj=longlat +ellps=GRS80 +to +proj=geocent +ellps=GRS80   (X Y Z)")
    print(f"ellipsoid grs80 {GRS80[0]!r} {GRS80[1]!r}")
    for lat in [-90.0, -89.99, -45.0, 0.0, 30.0, 60.0, 89.999999, 90.0]:
        for lon in [-180.0, -179.9, -90.0, 0.0, 45.0, 135.0, 180.0]:
            for h in [-50.0, 0.0, 1000.0, 10000.0]:
                if abs(lat) == 90.0 and lon != 0.0:
                    continue
                out = run(["cs2cs", "-f", "%.6f", "+proj=longlat", "+ellps=GRS80", "+to",
                           "+proj=geocent", "+ellps=GRS80"], f"{lon!r} {lat!r} {h!r}\n").split()
                print(f"geocentric {lon!r} {lat!r} {h!r} {out[0]} {out[1]} {out[2]}")


if __name__ == "__main__":
    main()
