#!/usr/bin/env python3
# Writes the fixtures of the operation tests into this directory: the linear test grids
# translations.tac and arcsec_shifts.tac (native ascii grids; bilinear interpolation reproduces
# their functions exactly), the constant grid constant_translations.tac, the velocity grids
# velocities_west.tac and velocities_east.tac, the test catalogues operate.xml, epochs.xml and
# velocities.xml, and the boundary file plates.txt. synthetic_height.tac is a copy of
# data/grids/synthetic_height.tac.
import os

os.chdir(os.path.dirname(os.path.abspath(__file__)))

# translations.tac: geocentric translations, nodes every degree from 5 W to 10 E and 41 N to
# 52 N: tx = -168 + 0.5 lon, ty = -60 + 0.25 (lat - 41), tz = 320 - 0.2 lon + 0.1 (lat - 41).
lines = ["-5 10 41 52 1 1 2 0 3 0 0 0 0 geocentric translations, linear test grid: tx = -168 + 0.5 lon, ty = -60 + 0.25 (lat - 41), tz = 320 - 0.2 lon + 0.1 (lat - 41)"]
for lat in range(52, 40, -1):
    vals = []
    for lon in range(-5, 11):
        vals += ["%.2f" % (-168 + 0.5 * lon), "%.2f" % (-60 + 0.25 * (lat - 41)),
                 "%.2f" % (320 - 0.2 * lon + 0.1 * (lat - 41))]
    lines.append(" ".join(vals))
open("translations.tac", "w").write("\n".join(lines) + "\n")

# constant_translations.tac: the NTF to RGF93 translations -168 -60 320 m at every node of the
# same extent, the grid of a legacy GR3D line whose TSG0 line gives the same values.
lines = ["-5 10 41 52 1 1 2 0 3 0 0 0 0 geocentric translations, constant test grid: -168 -60 320"]
for lat in range(52, 40, -1):
    lines.append(" ".join(["-168 -60 320"] * 16))
open("constant_translations.tac", "w").write("\n".join(lines) + "\n")

# arcsec_shifts.tac: a latitude shift and a longitude shift (positive west) in arc seconds:
# dlat = 1.5 + 0.1 lon, dlon = -2.0 + 0.05 (lat - 41).
lines = ["-5 10 41 52 1 1 2 0 2 0 0 0 latitude and longitude shifts in arc seconds, linear test grid: dlat = 1.5 + 0.1 lon, dlon = -2 + 0.05 (lat - 41)"]
for lat in range(52, 40, -1):
    vals = []
    for lon in range(-5, 11):
        vals += ["%.3f" % (1.5 + 0.1 * lon), "%.3f" % (-2.0 + 0.05 * (lat - 41))]
    lines.append(" ".join(vals))
open("arcsec_shifts.tac", "w").write("\n".join(lines) + "\n")


def box(w, e, s, n):
    return ('    <gmd:westBoundLongitude><gco:Decimal>%s</gco:Decimal></gmd:westBoundLongitude>\n'
            '    <gmd:eastBoundLongitude><gco:Decimal>%s</gco:Decimal></gmd:eastBoundLongitude>\n'
            '    <gmd:southBoundLatitude><gco:Decimal>%s</gco:Decimal></gmd:southBoundLatitude>\n'
            '    <gmd:northBoundLatitude><gco:Decimal>%s</gco:Decimal></gmd:northBoundLatitude>\n') % (w, e, s, n)


FR = box(-9.86, 10.38, 41.15, 51.56)
NT = box(-4.87, 9.63, 41.31, 51.14)
# Areas count longitudes from their CRS's own prime meridian: those of NTF (Paris) are NTF's
# less the Paris meridian, 2.5969213 gr = 2.33722917 degrees east of Greenwich.
NTP = box(-7.20722917, 7.29277083, 41.31, 51.14)
head = '''<?xml version="1.0" encoding="UTF-8"?>
<ORVEX xmlns:gml="http://www.opengis.net/gml" xmlns:gmd="http://www.isotc211.org/2005/gmd"
       xmlns:gco="http://www.isotc211.org/2005/gco" xmlns:xlink="http://www.w3.org/1999/xlink"
       xmlns:orvex="urn:orvex:catalogue">
<CT_CrsCatalogue>
'''


