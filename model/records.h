// Records of a run: the options of one run (`OptionsRecord`) with its two sides
// (`EndpointOptions`), one point with its results (`PointRecord`), the lists a user interface
// offers (`EndpointLists`, `GeodeticSubsetLists`), and the small operations on them: reset,
// copies, swap, and the tests on format letters and separators.
//
// The records are plain value types that own all their members. Every scalar member is
// value-initialised (0, 0.0 or false) by the constructors; the run defaults are set by
// `ResetOptions` and `ResetPoint`. Enumerated members hold indices of the tables of
// model/names.h. Angles of a point are in the unit of its side, lengths in metres.
#ifndef ORVEX_MODEL_RECORDS_H
#define ORVEX_MODEL_RECORDS_H

#include <iosfwd>
#include <string>
#include <vector>

// One side (source or target) of a run.
struct EndpointOptions {
    std::string geodeticFrameId;  // id of the geodetic reference frame
    std::string geodeticCRSid;    // id of the geodetic CRS
    std::string verticalFrameId;  // id of the vertical reference frame
    std::string verticalCRSid;    // id of the vertical CRS
    // Frame through which this side's geodetic transformations are looked up (from the
    // catalogue).
    std::string transformationFrameId;
    // Coordinate format code (letters of `CoordinateFormat`, possibly with the output suffixes
    // "CS" and "D") or a point-file kind name (GDAL_OGR, KML, GPX, NMEA).
    std::string formatId;
    std::string linearUnit;   // `MeasureUnit` name of lengths (METERS)
    std::string angularUnit;  // `MeasureUnit` name of angles; empty after the reset
    std::string pathname;     // path of this side's data file; empty for a single point
    double epoch = 0.0;       // epoch in decimal years; 0 when not given
    int dataFileKind = 0;     // `DataFileKind` index
    bool useGeodeticCRS = false;
    bool useVerticalCRS = false;
    bool verticalFrameAuthoritative = false;
    int geodeticCRStype = 0;  // `CRStype` index
};

// How the numbers of one point are written.
struct PointDisplaySpec {
    int linearDigits = 0;     // decimals of lengths
    int angularDigits = 0;    // decimals of angles in `angularUnit`
    std::string angularUnit;  // angular unit of the output; DMS and DM select sexagesimal writing
    bool plainDMS = false;    // sexagesimal angles are written plain
};

// Which coordinates a point carries (`PointRecord::coordinateKind`).
enum PointCoordinateKind : int {
    POINT_KIND_NONE = 0,
    POINT_KIND_XYZ = 1,  // X Y Z
    POINT_KIND_LPH = 2,  // L P, with H
    POINT_KIND_ENH = 3   // E N, with H
};

// One point, from input to output, with its results.
struct PointRecord {
    std::string id;  // point identifier (format letter I)
    double X = 0.0;  // geocentric coordinates, metres
    double Y = 0.0;
    double Z = 0.0;
    double L = 0.0;  // longitude, in the unit of the side
    double P = 0.0;  // latitude, in the unit of the side
    // Height: ellipsoidal height, or the third coordinate of an L P H or E N H point, metres.
    double H = 0.0;
    double E = 0.0;              // easting, metres
    double N = 0.0;              // northing, metres
    double V = 0.0;              // vertical (orthometric) height, metres
    double C = 0.0;              // meridian convergence, in the angular unit of the output
    double S = 0.0;              // scale error, ppm
    double deflectionXi = 0.0;   // xi component of the deflection of the vertical, arc seconds
    double deflectionEta = 0.0;  // eta component of the deflection of the vertical, arc seconds
    int coordinateKind = POINT_KIND_NONE;
    int geodeticPrecisionCode = 0;  // precision code of the horizontal result
    int verticalPrecisionCode = 0;  // precision code of the vertical result
    PointDisplaySpec display;
    std::string verticalInfo;  // description of the vertical transformation applied
    std::string gridInfo;      // description of the transformations and grids applied
    // Flags word of the operation that produced the point: value 1, a geodetic transformation
    // was applied and `geodeticPrecisionCode` holds its precision; value 2, the vertical steps
    // ran and `verticalPrecisionCode` and the deflection hold their results.
    int operationFlags = 0;
    // The point was read without a height (a KML Point of two numbers, a GPX waypoint without
    // "ele", a text format with neither H, X nor V): its heights are not the source's, and a KML
    // or GPX target writes it without one. Text targets follow their format's letters.
    bool withoutHeight = false;
};

