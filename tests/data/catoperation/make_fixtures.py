#!/usr/bin/env python3
"""Writes the fixtures of the operation set-up and selection tests into this directory:
selection.xml (a small catalogue), geoid_a.tac (a 4 x 4 height grid) and the boundary files
plates.txt and plates_eu_only.txt. Run it from anywhere; it writes beside itself."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def domain(west, east, south, north):
    def bound(name, value):
        return f"<gmd:{name}><gco:Decimal>{value}</gco:Decimal></gmd:{name}>"
    return ("<gml:domainOfValidity><gmd:EX_Extent><gmd:geographicElement>"
            "<gmd:EX_GeographicBoundingBox>"
            + bound("westBoundLongitude", west) + bound("eastBoundLongitude", east)
            + bound("southBoundLatitude", south) + bound("northBoundLatitude", north)
            + "</gmd:EX_GeographicBoundingBox></gmd:geographicElement></gmd:EX_Extent>"
            "</gml:domainOfValidity>")


def catalogue():
    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w('''<!--
  Small catalogue of the operation set-up tests, written by make_fixtures.py. Frames A, B, C
  (3D, GRS 1980, Greenwich), AP (A with longitudes from Paris, transformed through A), K (4D, the
  key geodetic frame) and E (4D); vertical frames V1, V2, V3. Every transformation is a set of
  constants except GEOID_A_V1, whose grid is geoid_a.tac. Values are arbitrary: these tests look
  at which transformations are chosen, not at coordinates.
-->''')
    w('<ORVEX xmlns:gml="http://www.opengis.net/gml" xmlns:gmd="http://www.isotc211.org/2005/gmd" '
      'xmlns:gco="http://www.isotc211.org/2005/gco" xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:orvex="urn:orvex:catalogue">')
    w('<CT_CrsCatalogue>')
    w('<gml:Ellipsoid gml:id="GRS80"><gml:name>GRS 1980</gml:name>'
      '<gml:semiMajorAxis uom="m">6378137.0</gml:semiMajorAxis><gml:secondDefiningParameter>'
      '<gml:SecondDefiningParameter><gml:inverseFlattening uom="unity">298.257222101'
      '</gml:inverseFlattening></gml:SecondDefiningParameter></gml:secondDefiningParameter>'
      '</gml:Ellipsoid>')
    w('<gml:PrimeMeridian gml:id="GREENWICH"><gml:name>Greenwich</gml:name>'
      '<gml:greenwichLongitude uom="deg">0</gml:greenwichLongitude></gml:PrimeMeridian>')
    w('<gml:PrimeMeridian gml:id="PARIS"><gml:name>Paris</gml:name>'
      '<gml:greenwichLongitude uom="gr">2.5969213</gml:greenwichLongitude></gml:PrimeMeridian>')
    frames = [("A", "3D", "GREENWICH", "A", False), ("B", "3D", "GREENWICH", "B", False),
              ("C", "3D", "GREENWICH", "C", False), ("AP", "3D", "PARIS", "A", False),
              ("K", "4D", "GREENWICH", "K", True), ("E", "4D", "GREENWICH", "E", False)]
    for fid, dim, meridian, transformation_frame, key in frames:
        w(f'<orvex:geodeticReferenceSystem gml:id="{fid}"><gml:name>System {fid}</gml:name>'
          f'<orvex:dimension>{dim}</orvex:dimension>{domain(-20, 20, 30, 60)}'
          f'<gml:usesPrimeMeridian xlink:href="#{meridian}"/>'
          f'<gml:usesEllipsoid xlink:href="#GRS80"/>'
          f'<orvex:usesForTransformation xlink:href="#{transformation_frame}"/>'
          '</orvex:geodeticReferenceSystem>')
        key_item = '<orvex:isKeyGeodeticFrame>1</orvex:isKeyGeodeticFrame>' if key else ''
        w(f'<orvex:geodeticReferenceFrame gml:id="{fid}"><gml:name>Frame {fid}</gml:name>'
          f'<gml:usesReferenceSystem xlink:href="#{fid}"/>{key_item}'
          '</orvex:geodeticReferenceFrame>')
    for v in ["V1", "V2", "V3"]:
        w(f'<orvex:verticalReferenceSystem gml:id="{v}"><gml:name>Vertical system {v}</gml:name>'
          f'{domain(-20, 20, 30, 60)}</orvex:verticalReferenceSystem>')
        w(f'<orvex:verticalReferenceFrame gml:id="{v}"><gml:name>Vertical frame {v}</gml:name>'
          f'<gml:usesVerticalSystem xlink:href="#{v}"/></orvex:verticalReferenceFrame>')
        w(f'<gml:VerticalCRS gml:id="{v}H"><gml:name>Heights {v}</gml:name>'
          f'<orvex:usesReferenceFrame xlink:href="#{v}"/></gml:VerticalCRS>')
    crss = [("AGEO", "GeocentricCRS", "A"), ("AG", "GeographicCRS", "A"),
            ("APG", "GeographicCRS", "AP"), ("BG", "GeographicCRS", "B"),
            ("CG", "GeographicCRS", "C"), ("KG", "GeographicCRS", "K"),
            ("KGEO", "GeocentricCRS", "K"), ("EG", "GeographicCRS", "E"),
            ("NOFRAMEG", "GeographicCRS", "NOSUCHFRAME")]
    for cid, kind, frame in crss:
        w(f'<gml:{kind} gml:id="{cid}"><gml:name>CRS {cid}</gml:name>'
          f'<orvex:usesReferenceFrame xlink:href="#{frame}"/></gml:{kind}>')
    w('<gml:Conversion gml:id="ALAMBERT"><gml:name>Lambert on A</gml:name>'
      '<gml:usesMethod xlink:href="#PRCM013from2Dto2D"/>')
    for name, unit, value in [("LAMBDA0", "deg", "3"), ("PHI0", "deg", "46.5"),
                              ("PHI1", "deg", "49"), ("PHI2", "deg", "44"),
                              ("X0", "m", "700000"), ("Y0", "m", "6600000")]:
        w(f'<gml:ParameterValue gml:name="{name}" uom="{unit}">{value}</gml:ParameterValue>')
    w('<gml:usesPrimeMeridian xlink:href="#GREENWICH"/>')
    w('</gml:Conversion>')
    w(f'<gml:ProjectedCRS gml:id="ALCC"><gml:name>A / Lambert</gml:name>{domain(-10, 10, 40, 52)}'
      '<gml:definedByConversion xlink:href="#ALAMBERT"/>'
      '<gml:baseGeographicCRS xlink:href="#AG"/></gml:ProjectedCRS>')

    def transformation(tid, source, target, desc="frame transformation", status="AUTHORITATIVE",
                       reversibility="REVERSE_SAME_PARAMETERS", count=7, values=None,
                       unit="SECONDS", crs_type="GEOCENTRIC", box=(-20, 20, 30, 60), extra=""):
        if values is None:
            values = ",".join(["1"] * count)
        constants = ''
        if count:
            constants = ('<orvex:layout>CONSTANT</orvex:layout>'
                         '<orvex:precision_code_init>5</orvex:precision_code_init>'
                         f'<orvex:values_number>{count}</orvex:values_number>'
                         f'<orvex:values_unit>{unit}</orvex:values_unit>'
                         f'<orvex:init_values>{values}</orvex:init_values>')
        w(f'<orvex:frameTransformation gml:id="{tid}"><gml:name>{tid}</gml:name>{domain(*box)}'
          f'<orvex:description>{desc}</orvex:description><orvex:status>{status}</orvex:status>'
          f'<orvex:reversibility>{reversibility}</orvex:reversibility>'
          f'<orvex:source_frame>{source}</orvex:source_frame>'
          f'<orvex:target_frame>{target}</orvex:target_frame>{extra}{constants}'
          f'<orvex:crs_type>{crs_type}</orvex:crs_type></orvex:frameTransformation>')

    transformation("A_B", "A", "B")
    transformation("A_B_SMALL", "A", "B", box=(0, 2, 44, 46))
    transformation("A_C_ROUGH", "A", "C", status="ROUGH")
    transformation("B_C", "B", "C", reversibility="DIRECT")
    transformation("K_E", "K", "E", count=14,
                   values="0.01,0.02,0.03,0.001,0.0001,0.0002,0.0003,"
                          "0.001,0.002,0.003,0.0001,0.00001,0.00002,0.00003",
                   extra="<orvex:epoch>2010</orvex:epoch>")
    transformation("K_A", "K", "A", extra="<orvex:source_epoch>2015</orvex:source_epoch>")
    transformation("GMM_K", "K", "K", desc="grid motion model", count=3, values="0.01,0.02,0.03")
    transformation("PMMEU", "K", "K", desc="plate motion model", count=14,
                   values="0,0,0,0,0,0,0,0,0,0,0,0.00008,0.00009,0.0001")
    transformation("PMMNA", "K", "K", desc="plate motion model", count=14,
                   values="0,0,0,0,0,0,0,0,0,0,0,0.00001,-0.0002,0.00003")
    transformation("GMM_K_LATE", "K", "K", desc="grid motion model", count=3,
                   values="0.01,0.02,0.03")
    vertical = dict(unit="METERS", crs_type="VERTICAL")
    transformation("V1_V2", "V1", "V2", desc="vertical offset", count=1, values="0.5", **vertical)
    transformation("V1_V3_A", "V1", "V3", desc="vertical offset", count=1, values="0.25",
                   extra="<orvex:node_frame_info>OTHER</orvex:node_frame_info>"
                         "<orvex:node_frame>A</orvex:node_frame>", **vertical)
    transformation("V2_V3_X", "V2", "V3", desc="vertical offset", count=1, values="0.75",
                   extra="<orvex:node_frame_info>OTHER</orvex:node_frame_info>"
                         "<orvex:node_frame>X</orvex:node_frame>", **vertical)
    transformation("GEOID_A_V1", "V1", "A", desc="geoid grid", count=0, crs_type="VERTICAL",
                   extra="<orvex:data_file_name>geoid_a.tac</orvex:data_file_name>"
                         "<orvex:file_type>Orvex ascii</orvex:file_type>"
                         "<orvex:node_frame_info>TARGET</orvex:node_frame_info>"
                         "<orvex:values_number>1</orvex:values_number>"
                         "<orvex:values_unit>METERS</orvex:values_unit>")
    transformation("GEOID_B_V1", "V1", "B", desc="geoid constant", count=1, values="42",
                   **vertical)
    transformation("GEOID_A_V2_ROUGH", "V2", "A", desc="geoid constant", status="ROUGH",
                   count=1, values="41", **vertical)
    w('</CT_CrsCatalogue>')
    w('</ORVEX>')
    return "\n".join(out) + "\n"


def grid():
    # 4 x 4 nodes 1 degree apart over 0..3 E, 43..46 N, rows from the north (layout NW2E2S).
    lines = ["0 3 43 46 1 1 2 0 1 0 0 fixture height grid of the operation set-up tests"]
    for row in range(4):
        lines.append(" ".join(f"{40 + row + 0.1 * column:.2f}" for column in range(4)))
    return "\n".join(lines) + "\n"


def block(label, ring):
    lines = [label + " plate"]
    lines += [" %12.6f %12.6f" % vertex for vertex in ring]
    lines.append("***")
    return lines


EUROPE = [(-10, 35), (30, 35), (30, 70), (-10, 70), (-10, 35)]
AMERICA = [(-130, 20), (-60, 20), (-60, 70), (-130, 70), (-130, 20)]

FILES = {
    "selection.xml": catalogue(),
    "geoid_a.tac": grid(),
    "plates.txt": "\n".join(block("EU", EUROPE) + block("NA", AMERICA)) + "\n",
    "plates_eu_only.txt": "\n".join(block("EU", EUROPE)) + "\n",
}

for name, text in FILES.items():
    with open(os.path.join(HERE, name), "w", encoding="ascii") as out:
        out.write(text)