def ell(id, name, a, second):
    return f'''  <gml:Ellipsoid gml:id="{id}">
    <gml:name>{name}</gml:name>
    <gml:semiMajorAxis uom="m">{a}</gml:semiMajorAxis>
    <gml:secondDefiningParameter><gml:SecondDefiningParameter>{second}</gml:SecondDefiningParameter></gml:secondDefiningParameter>
  </gml:Ellipsoid>
'''


def pm(id, uom, v):
    return f'''  <gml:PrimeMeridian gml:id="{id}"><gml:name>{id}</gml:name><gml:greenwichLongitude uom="{uom}">{v}</gml:greenwichLongitude></gml:PrimeMeridian>
'''


def gsys(id, dim, b, pmid, ellid, tf):
    return f'''  <orvex:geodeticReferenceSystem gml:id="{id}">
    <gml:name>{id} system</gml:name>
    <orvex:dimension>{dim}</orvex:dimension>
{b}    <gml:usesPrimeMeridian xlink:href="#{pmid}"/>
    <gml:usesEllipsoid xlink:href="#{ellid}"/>
    <orvex:usesForTransformation xlink:href="#{tf}"/>
  </orvex:geodeticReferenceSystem>
'''


def gframe(id, key=False):
    k = '    <orvex:isKeyGeodeticFrame>1</orvex:isKeyGeodeticFrame>\n' if key else ''
    return f'''  <orvex:geodeticReferenceFrame gml:id="{id}">
    <gml:name>{id} frame</gml:name>
    <gml:usesReferenceSystem xlink:href="#{id}"/>
{k}  </orvex:geodeticReferenceFrame>
'''


def crs(kind, id, frame):
    return f'''  <gml:{kind} gml:id="{id}"><gml:name>{id}</gml:name><orvex:usesReferenceFrame xlink:href="#{frame}"/></gml:{kind}>
'''


def vsys(id, b):
    return f'''  <orvex:verticalReferenceSystem gml:id="{id}">
    <gml:name>{id} system</gml:name>
{b}  </orvex:verticalReferenceSystem>
  <orvex:verticalReferenceFrame gml:id="{id}"><gml:name>{id} frame</gml:name><gml:usesVerticalSystem xlink:href="#{id}"/></orvex:verticalReferenceFrame>
'''


def transfo(id, desc, src, tgt, crstype, b, extra, status="AUTHORITATIVE", rev="REVERSE_SAME_PARAMETERS"):
    return f'''  <orvex:frameTransformation gml:id="{id}">
    <gml:name>{id}</gml:name>
{b}    <orvex:description>{desc}</orvex:description>
    <orvex:status>{status}</orvex:status>
    <orvex:reversibility>{rev}</orvex:reversibility>
    <orvex:source_frame>{src}</orvex:source_frame>
    <orvex:target_frame>{tgt}</orvex:target_frame>
{extra}    <orvex:crs_type>{crstype}</orvex:crs_type>
  </orvex:frameTransformation>
'''


def const(n, unit, values, code):
    return f'''    <orvex:layout>CONSTANT</orvex:layout>
    <orvex:precision_code_init>{code}</orvex:precision_code_init>
    <orvex:values_number>{n}</orvex:values_number>
    <orvex:values_unit>{unit}</orvex:values_unit>
    <orvex:init_values>{values}</orvex:init_values>
'''


def grid(f, n, unit, nodes):
    return f'''    <orvex:data_file_name>{f}</orvex:data_file_name>
    <orvex:file_type>Orvex ascii</orvex:file_type>
    <orvex:node_frame_info>{nodes}</orvex:node_frame_info>
    <orvex:values_number>{n}</orvex:values_number>
    <orvex:values_unit>{unit}</orvex:values_unit>
'''