// An ordered sequence of points, owned by value.
using PointVector = std::vector<PointRecord>;

// Every setting of one run.
struct OptionsRecord {
    // Texts of the graphical program, from its options file.
    std::string appTitle;
    std::string appCopyright;
    std::string appVersion;
    std::string appDescription;
    std::string appHelp;
    std::string appStyle;
    std::string appUserManual;
    EndpointOptions source;
    EndpointOptions target;
    std::string geodeticTransfoId;  // id of the required geodetic transformation
    std::string verticalTransfoId;  // id of the required vertical transformation
    int dataMode = 0;               // `DataMode` index of the graphical program
    std::string metadataFile;       // path of the catalogue file (.xml or .txt)
    std::string gridLoading;        // `LoadingType` name; UNDEFINED for the default
    std::string logPathname;        // path of the run's log; empty: no log
    std::string optionsFilename;    // options file that filled the record (graphical program)
    std::string imageFilename;
    std::string logoFilename;
    std::string iconFilename;
    std::string boundaryFile;  // name of the boundary file, without path
    // Flags, 0 or 1.
    int displayHelp = 0;
    int runTest = 0;
    int multipleCRS = 0;
    int quiet = 0;
    int verbose = 0;
    int printCSflag = 0;  // compute meridian convergence and scale error
    int processAsVector = 0;
    int loadAsVector = 0;
    int getCRSlist = 0;
    int getValidityArea = 0;
    int getAuthority = 0;
    int followUpTransfos = 0;
    int getSourceGeodeticFrame = 0;
    int getSourceGeodeticCRS = 0;
    int getSourceVerticalCRS = 0;
    int getTargetGeodeticFrame = 0;
    int getTargetGeodeticCRS = 0;
    int getTargetVerticalCRS = 0;
    int getDataFileFormat = 0;
    int getDataPointFormat = 0;
    int getUom = 0;
    int getGeodeticTransfo = 0;
    int getVerticalTransfo = 0;
    int getAllGeodeticSubsetLists = 0;
    int getZoneList = 0;
    PointRecord point;     // the point given on the command line, and its display settings
    bool printCS = false;  // graphical program: show convergence and scale
    bool displayBoundingBox = false;  // graphical program: show the validity box
    bool noPrintSppm = false;         // write the scale error as a factor, not in ppm
    bool noUseVerticalFrameAuthoritative = false;
    bool scrollArea = false;        // graphical program: scrollable window
    bool plainDMS = false;          // write sexagesimal angles plain
    double displayPrecision = 0.0;  // display precision of coordinates, metres
    std::string separator;          // field separator, as a name or a character
    std::string outputFormat;       // "JSON" for JSON output, anything else for text
    // Name of the operation of the run: the query option given, displayHelp, "conversion" or
    // "transformation".
    std::string operation;
    std::string menuTitle_zone;
    std::string menuTitle_display;
    std::string menuTitle_tool;
    std::string menuTitle_help;
    // The console program's own runs: with no message bearer, the grid loading notices and the
    // progress texts and counts go to standard error, one line each (not for quiet or JSON
    // runs). Other callers (the exported entry, the desktop program, tests) leave it false and
    // get no such texts on the console.
    bool progressOnStandardError = false;
};

// One side of the user-interface lists. In every pair the ids and the texts have the same
// length and order.
struct EndpointLists {
    std::vector<std::string> geodeticFrameIds;
    std::vector<std::string> geodeticFrameTexts;
    std::vector<std::string> geodeticCRSIds;
    std::vector<std::string> geodeticCRSTexts;
    std::vector<std::string> verticalFrameIds;  // vertical frames offered as vertical CRSs
    std::vector<std::string> verticalFrameTexts;
    std::vector<std::string> dataFileFormatIds;
    std::vector<std::string> dataFileFormatTexts;
    std::vector<std::string> pointFormatIds;
    std::vector<std::string> pointFormatTexts;
    std::vector<std::string> unitIds;
    std::vector<std::string> unitTexts;
    int geodeticFrameIndex = 0;   // index of the current geodetic frame in its list
    int geodeticCRSIndex = 0;     // index of the current geodetic CRS
    int verticalFrameIndex = 0;   // index of the current vertical frame
    int dataFileFormatIndex = 0;  // index of the selected data-file format
    int pointFormatIndex = 0;     // index of the selected point format
    int unitIndex = 0;            // index of the current unit
    int dimension = 0;            // dimension of the current geodetic frame (4: epochs apply)
};

