#!/usr/bin/env python3
"""Writes the options files of the desktop window's restart tests into this directory: each is
the shipped zone data/zones/lambert93/orvex_options.xml (RGF93 v1 geographic to Lambert-93,
point PARIS 2.35 E 48.85 N 100 m) with one stored value the window cannot show or the catalogue
does not have. The tests name the sample catalogue by an absolute path in place of the
metadataFile written here. Run it from anywhere; it writes beside itself."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ZONE = os.path.join(HERE, "..", "..", "..", "data", "zones", "lambert93", "orvex_options.xml")

# file name: (what it holds, {key: value})
FIXTURES = {
    "bad_latitude_dms.xml": (
        "a latitude typed as 12345 while the unit was DMS (no packed DMS number of 10000 or more)",
        {"sourceDataUnit": "DMS", "L": "2.21", "P": "12345."}),
    "bad_longitude_dms.xml": (
        "a longitude of 652301.565 degrees kept while the unit became DMS",
        {"sourceDataUnit": "DMS", "L": "652301.565", "P": "48.51"}),
    "longitude_beyond.xml": (
        "a longitude of 400 degrees",
        {"L": "400."}),
    "latitude_beyond_gons.xml": (
        "a latitude of 101 gons (90.9 degrees)",
        {"sourceDataUnit": "GONS", "L": "2.6111111111", "P": "101."}),
    "unknown_source_frame.xml": (
        "a source frame the catalogue does not have",
        {"sourceGeodeticFrameId": "ZZZ"}),
    "unknown_source_crs.xml": (
        "a source CRS the catalogue does not have",
        {"sourceGeodeticCRSid": "XXX"}),
    "unknown_target_frame.xml": (
        "a target frame the catalogue does not have",
        {"targetGeodeticFrameId": "ZZZ"}),
    "unknown_target_crs.xml": (
        "a target CRS the catalogue does not have",
        {"targetGeodeticCRSid": "XXX"}),
    "unknown_source_format.xml": (
        "a source format the lists do not offer",
        {"sourceDataFormat": "QQQ"}),
    "unknown_target_format.xml": (
        "a target format the lists do not offer",
        {"targetDataFormat": "QQQ"}),
    "unknown_vertical_frame.xml": (
        "a target vertical frame the catalogue does not have, with a target format with V",
        {"targetDataFormat": "IENV", "useTargetVerticalCRS": "1",
         "targetVerticalFrameId": "ZZZ"}),
    "unknown_vertical_crs.xml": (
        "a target vertical CRS the catalogue does not have, with a target format with V",
        {"targetDataFormat": "IENV", "useTargetVerticalCRS": "1",
         "targetVerticalCRSid": "ZZZ"}),
    "unknown_source_vertical_frame.xml": (
        "a source vertical frame the catalogue does not have, with a source format with V",
        {"sourceDataFormat": "ILPV", "useSourceVerticalCRS": "1",
         "sourceVerticalFrameId": "ZZZ"}),
    "unknown_source_vertical_crs.xml": (
        "a source vertical CRS the catalogue does not have, with a source format with V",
        {"sourceDataFormat": "ILPV", "useSourceVerticalCRS": "1",
         "sourceVerticalCRSid": "ZZZ"}),
    "unknown_source_unit.xml": (
        "a source unit that is no angular unit",
        {"sourceDataUnit": "FURLONGS"}),
    "unknown_target_unit.xml": (
        "a target unit that is no angular unit",
        {"targetDataUnit": "FURLONGS"}),
    "unknown_geodetic_transfo.xml": (
        "a geodetic transformation the catalogue does not have",
        {"geodeticTransfoId": "TTT"}),
    "unknown_vertical_transfo.xml": (
        "a vertical transformation the catalogue does not have",
        {"verticalTransfoId": "TTT"}),
}


def main():
    with open(ZONE, encoding="utf-8") as f:
        zone = f.read()
    for name, (what, values) in FIXTURES.items():
        text = zone
        for key, value in values.items():
            text, count = re.subn(f"<{key}>[^<]*</{key}>", f"<{key}>{value}</{key}>", text)
            assert count == 1, (name, key)
        text = text.replace("<ORVEX_OPTIONS>",
                            f"<!-- Written by make_bad_options.py: {what}. -->\n<ORVEX_OPTIONS>", 1)
        with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