def conv(id, method, params, pmid):
    p = "".join(f'    <gml:ParameterValue gml:name="{k}" uom="{u}">{v}</gml:ParameterValue>\n' for k, u, v in params)
    return f'''  <gml:Conversion gml:id="{id}">
    <gml:name>{id}</gml:name>
    <gml:usesMethod xlink:href="#{method}"/>
{p}    <gml:usesPrimeMeridian xlink:href="#{pmid}"/>
  </gml:Conversion>
'''


def proj(id, b, convid, base):
    return f'''  <gml:ProjectedCRS gml:id="{id}">
    <gml:name>{id}</gml:name>
{b}    <gml:definedByConversion xlink:href="#{convid}"/>
    <gml:baseGeographicCRS xlink:href="#{base}"/>
  </gml:ProjectedCRS>
'''


tail = '</CT_CrsCatalogue>\n</ORVEX>\n'

# ---- operate.xml: 3D frames, a direct NTF to RGF93 Helmert, a translation grid, heights.
x = head + '''<!-- Test catalogue of the operation tests: the EPSG parameters of RGF93 v1, NTF, NTF (Paris),
     Lambert-93 and Lambert zone II (the areas on NTF (Paris) counted from the Paris meridian);
     NTF to RGF93 by the geocentric translations -168 -60 320 m (EPSG:1193 without WGS 84
     between); NTFB, a Clarke 1880 test frame joined to RGF93 by the linear test grid
     translations.tac (nodes in RGF93); the synthetic height grid of the sample catalogue (SYNTHV
     to RGF93) and a constant offset of 0.5 m from SYNTHV to TESTV. WGS84 is the key frame, joined
     only to RGF93, so that NTF cannot be chained. -->
'''
x += ell("GRS80", "GRS 1980", 6378137.0, '<gml:inverseFlattening uom="unity">298.257222101</gml:inverseFlattening>')
x += ell("WGS84E", "WGS 84", 6378137.0, '<gml:inverseFlattening uom="unity">298.257223563</gml:inverseFlattening>')
x += ell("CLARKE1880IGN", "Clarke 1880 (EPSG:7011)", 6378249.2, '<gml:semiMinorAxis uom="m">6356515.0</gml:semiMinorAxis>')
x += pm("GREENWICH", "deg", "0") + pm("PARIS", "gr", "2.5969213")
x += gsys("RGF93", "3D", FR, "GREENWICH", "GRS80", "RGF93")
x += gsys("NTF", "3D", NT, "GREENWICH", "CLARKE1880IGN", "NTF")
x += gsys("NTFP", "3D", NTP, "PARIS", "CLARKE1880IGN", "NTF")
x += gsys("NTFB", "3D", NT, "GREENWICH", "CLARKE1880IGN", "NTFB")
x += gsys("WGS84", "3D", box(-180, 180, -90, 90), "GREENWICH", "WGS84E", "WGS84")
for f in ["RGF93", "NTF", "NTFP", "NTFB"]:
    x += gframe(f)
