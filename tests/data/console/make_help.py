#!/usr/bin/env python3
"""Writes help.txt, the expected help text of orvexCmd (no line end after its last line).

Option lines: "-" and the short letter left-justified in 10 characters, "--" and the long name
left-justified in 23, "ok    " for an option with a value or six blanks, the help line. Groups
in order 0 to 5, table order inside a group; the usage option has no short letter and no line.
"""
import pathlib

# (long name, short letter, takes a value, group, help line), in table order.
OPTIONS = [
    ("usage", None, False, 1, "Give a short usage message"),
    ("getValidityArea", "a", False, 5,
     "Get the definition domain of a CRS in a specified uom (default: degrees)"),
    ("boundaryFile", "b", True, 2, "Argument: Boundary file name without path"),
    ("processAsVector", "c", False, 2, "process as vector (for test purpose)"),
    ("loadAsVector", "C", False, 2, "load as vector"),
    ("plainDMS", "d", False, 2, "Print plain DMS, not in decimal form"),
    ("noPrintSppm", "D", False, 2, "Don't print scale factor in PPM"),
    ("sourceEpoch", "e", True, 2, "Argument: Source epoch in decimal years"),
    ("targetEpoch", "E", True, 2, "Argument: Target epoch in decimal years"),
    ("sourceFormat", "f", True, 2,
     "Argument: Source format and units in format FormatId.LinearUnit.AngularUnit"),
    ("targetFormat", "F", True, 2,
     "Argument: Target format and units in format FormatId.LinearUnit.AngularUnit"),
    ("gridLoading", "g", True, 4, "Argument: gridLoading code"),
    ("help", "h", False, 0, "Displays this help"),
    ("sourceFrame", "i", True, 2,
     "Argument: Source frame ids in format GeodeticFrameid.VerticalFrameid"),
    ("targetFrame", "I", True, 2,
     "Argument: Target frame ids in format GeodeticFrameid.VerticalFrameid"),
    ("getCRSlist", "l", False, 5, "Get the CRS list"),
    ("getZoneList", "L", False, 5, "Get the zone list"),
    ("metadataFile", "m", True, 2, "Argument: Metadata file pathname"),
    ("displayPrecision", "n", True, 2, "Argument: Display precision of coordinates in meters"),
    ("separator", "N", True, 4, "Field separator"),
    ("logPathname", "o", True, 2, "Argument: Log file pathname"),
    ("outputFormat", "O", True, 2, "Argument: Output format (default or JSON)"),
    ("sourcePathname", "p", True, 2, "Argument: Source data file pathname"),
    ("targetPathname", "P", True, 2, "Argument: Target data file pathname"),
    ("quiet", "q", False, 1, "Silent"),
    ("verbose", "Q", False, 1, "Verbose"),
    ("transfoRequired", "r", True, 2,
     "Argument: Required transfo ids in format idGeodeticTransfo.idVerticalTransfo"),
    ("followUpTransfos", "R", False, 2, "Follow up transformation values"),
    ("sourceCRS", "s", True, 2, "Argument: Source CRS ids in format GeodeticCRSid.VerticalCRSid"),
    ("targetCRS", "S", True, 2, "Argument: Target CRS ids in format GeodeticCRSid.VerticalCRSid"),
    ("runTest", "t", False, 3, "Process the tests"),
    ("multipleCRS", "T", False, 3, "Process multiple CRS"),
    ("getAuthority", "u", False, 5, "Get the authority of a CRS"),
    ("getUom", "U", False, 5, "Get a consistent list of UOMs in format id:text,id:text,"),
    ("getDataFileFormat", "v", False, 5,
     "Get a consistent list of data file formats in format id:text,id:text,"),
    ("getDataPointFormat", "V", False, 5,
     "Get a consistent list of point file formats in format id:text,id:text,"),
    ("getGeodeticTransfo", "w", False, 5,
     "Get a consistent list of geodetic transformations in format id:text,id:text,"),
    ("getVerticalTransfo", "W", False, 5,
     "Get a consistent list of vertical transformations in format id:text,id:text,"),
    ("getSourceGeodeticFrame", "x", False, 5,
     "Get a consistent list of source geodetic frames in format id:text,id:text,"),
    ("getTargetGeodeticFrame", "X", False, 5,
     "Get a consistent list of target geodetic frames in format id:text,id:text,"),
    ("getSourceGeodeticCRS", "y", False, 5,
     "Get a consistent list of source geodetic CRS in format id:text,id:text,"),
    ("getTargetGeodeticCRS", "Y", False, 5,
     "Get a consistent list of target geodetic CRS in format id:text,id:text,"),
    ("getSourceVerticalCRS", "z", False, 5,
     "Get a consistent list of source vertical CRS in format id:text,id:text,"),
    ("getTargetVerticalCRS", "Z", False, 5,
     "Get a consistent list of target vertical CRS in format id:text,id:text,"),
]

HEADER = [
    "Orvex Options",
    "*************",
    "",
    "A Orvex command line is composed of one or more options.",
    "An option may be input by:",
    "\t- a long option name;",
    "\t- a long option name with an argument separated by a '=' without spaces;",
    "\t- a short option name;",
    "\t- a short option name with an argument with or without a separating space.",
    "RECOMMENDATION: Use long option names for long-term stability of your command line.",
    "",
    "short name long name          arg?  description",
    "---------- ---------          ----  -----------",
]

SYNTAX = [
    "Syntax", "------", "Display help", "orvex --help", "",
    "Get the CRS list", "orvex --metadataFile=metadataFilePathName --getCRSlist", "",
    "Get the definition domain of a CRS",
    "orvex --metadataFile=metadataFilePathName --getValidityArea"
    " --sourceCRS=SourceGeodeticCRSid.SourceVerticalCRSid", "",
    "Run test", "orvex --runTest --sourcePathname=testFilePathName", "",
    "Operate a point",
    "orvex --metadataFile=metadataFilePathName"
    " --sourceCRS=SourceGeodeticCRSid.SourceVerticalCRSid"
    " --sourceFormat=sourceFormatId.sourceLinearUnit.sourceAngularUnit"
    " --targetCRS=TargetGeodeticCRSid.TargetVerticalCRSid"
    " --targetFormat=targetFormatId.targetLinearUnit.targetAngularUnit coord1 coord2 [coord3]", "",
    "Example", "-------",
    "The source file datafile.txt contains points expressed in the projected CRS whose code is"
    " NTFLAMB3 (NTF Lambert 3). Their format is IEN (id easting northing). They will be transform"
    " in the geographic CRS whose code is WGS84G in the format ILP (id longitude latitude) and"
    " written in the file outfile.txt. The codes and other metadata are defined in the file"
    " ZAVF.xml. The command line is:",
    "orvex --sourceCRS=NTFLAMB3. --sourceFormat=IEN.METERS. --targetCRS=WGS84G."
    " --targetFormat=ILP.METERS.DEGREES --metadataFile=data/ZAVF.xml"
    " --sourcePathname=./datafile.txt --targetPathname=./outfile.txt",
]

lines = []
for group in range(6):
    for name, letter, value, g, text in OPTIONS:
        if g == group and letter:
            lines.append(("-" + letter).ljust(11) + ("--" + name).ljust(25)
                         + ("ok    " if value else "      ") + text)
assert len(lines) == 43

help_text = ("orvexlib version 1.3.0\n\n" + "\n".join(HEADER) + "\n"
             + "".join(line + "\n" for line in lines) + "\n" + "\n".join(SYNTAX))
pathlib.Path(__file__).with_name("help.txt").write_bytes(help_text.encode("utf-8"))