// The consistent lists of frames, CRSs, formats, units and transformations that the catalogue
// offers for the current choices.
struct GeodeticSubsetLists {
    EndpointLists source;
    EndpointLists target;
    std::vector<std::string> geodeticTransfoIds;
    std::vector<std::string> verticalTransfoIds;
    std::vector<std::string> geodeticTransfoTexts;
    std::vector<std::string> verticalTransfoTexts;
    int geodeticTransfoIndex = 0;  // index of the current geodetic transformation
    int verticalTransfoIndex = 0;  // index of the current vertical transformation
};

// Two streams of a data-file run; neither is owned, either may be null.
struct StreamPair {
    std::ifstream* in = nullptr;
    std::ofstream* out = nullptr;
};

// Sets the run defaults: empty texts; gridLoading "UNDEFINED", separator "_", displayPrecision
// 0.001, dataMode 0, every flag 0 and every bool false; on both sides empty ids, format, angular
// unit and path, linearUnit "METERS", epoch 0, dataFileKind BASIC, the geodetic CRS used, the
// vertical CRS not, geodeticCRStype 0; the point by `ResetPoint`. `logPathname` keeps its value.
void ResetOptions(OptionsRecord* record);

// Sets the point defaults: coordinates and results 0, empty id and information texts, kind,
// precision codes and flags 0, withoutHeight false, display digits for a precision of 0 (3 linear,
// 0 angular). The display unit and plainDMS keep their values.
void ResetPoint(PointRecord* point);

// Copies every member of `source` into `destination`; the two sides go through
// `CopyEndpointOptions` (their format ids lose the output suffixes) and the embedded point
// through `CopyPointValues` (the destination keeps its display unit).
void CopyOptions(OptionsRecord* destination, const OptionsRecord* source);

// Copies every member of `source` into `destination` (source first), `formatId` as
// `StripFormatSuffixes` of the source's.
void CopyEndpointOptions(const EndpointOptions* source, EndpointOptions* destination);

// Exchanges two sides through `CopyEndpointOptions`, so both format ids lose their suffixes.
void SwapEndpointOptions(EndpointOptions* a, EndpointOptions* b);

// Copies id, the thirteen doubles, coordinateKind, both precision codes, the display digits,
// display plainDMS, verticalInfo, gridInfo, operationFlags and withoutHeight; not the display
// angularUnit.
void CopyPointValues(PointRecord* destination, const PointRecord* source);

// Copies the vertical results of a leg: V, the deflection, verticalPrecisionCode, verticalInfo
// and gridInfo.
void CopyPointResults(PointRecord* destination, const PointRecord* source);

// Clears id, the information texts and the coordinates X Y Z L P H E N V, then sets, by
// `coordinateKind`, X Y Z (1), L P H (2) or E N H (3) from a, b, c (no others for another kind);
// then V from v; the convergence, scale error and deflection become 0.
void SetPointCoordinates(PointRecord* point, double a, double b, double c, double v);

// A format code without its output suffixes: a final "D" is removed, then a final "CS".
// ENHCSD gives ENH, ENHDCS gives ENHD.
std::string StripFormatSuffixes(const std::string& format);

// Tests for one upper-case letter anywhere in a format code.
bool FormatHasConvergence(const std::string& format);  // 'C'
bool FormatHasHeight(const std::string& format);       // 'H' or 'X'
bool FormatHasId(const std::string& format);           // 'I'
bool FormatHasVertical(const std::string& format);     // 'V'
// Whether a point read in the format has a height of its own: 'H', 'X' or 'V'.
bool FormatCarriesHeight(const std::string& format);

// True when the run is one of the list queries for a user interface (getUom, getDataFileFormat,
// getDataPointFormat, the frame, CRS and vertical CRS lists of both sides, getGeodeticTransfo,
// getVerticalTransfo).
bool IsListQuery(const OptionsRecord& options);

// True when a run without a message bearer shows its notices and progress on standard error:
// a console run (`progressOnStandardError`) that is neither quiet nor JSON.
bool WantsConsoleProgress(const OptionsRecord& options);

// The separator character of a separator option value: a `FieldSeparator` name gives its
// `SeparatorText`; then "", " " and "_" give a blank, the two characters backslash and 't' a TAB,
// and any other text its first character.
char SeparatorChar(const std::string& separator);

#endif  // ORVEX_MODEL_RECORDS_H