x += gframe("WGS84", True)
x += crs("GeocentricCRS", "RGF93GEO", "RGF93") + crs("GeocentricCRS", "NTFGEO", "NTF") + crs("GeocentricCRS", "WGS84GEO", "WGS84")
x += crs("GeographicCRS", "RGF93G", "RGF93") + crs("GeographicCRS", "NTFG", "NTF") + crs("GeographicCRS", "NTFPG", "NTFP") + crs("GeographicCRS", "NTFBG", "NTFB") + crs("GeographicCRS", "WGS84G", "WGS84")
x += vsys("SYNTHV", box(-5, 10, 41, 52)) + vsys("TESTV", box(-5, 10, 41, 52))
x += crs("VerticalCRS", "SYNTHH", "SYNTHV") + crs("VerticalCRS", "TESTH", "TESTV")
x += transfo("NTF_RGF93", "frame transformation", "NTF", "RGF93", "GEOCENTRIC", NT, const(3, "METERS", "-168,-60,320", 5))
x += transfo("RGF93_WGS84", "frame transformation", "RGF93", "WGS84", "GEOCENTRIC", FR, const(7, "SECONDS", "0,0,0,0,0,0,0", 10))
x += transfo("NTFB_RGF93", "frame transformation", "NTFB", "RGF93", "GEOCENTRIC", "", grid("translations.tac", 3, "METERS", "TARGET"))
x += transfo("SYNTH_GRID", "synthetic height grid", "SYNTHV", "RGF93", "VERTICAL", "", grid("synthetic_height.tac", 1, "METERS", "TARGET"))
x += transfo("SYNTH_TESTV", "constant height offset", "SYNTHV", "TESTV", "VERTICAL", box(-5, 10, 41, 52), const(1, "METERS", "0.5", 7))
x += conv("LAMBERT93", "PRCM013from2Dto2D", [("LAMBDA0", "deg", 3), ("PHI0", "deg", 46.5), ("PHI1", "deg", 49), ("PHI2", "deg", 44), ("X0", "m", 700000), ("Y0", "m", 6600000)], "GREENWICH")
x += conv("LAMBERTII", "PRCM014from2Dto2D", [("PHI0", "gr", 52), ("K0", "unity", 0.99987742), ("X0", "m", 600000), ("Y0", "m", 2200000)], "PARIS")
x += conv("UTM31N", "PRCM020from2Dto2D", [("LAMBDA0", "deg", 3), ("K0", "unity", 0.9996), ("X0", "m", 500000)], "GREENWICH")
x += proj("LAMB93", FR, "LAMBERT93", "RGF93G")
x += proj("LAMB2E", box(-7.20722917, 5.89277083, 42.33, 51.14), "LAMBERTII", "NTFPG")
x += proj("UTM31B", NT, "UTM31N", "NTFBG")
x += tail
open("operate.xml", "w").write(x)

# ---- epochs.xml: two 4D frames, ITRF the key frame with a plate motion model.
EU = box(-20, 40, 30, 75)
y = head + '''<!-- Test catalogue of the epoch tests: two 4D frames on GRS 1980, ITRF (the key frame) and
     ETRF, joined by a 14-parameter set at epoch 2010 (m, ppm, arc seconds and their yearly
     rates; test values of the size of the ETRF2000 to ITRF2014 set), and the plate motion model
     PMMEU of ITRF (rotation rates -0.085 -0.531 0.770 mas/yr, those of the Eurasian plate in
     ITRF2014), bounded by the polygon EU of plates.txt; and LOCAL, a 3D frame joined to ITRF at
     its epoch 2010 by the translations 1 2 3 m. -->
'''
y += ell("GRS80", "GRS 1980", 6378137.0, '<gml:inverseFlattening uom="unity">298.257222101</gml:inverseFlattening>')
y += pm("GREENWICH", "deg", "0")
y += gsys("ITRF", "4D", box(-180, 180, -90, 90), "GREENWICH", "GRS80", "ITRF")
y += gsys("ETRF", "4D", EU, "GREENWICH", "GRS80", "ETRF")
y += gsys("LOCAL", "3D", EU, "GREENWICH", "GRS80", "LOCAL")
y += gframe("ITRF", True) + gframe("ETRF") + gframe("LOCAL")
y += crs("GeocentricCRS", "ITRFGEO", "ITRF") + crs("GeocentricCRS", "ETRFGEO", "ETRF")
y += crs("GeocentricCRS", "LOCALGEO", "LOCAL")
y += crs("GeographicCRS", "ITRFG", "ITRF") + crs("GeographicCRS", "ETRFG", "ETRF")
y += transfo("ETRF_ITRF", "frame transformation", "ETRF", "ITRF", "GEOCENTRIC", EU,
             "    <orvex:epoch>2010.0</orvex:epoch>\n" + const(14, "SECONDS", "0.054,0.051,-0.048,0.0014,0.000891,0.00539,-0.008712,0.0001,0.0001,-0.0019,0.00011,0.000081,0.00049,-0.000792", 8))
y += transfo("PMMEU", "plate motion model", "ITRF", "ITRF", "GEOCENTRIC", EU,
             "    <orvex:epoch>2010.0</orvex:epoch>\n" + const(14, "SECONDS", "0,0,0,0,0,0,0,0,0,0,0,-0.000085,-0.000531,0.00077", 7))
y += transfo("LOCAL_ITRF", "frame transformation", "LOCAL", "ITRF", "GEOCENTRIC", EU,
             "    <orvex:target_epoch>2010.0</orvex:target_epoch>\n" + const(7, "SECONDS", "1,2,3,0,0,0,0", 4))
y += tail
open("epochs.xml", "w").write(y)

# ---- velocities.xml: the 4D key frame ITRF with two grid motion models, one listed before and
# one after the plate motion model PMMEU, each a grid of velocities (m/yr) over its own part of
# Europe, in the closed form vx = 0.02 + 0.001 lon, vy = 0.015 - 0.0005 (lat - 40),
# vz = 0.01 + 0.0004 lon (nodes every degree).
def velocities(name, west, east, south, north):
    lines = ["%d %d %d %d 1 1 2 0 3 0 0 0 0 velocities, linear test grid: vx = 0.02 + 0.001 lon, "
             "vy = 0.015 - 0.0005 (lat - 40), vz = 0.01 + 0.0004 lon" % (west, east, south, north)]
    for lat in range(north, south - 1, -1):
        vals = []
        for lon in range(west, east + 1):
            vals += ["%.4f" % (0.02 + 0.001 * lon), "%.4f" % (0.015 - 0.0005 * (lat - 40)),
                     "%.4f" % (0.01 + 0.0004 * lon)]
        lines.append(" ".join(vals))
    open(name, "w").write("\n".join(lines) + "\n")


velocities("velocities_west.tac", -10, 5, 40, 55)
velocities("velocities_east.tac", 5, 25, 40, 55)
v = head + '''<!-- Test catalogue of the epoch changes of the key frame: the 4D frame ITRF (the key frame), its
     plate motion model PMMEU (as in epochs.xml, bounded by the polygon EU of plates.txt) and two
     grid motion models, GMM_WEST (velocities_west.tac, 10 W to 5 E) listed before it and GMM_EAST
     (velocities_east.tac, 5 E to 25 E) after it, both over 40 N to 55 N. -->
'''
v += ell("GRS80", "GRS 1980", 6378137.0, '<gml:inverseFlattening uom="unity">298.257222101</gml:inverseFlattening>')
v += pm("GREENWICH", "deg", "0")
v += gsys("ITRF", "4D", box(-180, 180, -90, 90), "GREENWICH", "GRS80", "ITRF")
v += gframe("ITRF", True)
v += crs("GeocentricCRS", "ITRFGEO", "ITRF") + crs("GeographicCRS", "ITRFG", "ITRF")
v += transfo("GMM_WEST", "grid motion model", "ITRF", "ITRF", "GEOCENTRIC", "",
             grid("velocities_west.tac", 3, "METERS", "TARGET"))
v += transfo("PMMEU", "plate motion model", "ITRF", "ITRF", "GEOCENTRIC", EU,
             "    <orvex:epoch>2010.0</orvex:epoch>\n" + const(14, "SECONDS", "0,0,0,0,0,0,0,0,0,0,0,-0.000085,-0.000531,0.00077", 7))
v += transfo("GMM_EAST", "grid motion model", "ITRF", "ITRF", "GEOCENTRIC", "",
             grid("velocities_east.tac", 3, "METERS", "TARGET"))
v += tail
open("velocities.xml", "w").write(v)

# plates.txt: the polygon EU, counter-clockwise (lon in columns 2-13, lat in 15-26, degrees).
rows = ["EU Eurasia test polygon"]
for lon, lat in [(-20, 30), (40, 30), (40, 75), (-20, 75), (-20, 30)]:
    rows.append(" %12.6f %12.6f" % (lon, lat))
rows.append("***")
open("plates.txt", "w").write("\n".join(rows) + "\n")
