// Vocabulary of the system: every enumeration's name table, the display texts aligned with some
// of them, the message texts, the help lines of the command-line options and the labels of the
// graphical program, with the look-up that turns a name into its index.
//
// An enumeration is an `int` equal to the index of its name in its table. Files, the command
// line, the options file and messages carry the name; objects store the index. Names compare
// byte for byte: case-sensitive, no trimming, no locale.
//
// Every table is an array of texts defined here as an inline constant, so that it is built before
// any other program-wide object that uses it. Each table `T` has its entry count `TCount`; an
// aligned table (display names, extensions, descriptions) has the count of the table it follows.
// The tables are constants: a caller never writes them and never reads past their count.
//
// Named constants. Each table has an unscoped enumeration `TValue` whose enumerators are the
// table's indices, so that code reads `crsType == GEOGRAPHIC` or `ErrorCode[ERR_BAD_DMS_VALUE]`.
// The scheme:
//   - `CRStype` and `MeasureUnit`, which the whole system speaks of, use the entry names as they
//     are (GEOCENTRIC, GEOGRAPHIC, PROJECTED, VERTICAL; RADIANS, SECONDS, DEGREES, DMS, DM, GONS,
//     METERS, INCHES, PPM, DEGPERMY, MASPERY); their entry 0 is CRS_UNDEFINED and UNIT_UNDEFINED.
//   - Every other table prefixes its entry names (upper case, other characters as '_'):
//     DIM_ Dimension, ENC_ Encoding, LOAD_ LoadingType, GRID_ GridType, LAYOUT_ Layout,
//     INTERP_ InterpolationType, VALUE_ ValueType, LOCATION_ ValuesLocation,
//     NODEFRAME_ NodeFrameInfo, YESNO_ YesNo, KIND_ DataFileKind, REV_ Reversibility,
//     STATUS_ OperationStatus, DATAMODE_ DataMode, SEP_ FieldSeparator, FMT_ CoordinateFormat
//     (the empty group separators have no constant).
//   - Message tables name each code by its meaning: ERR_ ErrorCode, OP_ OperateResult, READ_
//     PointReadStatus, FRAG_ MessageFragment, DESC_ DescriptionKey, HELP_ OptionHelp, LABEL_
//     GuiLabel.
// Adding an entry to a table means adding its enumerator at the same place; a static assertion
// checks that each enumeration and its table have the same size.
#ifndef ORVEX_MODEL_NAMES_H
#define ORVEX_MODEL_NAMES_H

#include <ctime>
#include <iterator>
#include <string>

// ---------------------------------------------------------------------------------------------
// Look-up rules
// ---------------------------------------------------------------------------------------------

// The index of the first of the first `count` entries of `table` that equals `name`; 0 when none
// does, or when `count` is 0 or less. Tables are always searched with their full count.
int NameToIndex(const std::string& name, const std::string* table, int count);

template <std::size_t N>
int NameToIndex(const std::string& name, const std::string (&table)[N]) {
    return NameToIndex(name, table, static_cast<int>(N));
}

// Set-when-found look-up: stores the index of the first of the first `count` entries of `table`
// that equals `name` into `member` and returns true; when no entry equals `name`, leaves `member`
// as it was and returns false.
bool SetIndexWhenFound(const std::string& name, const std::string* table, int count, int& member);

template <std::size_t N>
bool SetIndexWhenFound(const std::string& name, const std::string (&table)[N], int& member) {
    return SetIndexWhenFound(name, table, static_cast<int>(N), member);
}

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

enum CRStypeValue : int { CRS_UNDEFINED, GEOCENTRIC, GEOGRAPHIC, PROJECTED, VERTICAL };
inline const std::string CRStype[] = {"UNDEFINED", "GEOCENTRIC", "GEOGRAPHIC", "PROJECTED",
                                      "VERTICAL"};
// Display names of the CRS types.
inline const std::string CRStypeText[] = {"", "geocentric", "geographic", "projected", "vertical"};
constexpr int CRStypeCount = static_cast<int>(std::size(CRStype));
static_assert(CRStypeCount == VERTICAL + 1, "CRStype and CRStypeValue differ");
static_assert(std::size(CRStypeText) == std::size(CRStype), "CRStypeText is not aligned");

enum MeasureUnitValue : int {
    UNIT_UNDEFINED,
    RADIANS,
    SECONDS,
    DEGREES,
    DMS,
    DM,
    GONS,
    METERS,
    INCHES,
    PPM,
    DEGPERMY,
    MASPERY
};
inline const std::string MeasureUnit[] = {"UNDEFINED", "RADIANS", "SECONDS",  "DEGREES",
                                          "DMS",       "DM",      "GONS",     "METERS",
                                          "INCHES",    "PPM",     "DEGPERMY", "MASPERY"};
// Display names of the units; "°/My" is the UTF-8 degree sign (0xC2 0xB0) followed by "/My".
inline const std::string MeasureUnitText[] = {"",       "radians", "seconds",     "decimal degrees",
                                              "DMS",    "DM",      "gons",        "meters",
                                              "inches", "ppm",     "\xC2\xB0/My", "mas/y"};
constexpr int MeasureUnitCount = static_cast<int>(std::size(MeasureUnit));
static_assert(MeasureUnitCount == MASPERY + 1, "MeasureUnit and MeasureUnitValue differ");
static_assert(std::size(MeasureUnitText) == std::size(MeasureUnit),
              "MeasureUnitText is not aligned");

enum DimensionValue : int { DIM_UNDEFINED, DIM_1D, DIM_2D, DIM_3D, DIM_4D };
inline const std::string Dimension[] = {"UNDEFINED", "1D", "2D", "3D", "4D"};
constexpr int DimensionCount = static_cast<int>(std::size(Dimension));
static_assert(DimensionCount == DIM_4D + 1, "Dimension and DimensionValue differ");

// Byte order of a binary grid file (or ascii text).
enum EncodingValue : int { ENC_UNDEFINED, ENC_ASCII, ENC_LITTLE_ENDIAN, ENC_BIG_ENDIAN };
inline const std::string Encoding[] = {"UNDEFINED", "ASCII", "LITTLE_ENDIAN", "BIG_ENDIAN"};
constexpr int EncodingCount = static_cast<int>(std::size(Encoding));
static_assert(EncodingCount == ENC_BIG_ENDIAN + 1, "Encoding and EncodingValue differ");

// How a transformation holds its grid: values read on demand from a binary file, all values in
// memory, the header only, or the header from the XML sidecar only.
enum LoadingTypeValue : int { LOAD_UNDEFINED, LOAD_BINARY, LOAD_ARRAY, LOAD_HEADER, LOAD_XML };
inline const std::string LoadingType[] = {"UNDEFINED", "BINARY", "ARRAY", "HEADER", "XML"};
constexpr int LoadingTypeCount = static_cast<int>(std::size(LoadingType));
static_assert(LoadingTypeCount == LOAD_XML + 1, "LoadingType and LoadingTypeValue differ");

// The option gridLoading: a run that transforms points takes BINARY, ARRAY or UNDEFINED (the
// default); HEADER and XML load a grid's header only, which transforms no point, and are left to
// the runs that load no grid (help, queries). A text that is no `LoadingType` name is refused
// where the option is read, HEADER and XML where a run sets up its operation, each as
// `GridLoadingRefusal`(text).
inline const std::string GridLoadingOption = "--gridLoading=";
inline const std::string GridLoadingNamesOpen = " (one of: ";
// ErrorCode[ERR_INVALID_OPTION_OR_ARGUMENT] + ": " + GridLoadingOption + the text +
// GridLoadingNamesOpen + "BINARY, ARRAY, UNDEFINED" + ")".
std::string GridLoadingRefusal(const std::string& text);

// Grid file formats, with the file-name extension of each. The extension table is only indexed
// (to name a grid's native binary copy); it is never searched, so its two "gsb" entries are no
// ambiguity.
enum GridTypeValue : int {
    GRID_UNDEFINED,
    GRID_ORVEX_ASCII,
    GRID_ORVEX_BIN,
    GRID_GRAVSOFT_ASCII,
    GRID_SURFER_ASCII,
    GRID_NTV2_BIN_LITTLE_ENDIAN,
    GRID_NTV2_BIN_BIG_ENDIAN,
    GRID_NTV2_ASCII,
    GRID_ESRI,
    GRID_EGM,
    GRID_DIS,
    GRID_GTX_ASCII,
    GRID_GTX_BIN
};
inline const std::string GridType[] = {"UNDEFINED",
                                       "Orvex ascii",
                                       "Orvex bin",
                                       "Gravsoft ascii",
                                       "Surfer ascii",
                                       "NTV2 bin little endian",
                                       "NTV2 bin big endian",
                                       "NTV2 ascii",
                                       "ESRI",
                                       "EGM",
                                       "DIS",
                                       "GTX ascii",
                                       "GTX bin (big endian)"};
inline const std::string GridTypeExtension[] = {"UNDEFINED", "tac", "tbc", "gra", "grd",
                                                "gsb",       "gsb", "gsa", "asc", "egm",
                                                "dis",       "gta", "gtx"};
constexpr int GridTypeCount = static_cast<int>(std::size(GridType));
static_assert(GridTypeCount == GRID_GTX_BIN + 1, "GridType and GridTypeValue differ");
static_assert(std::size(GridTypeExtension) == std::size(GridType),
              "GridTypeExtension is not aligned");

// Order in which grid nodes are stored: the first corner, then the direction of the fastest and
// of the slowest running index (SW2N2E: from the south-west corner northwards, then eastwards);
// CONSTANT is a grid of one value.
enum LayoutValue : int {
    LAYOUT_UNDEFINED,
    LAYOUT_SW2N2E,
    LAYOUT_NW2E2S,
    LAYOUT_NW2S2E,
    LAYOUT_SW2E2N,
    LAYOUT_SE2N2W,
    LAYOUT_NE2W2S,
    LAYOUT_NE2S2W,
    LAYOUT_SE2W2N,
    LAYOUT_CONSTANT
};
inline const std::string Layout[] = {"UNDEFINED", "SW2N2E", "NW2E2S", "NW2S2E", "SW2E2N",
                                     "SE2N2W",    "NE2W2S", "NE2S2W", "SE2W2N", "CONSTANT"};
constexpr int LayoutCount = static_cast<int>(std::size(Layout));
static_assert(LayoutCount == LAYOUT_CONSTANT + 1, "Layout and LayoutValue differ");

enum InterpolationTypeValue : int {
    INTERP_UNDEFINED,
    INTERP_NODE_VALUE,
    INTERP_BILINEAR,
    INTERP_SPLINE
};
inline const std::string InterpolationType[] = {"UNDEFINED", "NODE_VALUE", "BILINEAR", "SPLINE"};
constexpr int InterpolationTypeCount = static_cast<int>(std::size(InterpolationType));
static_assert(InterpolationTypeCount == INTERP_SPLINE + 1,
              "InterpolationType and InterpolationTypeValue differ");

// Storage type of a binary grid value: 2- or 4-byte integer, 4- or 8-byte IEEE real.
enum ValueTypeValue : int {
    VALUE_UNDEFINED,
    VALUE_INTEGER2,
    VALUE_INTEGER4,
    VALUE_REAL4,
    VALUE_REAL8
};
inline const std::string ValueType[] = {"UNDEFINED", "INTEGER2", "INTEGER4", "REAL4", "REAL8"};
constexpr int ValueTypeCount = static_cast<int>(std::size(ValueType));
static_assert(ValueTypeCount == VALUE_REAL8 + 1, "ValueType and ValueTypeValue differ");

// Node registration of a grid: values at the nodes or at the centres of the cells. No UNDEFINED
// entry: an unknown name reads as NODE.
enum ValuesLocationValue : int { LOCATION_NODE, LOCATION_PIXEL_CENTER };
inline const std::string ValuesLocation[] = {"NODE", "PIXEL_CENTER"};
constexpr int ValuesLocationCount = static_cast<int>(std::size(ValuesLocation));
static_assert(ValuesLocationCount == LOCATION_PIXEL_CENTER + 1,
              "ValuesLocation and ValuesLocationValue differ");

// The frame in which a grid's node coordinates are given.
enum NodeFrameInfoValue : int {
    NODEFRAME_UNDEFINED,
    NODEFRAME_SOURCE,
    NODEFRAME_TARGET,
    NODEFRAME_OTHER
};
inline const std::string NodeFrameInfo[] = {"UNDEFINED", "SOURCE", "TARGET", "OTHER"};
constexpr int NodeFrameInfoCount = static_cast<int>(std::size(NodeFrameInfo));
static_assert(NodeFrameInfoCount == NODEFRAME_OTHER + 1,
              "NodeFrameInfo and NodeFrameInfoValue differ");

// No UNDEFINED entry: an unknown text reads as NO.
enum YesNoValue : int { YESNO_NO, YESNO_YES };
inline const std::string YesNo[] = {"NO", "YES"};
constexpr int YesNoCount = static_cast<int>(std::size(YesNo));
static_assert(YesNoCount == YESNO_YES + 1, "YesNo and YesNoValue differ");

// Kinds of point data file.
enum DataFileKindValue : int {
    KIND_UNDEFINED,
    KIND_BASIC,
    KIND_GDAL_OGR,
    KIND_KML,
    KIND_GPX,
    KIND_NMEA
};
inline const std::string DataFileKind[] = {"UNDEFINED", "BASIC", "GDAL_OGR", "KML", "GPX", "NMEA"};
constexpr int DataFileKindCount = static_cast<int>(std::size(DataFileKind));
static_assert(DataFileKindCount == KIND_NMEA + 1, "DataFileKind and DataFileKindValue differ");

// Reversibility of an operation; the same names give an operation's application direction.
enum ReversibilityValue : int {
    REV_UNDEFINED,
    REV_DIRECT,
    REV_REVERSE_SAME_METHOD,
    REV_REVERSE_SAME_PARAMETERS
};
inline const std::string Reversibility[] = {"UNDEFINED", "DIRECT", "REVERSE_SAME_METHOD",
                                            "REVERSE_SAME_PARAMETERS"};
constexpr int ReversibilityCount = static_cast<int>(std::size(Reversibility));
static_assert(ReversibilityCount == REV_REVERSE_SAME_PARAMETERS + 1,
              "Reversibility and ReversibilityValue differ");

enum OperationStatusValue : int {
    STATUS_UNDEFINED,
    STATUS_AUTHORITATIVE,
    STATUS_DERIVED,
    STATUS_ROUGH
};
inline const std::string OperationStatus[] = {"UNDEFINED", "AUTHORITATIVE", "DERIVED", "ROUGH"};
constexpr int OperationStatusCount = static_cast<int>(std::size(OperationStatus));
static_assert(OperationStatusCount == STATUS_ROUGH + 1,
              "OperationStatus and OperationStatusValue differ");

// The graphical program's data mode; only indexed.
enum DataModeValue : int { DATAMODE_NONE, DATAMODE_FILE, DATAMODE_POINT, DATAMODE_LIST };
inline const std::string DataMode[] = {"", "file", "point", "list"};
constexpr int DataModeCount = static_cast<int>(std::size(DataMode));
static_assert(DataModeCount == DATAMODE_LIST + 1, "DataMode and DataModeValue differ");

// Field separators of point data files, with the separator as written in option values (the
// blank is written "_", the tabulation is a one-character text holding a TAB).
enum FieldSeparatorValue : int { SEP_SPACE, SEP_COMMA, SEP_SEMICOLON, SEP_TABULATION };
inline const std::string FieldSeparator[] = {"Space", "Comma", "Semicolon", "Tabulation"};
inline const std::string SeparatorText[] = {"_", ",", ";", "\t"};
constexpr int FieldSeparatorCount = static_cast<int>(std::size(FieldSeparator));
static_assert(FieldSeparatorCount == SEP_TABULATION + 1,
              "FieldSeparator and FieldSeparatorValue differ");
static_assert(std::size(SeparatorText) == std::size(FieldSeparator),
              "SeparatorText is not aligned");

// Coordinate formats, with their descriptions. A code's letters: X Y Z geocentric coordinates,
// L longitude, P latitude, H ellipsoidal height, V vertical (orthometric) height, E easting,
// N northing; a leading I is an identifier field before the coordinates. Empty entries separate
// the groups and have no constant.
enum CoordinateFormatValue : int {
    FMT_XYZ = 1,
    FMT_IXYZ = 2,
    FMT_LP = 4,
    FMT_LPV,
    FMT_ILP,
    FMT_ILPV,
    FMT_PL = 9,
    FMT_PLV,
    FMT_IPL,
    FMT_IPLV,
    FMT_LPH = 14,
    FMT_ILPH,
    FMT_PLH = 17,
    FMT_IPLH,
    FMT_EN = 20,
    FMT_ENV,
    FMT_IEN,
    FMT_IENV,
    FMT_NE = 25,
    FMT_NEV,
    FMT_INE,
    FMT_INEV,
    FMT_ENH = 30,
    FMT_IENH,
    FMT_NEH = 33,
    FMT_INEH,
    FMT_NMEA = 36,
    FMT_KML,
    FMT_GPX
};
inline const std::string CoordinateFormat[] = {
    "",    "XYZ", "IXYZ", "", "LP",  "LPV",  "ILP", "ILPV", "",     "PL",  "PLV",  "IPL", "IPLV",
    "",    "LPH", "ILPH", "", "PLH", "IPLH", "",    "EN",   "ENV",  "IEN", "IENV", "",    "NE",
    "NEV", "INE", "INEV", "", "ENH", "IENH", "",    "NEH",  "INEH", "",    "NMEA", "KML", "GPX"};
inline const std::string CoordinateFormatText[] = {"",
                                                   "XYZ",
                                                   "id XYZ",
                                                   "",
                                                   "longitude latitude",
                                                   "longitude latitude orthometric-height",
                                                   "id longitude latitude",
                                                   "id longitude latitude orthometric-height",
                                                   "",
                                                   "latitude longitude",
                                                   "latitude longitude orthometric-height",
                                                   "id latitude longitude",
                                                   "id latitude longitude orthometric-height",
                                                   "",
                                                   "longitude latitude ell.height",
                                                   "id longitude latitude ell.height",
                                                   "",
                                                   "latitude longitude ell.height",
                                                   "id latitude longitude ell.height",
                                                   "",
                                                   "easting northing",
                                                   "easting northing orthometric-height",
                                                   "id easting northing",
                                                   "id easting northing orthometric-height",
                                                   "",
                                                   "northing easting",
                                                   "northing easting orthometric-height",
                                                   "id northing easting",
                                                   "id northing easting orthometric-height",
                                                   "",
                                                   "easting northing ell.height",
                                                   "id easting northing ell.height",
                                                   "",
                                                   "northing easting ell.height",
                                                   "id northing easting ell.height",
                                                   "",
                                                   "NMEA points",
                                                   "KML points",
                                                   "GPX points"};
constexpr int CoordinateFormatCount = static_cast<int>(std::size(CoordinateFormat));
static_assert(CoordinateFormatCount == FMT_GPX + 1,
              "CoordinateFormat and CoordinateFormatValue differ");
static_assert(std::size(CoordinateFormatText) == std::size(CoordinateFormat),
              "CoordinateFormatText is not aligned");

// ---------------------------------------------------------------------------------------------
// Message tables
// ---------------------------------------------------------------------------------------------

// General error messages. A thrown text is the message, ": " and the offending name, path or
// value, except where a caller says otherwise.
enum ErrorCodeValue : int {
    ERR_NONE,
    ERR_UNKNOWN,
    ERR_BAD_METADATA_FILENAME,
    ERR_BAD_BOUNDARY_FILENAME,
    ERR_INVALID_ARGUMENT,
    ERR_INVALID_OPTION_OR_ARGUMENT,
    ERR_INVALID_LONG_OPTION,
    ERR_INVALID_OPTION_WITHOUT_ARGUMENT,
    ERR_INVALID_SHORT_OPTION,
    ERR_VERTICAL_CRS_UNDEFINED,
    ERR_GEODETIC_CRS_UNDEFINED,
    ERR_INVALID_GEODETIC_FORMAT,
    ERR_BAD_METADATA_EXTENSION,
    ERR_BAD_COORDINATE_INPUT,
    ERR_BAD_DMS_VALUE,
    ERR_BAD_DM_VALUE,
    ERR_BAD_BOUNDARY_VERTEX_LINE,
    ERR_TRUNCATED_BOUNDARY_FILE
};
inline const std::string ErrorCode[] = {"",
                                        "Unknown error",
                                        "Bad Metadata filename.",
                                        "Bad Boundary filename.",
                                        "Invalid argument",
                                        "Invalid option or argument",
                                        "Invalid long option name",
                                        "Invalid option without argument",
                                        "Invalid short option name",
                                        "The vertical CRS id should be defined",
                                        "The geodetic CRS id should be defined",
                                        "Invalid geodetic format (must contain XYZ/EN/NE/LP/PL)",
                                        "Bad metadata file extension (must be txt or xml).",
                                        "Bad coordinate input.",
                                        "Bad DMS value",
                                        "Bad DM value",
                                        "Bad boundary vertex line",
                                        "Truncated or empty boundary file"};
constexpr int ErrorCodeCount = static_cast<int>(std::size(ErrorCode));
static_assert(ErrorCodeCount == ERR_TRUNCATED_BOUNDARY_FILE + 1,
              "ErrorCode and ErrorCodeValue differ");

// Result codes of setting up an operation and of operating a point (0 is success).
enum OperateResultValue : int {
    OP_SUCCESS,
    OP_SOURCE_GEODETIC_CRS_NOT_FOUND,
    OP_SOURCE_VERTICAL_CRS_NOT_FOUND,
    OP_TARGET_GEODETIC_CRS_NOT_FOUND,
    OP_TARGET_VERTICAL_CRS_NOT_FOUND,
    OP_OUTSIDE_SOURCE_CRS,
    OP_OUTSIDE_TARGET_CRS_IN_SOURCE_FRAME,
    OP_OUTSIDE_TARGET_CRS_IN_TARGET_FRAME,
    OP_TRANSFORMATION_NOT_FOUND,
    OP_AMBIGUOUS_VERTICAL_TRANSFORMATIONS,
    OP_SOURCE_FRAMES_UNINITIALIZED,
    OP_TARGET_FRAMES_UNINITIALIZED,
    OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND,
    OP_NO_GEODETIC_TRANSFO_FOR_POINT,
    OP_REQUIRED_VERTICAL_TRANSFO_NOT_FOUND,
    OP_NO_VERTICAL_TRANSFO_FOR_POINT,
    OP_INTERPOLATION_FAILED,
    OP_TYPE_AND_UNIT_INCOMPATIBLE,
    OP_OUTSIDE_CRS_TYPE_DOMAIN,
    OP_SOURCE_EPOCH_INVALID,
    OP_TARGET_EPOCH_INVALID,
    OP_POINTS_PROCESSED,
    OP_SOURCE_EPOCH_PREDEFINED,
    OP_TARGET_EPOCH_PREDEFINED,
    OP_RESULT_NOT_FINITE
};
inline const std::string OperateResult[] = {
    "",
    "The source geodetic CRS required doesn't match any in the Geodetic Metadata Set",
    "The source vertical CRS required doesn't match any in the Geodetic Metadata Set",
    "The target geodetic CRS required doesn't match any in the Geodetic Metadata Set",
    "The target vertical CRS required doesn't match any in the Geodetic Metadata Set",
    "Point is outside source geodetic CRS",
    "Point is outside target geodetic CRS in source geodetic frame",
    "Point is outside target geodetic CRS in target geodetic frame",
    "Transformation required but none found in the Geodetic Metadata Set",
    "Ambiguous vertical transformations with both source and target geodetic frames (maybe "
    "remove the vertical CRS information)",
    "The source frames are not initialized",
    "The target frames are not initialized",
    "The geodetic transformation required doesn't match any in the Geodetic Metadata Set",
    "No geodetic transformation found for this point",
    "The vertical transformation required doesn't match any in the Geodetic Metadata Set",
    "No vertical transformation found for this point",
    "Interpolation failed",
    "Source CRS type and measure unit are incompatible.",
    "Point is outside CRS type definition domain.",
    "Source epoch is not valid or source frame is not 4D",
    "Target epoch is not valid or target frame is not 4D",
    "Points processed with success",
    "Source epoch has changed to its predefined value",
    "Target epoch has changed to its predefined value",
    "The point's result is not a finite number"};
constexpr int OperateResultCount = static_cast<int>(std::size(OperateResult));
static_assert(OperateResultCount == OP_RESULT_NOT_FINITE + 1,
              "OperateResult and OperateResultValue differ");

// Status of reading or loading a point, and of a tagged grid file.
enum PointReadStatusValue : int {
    READ_OK,
    READ_BAD_FORMAT,
    READ_BAD_COORDINATES,
    READ_CANNOT_OPEN_OUTPUT,
    READ_END_OF_FILE,
    READ_COMMENT,
    READ_LOADING_ERROR,
    READ_TAG_NOT_FOUND
};
inline const std::string PointReadStatus[] = {
    "",        "bad format",    "bad coordinates", "Cannot open output.", "end of file",
    "comment", "loading error", "tag not found"};
constexpr int PointReadStatusCount = static_cast<int>(std::size(PointReadStatus));
static_assert(PointReadStatusCount == READ_TAG_NOT_FOUND + 1,
              "PointReadStatus and PointReadStatusValue differ");

// Words joined to names in messages; leading and trailing blanks belong to the texts
// ("Cannot open " + path, path + " not found").
enum MessageFragmentValue : int {
    FRAG_NONE,
    FRAG_UNINITIALIZED,
    FRAG_CANNOT_OPEN,
    FRAG_UNFORESEEN,
    FRAG_NOT_FOUND,
    FRAG_INVALID,
    FRAG_INCONSISTENT,
    FRAG_BAD_VERSION_NUMBER,
    FRAG_NO_LAYER_FOUND,
    FRAG_EXTENSION_NOT_IN_DRIVERS,
    FRAG_OUTPUT_CREATION_FAILED,
    FRAG_LAYER_CREATION_FAILED,
    FRAG_NAME_FIELD_FAILED,
    FRAG_FEATURE_CREATION_FAILED,
    FRAG_INSTALL_PDF_VIEWER,
    FRAG_INSTALL_CHM_VIEWER
};
inline const std::string MessageFragment[] = {
    "",
    "uninitialized",
    "Cannot open ",
    " unforeseen",
    " not found",
    " invalid",
    " inconsistent",
    "bad version number",
    "No layer found",
    "Target file extension doesn't match any in the driver list",
    "Creation of output file failed",
    "Layer creation failed",
    "Creating Name field failed",
    "Failed to create feature in layer",
    "Install a PDF viewer",
    "Install a CHM viewer"};
constexpr int MessageFragmentCount = static_cast<int>(std::size(MessageFragment));
static_assert(MessageFragmentCount == FRAG_INSTALL_CHM_VIEWER + 1,
              "MessageFragment and MessageFragmentValue differ");

// Keys of the description lines that a CRS or an operation writes about itself; each line is
// "*!" + key + ": " + value + a line feed.
enum DescriptionKeyValue : int {
    DESC_NONE,
    DESC_CODE,
    DESC_SOURCE,
    DESC_TARGET,
    DESC_GEODETIC_FRAME,
    DESC_VERTICAL_FRAME,
    DESC_COORDINATES,
    DESC_ELLIPSOID,
    DESC_PROJECTION,
    DESC_UNIT,
    DESC_VERTICAL_GRID,
    DESC_EPOCH
};
inline const std::string DescriptionKey[] = {"",
                                             "CODE",
                                             "SOURCE",
                                             "TARGET",
                                             "GEODETIC FRAME",
                                             "VERTICAL FRAME",
                                             "COORDINATES",
                                             "ELLIPSOID",
                                             "PROJECTION",
                                             "UNIT",
                                             "VERTICAL GRID",
                                             "EPOCH"};
constexpr int DescriptionKeyCount = static_cast<int>(std::size(DescriptionKey));
static_assert(DescriptionKeyCount == DESC_EPOCH + 1,
              "DescriptionKey and DescriptionKeyValue differ");

// Help lines of the command-line options (wide texts), indexed by the help index of the option
// table.
enum OptionHelpValue : int {
    HELP_NONE,
    HELP_HELP,
    HELP_USAGE,
    HELP_METADATA_FILE,
    HELP_DISPLAY_PRECISION,
    HELP_SOURCE_FRAME,
    HELP_TARGET_FRAME,
    HELP_SOURCE_CRS,
    HELP_TARGET_CRS,
    HELP_TRANSFO_REQUIRED,
    HELP_FOLLOW_UP_TRANSFOS,
    HELP_SOURCE_FORMAT,
    HELP_TARGET_FORMAT,
    HELP_SOURCE_EPOCH,
    HELP_TARGET_EPOCH,
    HELP_SOURCE_PATHNAME,
    HELP_TARGET_PATHNAME,
    HELP_RUN_TEST,
    HELP_MULTIPLE_CRS,
    HELP_QUIET,
    HELP_VERBOSE,
    HELP_PROCESS_AS_VECTOR,
    HELP_LOAD_AS_VECTOR,
    HELP_GET_CRS_LIST,
    HELP_GET_ZONE_LIST,
    HELP_GET_VALIDITY_AREA,
    HELP_GET_AUTHORITY,
    HELP_GRID_LOADING,
    HELP_LOG_PATHNAME,
    HELP_OUTPUT_FORMAT,
    HELP_BOUNDARY_FILE,
    HELP_GET_UOM,
    HELP_GET_DATA_FILE_FORMAT,
    HELP_GET_DATA_POINT_FORMAT,
    HELP_GET_GEODETIC_TRANSFO,
    HELP_GET_VERTICAL_TRANSFO,
    HELP_GET_SOURCE_GEODETIC_FRAME,
    HELP_GET_TARGET_GEODETIC_FRAME,
    HELP_GET_SOURCE_GEODETIC_CRS,
    HELP_GET_TARGET_GEODETIC_CRS,
    HELP_GET_SOURCE_VERTICAL_CRS,
    HELP_GET_TARGET_VERTICAL_CRS,
    HELP_PLAIN_DMS,
    HELP_NO_PRINT_SPPM,
    HELP_SEPARATOR
};
inline const std::wstring OptionHelp[] = {
    L"",
    L"Displays this help",
    L"Give a short usage message",
    L"Argument: Metadata file pathname",
    L"Argument: Display precision of coordinates in meters",
    L"Argument: Source frame ids in format GeodeticFrameid.VerticalFrameid",
    L"Argument: Target frame ids in format GeodeticFrameid.VerticalFrameid",
    L"Argument: Source CRS ids in format GeodeticCRSid.VerticalCRSid",
    L"Argument: Target CRS ids in format GeodeticCRSid.VerticalCRSid",
    L"Argument: Required transfo ids in format idGeodeticTransfo.idVerticalTransfo",
    L"Follow up transformation values",
    L"Argument: Source format and units in format FormatId.LinearUnit.AngularUnit",
    L"Argument: Target format and units in format FormatId.LinearUnit.AngularUnit",
    L"Argument: Source epoch in decimal years",
    L"Argument: Target epoch in decimal years",
    L"Argument: Source data file pathname",
    L"Argument: Target data file pathname",
    L"Process the tests",
    L"Process multiple CRS",
    L"Silent",
    L"Verbose",
    L"process as vector (for test purpose)",
    L"load as vector",
    L"Get the CRS list",
    L"Get the zone list",
    L"Get the definition domain of a CRS in a specified uom (default: degrees)",
    L"Get the authority of a CRS",
    L"Argument: gridLoading code",
    L"Argument: Log file pathname",
    L"Argument: Output format (default or JSON)",
    L"Argument: Boundary file name without path",
    L"Get a consistent list of UOMs in format id:text,id:text,",
    L"Get a consistent list of data file formats in format id:text,id:text,",
    L"Get a consistent list of point file formats in format id:text,id:text,",
    L"Get a consistent list of geodetic transformations in format id:text,id:text,",
    L"Get a consistent list of vertical transformations in format id:text,id:text,",
    L"Get a consistent list of source geodetic frames in format id:text,id:text,",
    L"Get a consistent list of target geodetic frames in format id:text,id:text,",
    L"Get a consistent list of source geodetic CRS in format id:text,id:text,",
    L"Get a consistent list of target geodetic CRS in format id:text,id:text,",
    L"Get a consistent list of source vertical CRS in format id:text,id:text,",
    L"Get a consistent list of target vertical CRS in format id:text,id:text,",
    L"Print plain DMS, not in decimal form",
    L"Don't print scale factor in PPM",
    L"Field separator"};
constexpr int OptionHelpCount = static_cast<int>(std::size(OptionHelp));
static_assert(OptionHelpCount == HELP_SEPARATOR + 1, "OptionHelp and OptionHelpValue differ");

// Labels of the graphical program: group titles, menu entries, check boxes, column headers.
// LABEL_MERIDIAN_CONVERGENCE to LABEL_VERT_DEFLECTION also head the extra columns of written
// point files; LABEL_MERIDIAN_CONVERGENCE names the convergence in operation descriptions.
enum GuiLabelValue : int {
    LABEL_NONE,
    LABEL_GEODETIC_REFERENCE_SYSTEM,
    LABEL_VERTICAL_REFERENCE_SYSTEM,
    LABEL_DATA,
    LABEL_FORMAT,
    LABEL_GEODETIC_TRANSFORMATION,
    LABEL_VERTICAL_TRANSFORMATION,
    LABEL_FILE,
    LABEL_POINT,
    LABEL_DISPLAY,
    LABEL_HELP,
    LABEL_DOCUMENTATION,
    LABEL_ABOUT,
    LABEL_CLEAR_COORDINATES,
    LABEL_LAYOUT,
    LABEL_SHOW_BOUNDING_BOXES,
    LABEL_COORDINATE_EPOCH,
    LABEL_PRINT_MORE_RESULTS,
    LABEL_AUTHORITATIVE_VERTICAL_FRAMES,
    LABEL_DATA_FILE,
    LABEL_SELECT,
    LABEL_MERIDIAN_CONVERGENCE,
    LABEL_SCALE_ERROR,
    LABEL_SCALE_FACTOR,
    LABEL_VERT_DEFLECTION,
    LABEL_CONVERGENCE_UNIT,
    LABEL_UNIT,
    LABEL_COORDINATE_TYPE,
    LABEL_INPUT,
    LABEL_OUTPUT,
    LABEL_PLAIN_DMS,
    LABEL_SCALE_FACTOR_FULL_VALUE,
    LABEL_SCROLL_AREA,
    LABEL_COPY_COMMAND_LINE,
    LABEL_ZONE,
    LABEL_TOOLS,
    LABEL_SWAP,
    LABEL_USE_AUTHORITATIVE_VERTICAL_FRAMES,
    LABEL_USER_MANUAL,
    LABEL_COPY_TARGET_POINT,
    LABEL_FILE_FIELD_SEPARATOR
};
inline const std::string GuiLabel[] = {"",
                                       "Geodetic Reference System",
                                       "Vertical Reference System",
                                       "Data",
                                       "Format",
                                       "Geodetic Transformation",
                                       "Vertical Transformation",
                                       "File",
                                       "Point",
                                       "Display",
                                       "Help",
                                       "Documentation",
                                       "About",
                                       "Clear Coordinates",
                                       "Horizontal / Vertical Layout",
                                       "Show Geographic Bounding Boxes",
                                       "Coordinate epoch",
                                       "Print more results",
                                       "Authoritative vertical frames",
                                       "Data File",
                                       "Select",
                                       "Meridian Convergence",
                                       "Scale error (ppm)",
                                       "Scale Factor",
                                       "Vert. Deflection",
                                       "Convergence unit",
                                       "Unit",
                                       "Coordinate type",
                                       "Input",
                                       "Output",
                                       "Plain DMS",
                                       "Scale Factor full value",
                                       "Scroll area",
                                       "Copy command line options",
                                       "Zone",
                                       "Tools",
                                       "Swap source/target",
                                       "Use Authoritative vertical frames",
                                       "User manual",
                                       "Copy Target Point",
                                       "File Field Separator"};
constexpr int GuiLabelCount = static_cast<int>(std::size(GuiLabel));
static_assert(GuiLabelCount == LABEL_FILE_FIELD_SEPARATOR + 1, "GuiLabel and GuiLabelValue differ");

// ---------------------------------------------------------------------------------------------
// Single texts and constants
// ---------------------------------------------------------------------------------------------

// The line written to the log ahead of every error message.
inline const std::string ErrorTag = "ORVEX ERROR";
// The two header words by which the legacy catalogue reader recognises its file.
inline const std::string CatalogueRootName = "ORVEX";
inline const std::string LegacyHeaderTag = "TT";

// The names of a point or file run in `OptionsRecord::operation` (a query run carries the name of
// its query option): a change of projection within one frame, or a change of frame.
inline const std::string OperationConversion = "conversion";
inline const std::string OperationTransformation = "transformation";

// The library's version line (help text, About box): the label, then the version, which is the
// build's project version (ORVEX_VERSION, set by the root CMakeLists for every target that
// links the library).
#ifndef ORVEX_VERSION
#error "ORVEX_VERSION is set by the build (the project version of the root CMakeLists)"
#endif
inline const std::string LibraryVersionLabel = "orvexlib version ";
inline const std::string LibraryVersion = ORVEX_VERSION;

// Messages of the processing entry points. A mode the dispatcher cannot run yet is named after
// ModeNotAvailableMessage and ": "; a point-file kind with no reader or writer after the two
// kind messages and ": ". Other exceptions than texts are shown as ExceptionPrefix and their
// description (UnknownExceptionText when they have none), or as NonProcessedExceptionText.
inline const std::string ModeNotAvailableMessage = "Mode not available";
inline const std::string NoPointReaderMessage = "No point reader for this source format";
inline const std::string NoPointWriterMessage = "No point writer for this target format";
inline const std::string ExceptionPrefix = "Exception: ";
inline const std::string UnknownExceptionText = "Unknown exception";
inline const std::string NonProcessedExceptionText = "Non-processed exception!";
// orvexCmd's result (or error) that did not reach standard output, a full device or a closed
// standard output: said on standard error as StandardOutputCannotBeWritten + ": " + the system's
// reason ("No space left on device", "Bad file descriptor"), and the exit status is 1.
inline const std::string StandardOutputCannotBeWritten = "The standard output cannot be written";

// Refusals of a run's format checks (processing/formats), each before anything is opened:
//  - no format for the side of a point or data-file run: SourceFormatMissingMessage,
//    TargetFormatMissingMessage;
//  - a side that names a vertical CRS while its format has no V: FormatSideStart + "source" or
//    "target" + FormatSideWord + the format + NoVerticalColumnText + the vertical CRS id;
//  - longitudes and latitudes with no angular unit on their side: FormatSideStart + the side +
//    FormatSideWord + the format with its units + CoordinatesUnitText + the same with the unit
//    DEGREES + ")"; convergence and scale (or the deflection) asked for with no angular unit on
//    the target side: the same with "target" and ConvergenceUnitText; lengths in another unit
//    than METERS: the same with LinearUnitText and the format with METERS;
//  - an angular unit that is named but is none of the six angular units: FormatSideStart + the
//    side + FormatSideWord + the format with its units + ": " + the unit refusal of
//    model/angles (`NotAngularUnitMessage`);
//  - a separator that is neither one character nor a `FieldSeparator` name:
//    UnknownSeparatorMessage + ": " + the value + UnknownSeparatorHint + the names, set apart by
//    ", " + ")".
inline const std::string SourceFormatMissingMessage =
    "The source format should be defined (--sourceFormat)";
inline const std::string TargetFormatMissingMessage =
    "The target format should be defined (--targetFormat)";
inline const std::string FormatSideStart = "The ";
inline const std::string FormatSideWord = " format ";
inline const std::string NoVerticalColumnText = " has no V column for the vertical CRS ";
inline const std::string ConvergenceUnitText = " needs an angular unit for the convergence (";
inline const std::string CoordinatesUnitText =
    " needs an angular unit for the longitude and latitude (";
inline const std::string LinearUnitText = " needs the linear unit METERS (";
inline const std::string UnknownSeparatorMessage = "Unknown field separator";
inline const std::string UnknownSeparatorHint = " (one character, or one of: ";

// Formats that do not fit the CRS of their side, refused once the catalogue is loaded and before
// the target is opened (processing/formats `CheckFormatsFitCRS`): FormatSideStart + the side +
// FormatSideWord + the format + FormatFitText + the CRS type's display name (`CRStypeText`) +
// FormatFitCRSWord + the CRS id + ": ", then either letters that the CRS cannot give or read
// (FitLettersEN, FitLettersCS or FitLettersXYZ) + FitOnlyForText + the type they need +
// FitCRSWord ("The target format IENH does not fit the geographic CRS WGS84G: E and N are only
// for a projected CRS"), or, for a source without the coordinates of its CRS,
// FitReadFromText + the type + FitReadFromMiddle + the letters. Convergence and scale asked of a
// projection that gives none: NoConvergenceScaleStart + the target CRS id + " (" + the
// projection's name + ")" + NoConvergenceScaleText.
inline const std::string FormatFitText = " does not fit the ";
inline const std::string FormatFitCRSWord = " CRS ";
inline const std::string FitLettersEN = "E and N";
inline const std::string FitLettersCS = "C and S";
inline const std::string FitLettersXYZ = "X, Y and Z";
inline const std::string FitOnlyForText = " are only for a ";
inline const std::string FitCRSWord = " CRS";
inline const std::string FitReadFromText = "a point of a ";
inline const std::string FitReadFromMiddle = " CRS is read from ";
inline const std::string FitLettersLP = "L and P";
inline const std::string NoConvergenceScaleStart = "The target CRS ";
inline const std::string NoConvergenceScaleText = " gives no meridian convergence or scale error";
// The name of the projection that gives no convergence and no scale error (its point scale
// depends on the direction).
inline const std::string LaeaProjectionName = "Lambert azimuthal equal-area";

// The test runner (processing/test_runner). A list or test file that cannot be opened is named
// after MessageFragment[FRAG_CANNOT_OPEN]; a list whose count cannot be read after
// TestListCountUnreadable. Every other fault of a list or test file is its path,
// TestFileLineSeparator, the line number, ": " and one of: TestFileEndsBefore + the item (the
// file ends where the item should be); TestFileMissing + the item (a line lacks it);
// TestFileInvalid + the item + ": " + the word read; the item + TestFileCountRange + the largest
// count + ": " + the word read; TestPointNumberRange + the point count + ": " + the word read;
// LegacyLineTooLong + the longest length.
inline const std::string TestListCountUnreadable = "error reading number of test files in ";
inline const std::string TestFileLineSeparator = ":";
inline const std::string TestFileEndsBefore = "file ends before the ";
inline const std::string TestFileMissing = "missing ";
inline const std::string TestFileInvalid = "invalid ";
inline const std::string TestFileCountRange = " outside 0 to ";
inline const std::string TestPointNumberRange = "point number outside 1 to ";
enum TestFileItemValue : int {
    TEST_ITEM_NONE,
    TEST_ITEM_TEST_COUNT,
    TEST_ITEM_TEST_NAME,
    TEST_ITEM_TITLE,
    TEST_ITEM_CATALOGUE_PATH,
    TEST_ITEM_CRS_COUNT,
    TEST_ITEM_POINT_COUNT,
    TEST_ITEM_MAX_SHIFT,
    TEST_ITEM_OPTION_LINE,
    TEST_ITEM_ENTRY_COUNT,
    TEST_ITEM_POINT_NUMBER,
    TEST_ITEM_COORDINATE
};
inline const std::string TestFileItem[] = {"",
                                           "number of test files",
                                           "test name",
                                           "title",
                                           "catalogue path",
                                           "number of CRS definitions",
                                           "number of points",
                                           "maximum expected shift",
                                           "option line",
                                           "number of point entries",
                                           "point number",
                                           "coordinate"};
constexpr int TestFileItemCount = static_cast<int>(std::size(TestFileItem));
static_assert(TestFileItemCount == TEST_ITEM_COORDINATE + 1,
              "TestFileItem and TestFileItemValue differ");
// Names of the files of a test t in the list's directory: t + "." + TestFileExtension, and
// TestLogPrefix + t + "." + TestLogExtension.
inline const std::string TestFileExtension = "txt";
inline const std::string TestLogPrefix = "test";
inline const std::string TestLogExtension = "log";
// Texts of the test logs and of the runner's console output (after the entries of a block it
// prints CompletedText). A residual is TestResidualPrefix + its coordinate letter +
// TestResidualSeparator + the value in millimetres.
inline const std::string TestMaxShiftLabel = "Max expected shift ";
inline const std::string TestResidualsLine =
    "all residuals in millimeters (geographic converted along meridians and parallels)";
inline const std::string TestPairSeparator = " to ";  // "(s to t) " and DescribeOperation
inline const std::string TestEpochMark = "@";         // CRS id + this + epoch
inline const std::string TestResidualPrefix = "  ";
inline const std::string TestResidualSeparator = ":";
inline const std::string TestShiftMarkOpen = "**** shift (";
inline const std::string TestShiftMarkMiddle = ") larger than expected (";
inline const std::string TestShiftMarkClose = ") ****";
inline const std::string TestRunCompleted = "\n\nTest completed. Check log files.\n";
// CRS id prefixes whose pairs take a fixed geodetic transformation in the test runner: both
// CRSs in NEA74 or RGNC91 take TestTransfoNea74Rgnc91, then both in ZAV72 or RGNC91 take
// TestTransfoZav72Rgnc91.
inline const std::string TestCrsPrefixNea74 = "NEA74";
inline const std::string TestCrsPrefixRgnc91 = "RGNC91";
inline const std::string TestCrsPrefixZav72 = "ZAV72";
inline const std::string TestTransfoNea74Rgnc91 = "10997";
inline const std::string TestTransfoZav72Rgnc91 = "10730";

// Texts thrown by the grid interpolation. The out-of-grid texts are followed by the grid file's
// name (the spline's after a blank); the loading-type text follows ElementPrefix and is followed
// by the number and its suffix.
inline const std::string BilinearOutOfGridText =
    "Transformation::BilinearInterpolation: out of grid ";
inline const std::string SplineOutOfGridText = "Transformation::SplineInterpolation: out of grid";
inline const std::string NodeValueOutOfGridText = "Transformation::Interpolate: out of grid ";
inline const std::string ElementLoadingTypeText = "LoadingType=";
inline const std::string ElementLoadingTypeSuffix = " (shouldn't occur)\n";

// A calendar date and time of day, in local time.
struct CalendarDateTime {
    int year;
    int month;   // 1 to 12
    int day;     // 1 to 31
    int hour;    // 0 to 23
    int minute;  // 0 to 59
    int second;  // 0 to 59
};

// 1 January 2000 at midnight, local time: the date given to a zone directory without an options
// file when the newest options file is picked.
constexpr CalendarDateTime ReferenceDate{2000, 1, 1, 0, 0, 0};

// ReferenceDate as a time in seconds since the epoch, read in the local time zone.
std::time_t ReferenceDateTime();

// ---------------------------------------------------------------------------------------------
// Further texts of the system's own messages, one constant per text, grouped by the module that
// throws or writes them.
// ---------------------------------------------------------------------------------------------

// Units and angles (model/angles). UnitConvertUnimplemented + unit index + UnitConvertValueOpen +
// value + UnitConvertValueClose; an angle text or packed value that cannot be read is
// ErrorCode[ERR_BAD_DMS_VALUE] (or [ERR_BAD_DM_VALUE]) + BadValueSeparator + the text or value.
inline const std::string UnitConvertUnimplemented = "UnitConvert: unimplemented unit ";
inline const std::string UnitConvertValueOpen = " (value=";
inline const std::string UnitConvertValueClose = ")";
inline const std::string BadValueSeparator = " : ";
// A unit name or code given where an angle's unit is needed, that names none of the six angular
// units: "\"" + the unit text + "\"" + NotAngularUnitText + the six names, set apart by ", " +
// ")". Each reader puts where the text came from before it (see the format checks, the options
// file and the catalogue readers).
inline const std::string NotAngularUnitText = " is not an angular unit (one of: ";

// The reserved vertical CRS id of a side whose authoritative vertical frame is chosen: written by
// the graphical program, read by the operation set-up; the point writers then add the vertical
// information.
inline const std::string AuthoritativeVerticalCRSId = "AUTHORITATIVE";

// Grid transformations: the record, its sidecar and header check (operations/transformation),
// grid loading and the native formats (operations/grids). Thrown texts are built from these and
// the fragments above, e.g. LoadGridPrefix + path + MessageFragment[FRAG_NOT_FOUND] + "\n"; a text
// about a grid file ends with "\n(" + path + ")" unless the path is already in it.
inline const std::string GridHeaderElement = "GRID_HEADER";  // top-level element of the sidecar
inline const std::string GridHeaderTag = "GRID_HEADER ";     // + "tag not found"
inline const std::string GridFileLabel = "GridFile ";        // + "uninitialized"
inline const std::string GridTypeLabel = "GridType ";        // + "uninitialized", + n + " invalid"
inline const std::string XmlLabel = "XML ";                  // + " not found"
inline const std::string LoadGridPrefix = "Transformation::LoadGrid: ";
inline const std::string LoadGridHeaderError = "Transformation::LoadGrid: error reading header";
inline const std::string InitGridTypePrefix = "Transformation::InitGridType: GridType ";
inline const std::string InitAccesElementPrefix = "Transformation::InitAccesElement: Encoding ";
inline const std::string LoadBinaryFilePrefix = "Transformation::LoadBinaryFile: ";
inline const std::string ReadHeaderTBCPrefix = "Transformation::ReadHeaderTBC: ";
inline const std::string ReadAsciiGridPrefix = "Transformation::ReadAsciiGrid: ";
inline const std::string ElementPrefix = "Transformation::Element: ";
inline const std::string NativeGridMagic = "GRID";  // first bytes of a native binary grid
inline const std::string FromHeaderOrXml = "\n(from header or XML)";
inline const std::string HeaderCheckSeparator = " :\n";  // between GridFile and the check lines
inline const std::string LoadingGridText = "Loading grid ";
inline const std::string GridCopyArrow = " => ";       // ascii path + arrow + native path
inline const std::string GridCopyEllipsis = " ...";    // after the native path
inline const std::string GridProgressPercent = "%";    // after the progress count
inline const std::string GridLoadingEllipsis = "...";  // after the path being loaded
// The native binary copy cannot be written (its folder is read-only, say): the grid is read into
// memory, with GridCopyFallbackNotice + the path of the copy where the other grid notices go.
inline const std::string GridCopyFallbackNotice =
    "Native binary copy cannot be written, grid read into memory: ";
// The memory that a grid's values need cannot be had (the path follows).
inline const std::string GridNotEnoughMemory = "Not enough memory to load the grid ";
// Texts of a grid whose file or header cannot serve (the path follows).
inline const std::string GridEndsBeforeNode = "grid ends before node ";
inline const std::string GridUnreadableValue = "value that cannot be read at node ";
inline const std::string GridOfNodes = " of ";
inline const std::string GridValuesPerNode = "values per node ";
inline const std::string GridDescriptionLength = "description length ";
inline const std::string GridDataOffset = "data offset ";
inline const std::string GridBounds = "bounds ";
inline const std::string GridIncrements = "increments ";
inline const std::string GridColumnsLines = "N_col x N_lines ";
inline const std::string GridFieldWidth = "value field width ";
inline const std::string GridValueType = "value type ";
inline const std::string GridDataBeyondFile = "data beyond the end of the file, bytes needed ";
inline const std::string GridCopySameAsSource = "native binary copy would replace the grid ";
inline const std::string GridCopyNotBinary = "native binary copy is not binary ";
// Texts of the header readers of the other grid formats (operations/grids/<format>.cpp); each
// thrown text ends with "\n(" + path + ")" unless the path is already in it.
inline const std::string Ntv2OverviewTag = "NUM_OREC ";                      // + "tag not found"
inline const std::string Ntv2NumFileText = "NUM_FILE != 1";                  // + " unforeseen"
inline const std::string Ntv2GsTypeText = "GS_TYPE";                         // + " unforeseen"
inline const std::string Ntv2FirstDataElementPrefix = "FirstDataElement: ";  // key, " unforeseen"
inline const std::string Ntv2OffsetLabel = "Offset ";                        // + " inconsistent"
inline const std::string Ntv2NodeCountText = "N_nodes != N_col*N_lines ";    // + " inconsistent"
inline const std::string GridWordInFile = "in\n";  // word + " unforeseen" + this + path
inline const std::string DisOrthTag = "ORTH ";     // + "tag not found"
inline const std::string DisNonOrthogonalText = "non orthogonal grid";

// Lines of the grid-header check, in the order the checks run; a line reporting a value is the
// label, the value, " invalid" and a line feed; a line reporting a contradiction is the label,
// " inconsistent" and a line feed.
enum GridHeaderCheckValue : int {
    CHECK_ENCODING,
    CHECK_LOADING_TYPE,
    CHECK_GRID_TYPE,
    CHECK_LAYOUT,
    CHECK_INC_UNIT,
    CHECK_NODE_COORD_UNIT,
    CHECK_WEST_EAST,
    CHECK_SOUTH_NORTH,
    CHECK_BOUNDS,
    CHECK_WE_INC,
    CHECK_SN_INC,
    CHECK_N_COL,
    CHECK_N_LINES,
    CHECK_CRS_TYPE,
    CHECK_EPOCH,
    CHECK_PRECISION_CODE_INIT,
    CHECK_N_VAL,
    CHECK_VALUE_TYPE,
    CHECK_VALUE_UNIT,
    CHECK_INTERPOLATION_ORDER,
    CHECK_NODE_FRAME_INFO,
    CHECK_NODE_FRAME_ID
};
inline const std::string GridHeaderCheck[] = {"+ Encoding ",
                                              "+ LoadingType ",
                                              "+ GridType ",
                                              "+ Layout ",
                                              "+ IncCoordUnit ",
                                              "+ NodeIncCoordUnit ",
                                              "+ WestBound >= EastBound",
                                              "+ SouthBound >= NorthBound",
                                              "+ WestBound / EastBound / SouthBound / NorthBound",
                                              "+ WE_inc ",
                                              "+ SN_inc ",
                                              "+ N_col / EastBound / WestBound / WE_inc",
                                              "+ N_lines / NorthBound / SouthBound / SN_inc",
                                              "+ crs_type ",
                                              "+ Epoch ",
                                              "+ PrecisionCodeInit ",
                                              "+ N_val ",
                                              "+ ValueType ",
                                              "+ ValueUnit ",
                                              "+ InterpolationOrder ",
                                              "+ NodeFrameInfo ",
                                              "+ NodeFrameId "};
constexpr int GridHeaderCheckCount = static_cast<int>(std::size(GridHeaderCheck));
static_assert(GridHeaderCheckCount == CHECK_NODE_FRAME_ID + 1,
              "GridHeaderCheck and GridHeaderCheckValue differ");

// The catalogue: loading (operations/catalogue/load), the XML reader (xml_reader) and linking
// (geodeticset). A text about a catalogue file is the path, CatalogueFileSeparator and the
// reader's text; an XML parse error is the path, CatalogueParseSeparator and the XML library's
// error name; a missing element is the path, ": ", its name and MessageFragment[FRAG_NOT_FOUND].
inline const std::string CatalogueListName = "CT_CrsCatalogue";  // under CatalogueRootName
inline const std::string CatalogueFileSeparator = ": ";
inline const std::string CatalogueParseSeparator = ":\n";
// A catalogue file whose base name begins with this is in the grouped form.
inline const std::string CatalogueGroupedPrefix = "ZAVF";
// The authority of a catalogue id (`GeodeticSet::GetAuthority`): the catalogue's own ids, EPSG
// codes, or neither.
inline const std::string AuthorityOwn = "ZAVF";
inline const std::string AuthorityEpsg = "EPSG";
inline const std::string AuthorityNone = "none";
inline const std::string LoadMetadataNoSet = "loadMetadata: no GeodeticSet given";
inline const std::string LoadingCatalogue = "loading ";  // + path + CatalogueLoadingEllipsis
inline const std::string CatalogueLoadingEllipsis = "...";
// Ellipsoid name + one of these.
inline const std::string EllipsoidWithoutSecondParameter =
    " ellipsoid without second defining parameter.";
inline const std::string EllipsoidInvalidParameters =
    " ellipsoid with invalid defining parameters (needs 0 < a and 0 <= e2 < 1).";
// CRS id + CrsIdNotUnique.
inline const std::string CrsIdNotUnique = " non-unique CRS id. This is not valid in orvex.";
// Logged: transformation id + TransformationDropped + the "orvex:crs_type" text in quotes.
inline const std::string TransformationDropped =
    ": frame transformation dropped, its orvex:crs_type is none of GEOCENTRIC, GEOGRAPHIC, "
    "VERTICAL: ";
// Transformation id + ": " + item name + " " + value + MessageFragment[FRAG_INVALID].
inline const std::string CatalogueItemSeparator = ": ";
// A value that is given but does not read: object id + ": " + item name + " \"" + text + "\""
// + one of these (the list text: + the count item + " " + the count).
inline const std::string CatalogueValueNotNumber = " is not a finite number";
inline const std::string CatalogueValueNotInteger = " is not an integer";
// An angle (a conversion parameter, a bound, a meridian longitude) whose unit names no angular
// unit: object id + ": " + item name + CatalogueUnitWord + the unit refusal of model/angles
// (`NotAngularUnitMessage`).
inline const std::string CatalogueUnitWord = " uom ";
inline const std::string CatalogueValuesTooFew = " holds fewer values than ";
// Element name + " " + id + CatalogueIdRepeated.
inline const std::string CatalogueIdRepeated =
    " repeated with other content: an id names one object of its kind";

// The grouped catalogue form (operations/catalogue/grouped_reader). A parameter value whose
// reference names no parameter definition: GroupedValueNotMatched + id + ":\n"; an operation
// whose "gml:usesValue" holds no value: operation id + GroupedValueWithoutParameterValue.
inline const std::string GroupedValueNotMatched =
    "valueOfParameter doesn't match (should not occur):";
inline const std::string GroupedValueWithoutParameterValue =
    ": gml:usesValue without gml:ParameterValue";

// The legacy text catalogue (operations/catalogue/legacy_reader). A text about a line is the
// path, ":", the line number, ": " and one of these: LegacyLineTooLong + the longest length it
// takes; the key + LegacyLineTooShort + fields found + LegacyFieldsNeeded + fields needed; the
// key + " " + the line's first field (the code or id of its record) + LegacyFieldPrefix + field
// number (from 1, after the key) + LegacyFieldNotNumber + the field's text; the same with
// LegacyFieldNotAngularUnit for an angle's unit code that names no angular unit.
inline const std::string LegacyLineTooLong = "line too long, characters at most ";
inline const std::string LegacyLineTooShort = " line too short: fields ";
inline const std::string LegacyFieldsNeeded = ", needed ";
inline const std::string LegacyFieldPrefix = " field ";
inline const std::string LegacyFieldNotNumber = " is not a number: ";
inline const std::string LegacyFieldNotAngularUnit = " is not the code of an angular unit: ";
inline const std::string LegacyLineSeparator = ":";

// The legacy catalogue's XML writer (operations/catalogue/legacy_writer). Its own errors are
// LegacyWriterPrefix + one of the texts below, references as LegacyWriterPrefix + "REG " or
// "PROJ " + id + ": " + the missing key + MessageFragment[FRAG_NOT_FOUND]. A file it cannot
// write is LegacyXmlCannotWrite + path; an XML file of that name that it did not write (its
// second line is not LegacyXmlMark) is LegacyXmlNotOurs + path.
inline const std::string LegacyWriterPrefix = "WriteXMlfromOrvexLegacyMetadata: ";
inline const std::string LegacyNoEllipsoid = "vELG.size()==0";
inline const std::string LegacyNoMeridian = "vLG0.size()==0";
inline const std::string LegacyNoSystem = "vREG.size()==0";
inline const std::string LegacyNoBounds = "vZNE.size()==lms.vPROJ.size()==0";
inline const std::string LegacyRegReference = "REG ";
inline const std::string LegacyProjReference = "PROJ ";
inline const std::string LegacyXmlCannotWrite = "Cannot write the XML catalogue ";
inline const std::string LegacyXmlNotOurs =
    "An XML catalogue not written from a legacy catalogue would be replaced; rename or remove "
    "it: ";
inline const std::string LegacyXmlMark =
    "<!-- Written by orvex from the legacy text catalogue of the same name; rewritten at every "
    "load. -->";

// Conversions and projections (operations/projections). A projection refuses the parameters
// that make its mathematics meaningless when it is set up: ConversionFaultPrefix + the
// conversion's id + ConversionFaultMethodOpen + its method id + ConversionFaultMethodClose +
// ConversionFault[fault]. A method id that names no projection is InitConversionMethodText +
// MessageFragment[FRAG_UNINITIALIZED]; a CRS without a geodetic frame is InitConversionFrameText
// + the CRS id + MessageFragment[FRAG_NOT_FOUND].
enum ConversionFaultValue : int {
    CONV_FAULT_NONE,
    CONV_FAULT_ELLIPSOID,
    CONV_FAULT_METHOD,
    CONV_FAULT_SCALE_FACTOR,
    CONV_FAULT_TANGENT_LATITUDE,
    CONV_FAULT_STANDARD_PARALLELS,
    CONV_FAULT_LATITUDE_OF_ORIGIN,
    CONV_FAULT_LATITUDE_BEYOND_POLE,
    CONV_FAULT_NOT_A_NUMBER
};
inline const std::string ConversionFault[] = {
    "",
    "the ellipsoid needs a semi-major axis above 0 and a squared eccentricity from 0 to below 1",
    "the method id names none of this projection's set-ups",
    "the scale factor K0 must be above 0",
    "the latitude of origin PHI0 of a tangent cone must lie strictly between the equator and a "
    "pole",
    "the standard parallels PHI1 and PHI2 must lie strictly between the poles and not be "
    "symmetric about the equator",
    "the latitude of origin PHI0 must lie strictly between the poles",
    "the latitude of origin PHI0 lies beyond a pole",
    "a parameter is not a finite number"};
constexpr int ConversionFaultCount = static_cast<int>(std::size(ConversionFault));
static_assert(ConversionFaultCount == CONV_FAULT_NOT_A_NUMBER + 1,
              "ConversionFault and ConversionFaultValue differ");
inline const std::string ConversionFaultPrefix = "Conversion ";
inline const std::string ConversionFaultMethodOpen = " (";
inline const std::string ConversionFaultMethodClose = "): ";
inline const std::string InitConversionMethodText =
    "InitConversion: DefiningConversion->initParamMethodId ";
inline const std::string InitConversionFrameText = "InitConversion: geodetic frame of CRS ";

// The graphical program's options file (gui/optionsfile) and its equivalent command line
// (gui/commandline). A file that is missing is MessageFragment[FRAG_CANNOT_OPEN] + "\n" + path; a
// file that does not parse is the XML library's error name + "\n" + path; one without its root
// is OptionsRootElement + " " + PointReadStatus[READ_TAG_NOT_FOUND] + "\n" + path; one that
// cannot be written is OptionsFileCannotWrite + "\n" + path. A value that the command line would
// not read back unchanged is CommandLineValueRefused + the option or key + ": " + the value. A
// side's unit key that names no angular unit is OptionsFileKeyStart + the key + ": " + the unit
// refusal of model/angles (`NotAngularUnitMessage`) + "\n" + path. A number key whose text is no
// whole number is OptionsFileKeyStart + the key + ": \"" + the text + "\"" +
// CatalogueValueNotNumber + "\n" + path.
inline const std::string OptionsRootElement = "ORVEX_OPTIONS";
inline const std::string OptionsFileCannotWrite = "Cannot write ";
inline const std::string OptionsFileTooLarge = "Options file too large";  // + "\n" + path
inline const std::string OptionsFileKeyStart = "The key ";
inline const std::string CommandLineValueRefused =
    "The command line cannot carry this value unchanged (white space, a '.' in an id or unit, "
    "an '@' in a data-file path, or a point id that reads as an option); option ";

// The set-up of an operation (operations/catoperation) and its selection of transformations.
// A geodetic CRS without geodetic frame is CatOperationSetupPrefix + CRS id + one of the two
// NULL-pointer texts. One whose frame names a reference system, or whose system or defining
// conversion names an ellipsoid or a prime meridian, that the catalogue does not hold is
// CatOperationSetupPrefix + CRS id + the label of the object + its id + " not found".
inline const std::string CatOperationSetupPrefix = "CatOperation constructor: ";
inline const std::string SourceGeodeticFrameNull = ": SourceGeodeticFrame NULL pointer";
inline const std::string TargetGeodeticFrameNull = ": TargetGeodeticFrame NULL pointer";
inline const std::string SetupReferenceSystemLabel = ": reference system ";
inline const std::string SetupEllipsoidLabel = ": ellipsoid ";
inline const std::string SetupPrimeMeridianLabel = ": prime meridian ";
// Results of `CheckEpoch4D`.
inline const std::string Epoch4DValid = "4Dok";
inline const std::string Epoch4DInvalid = "4Dfail";
// Open epoch interval of a 4D frame, decimal years.
constexpr double Epoch4DFirst = 1900.0;
constexpr double Epoch4DLast = 2100.0;
// Beginnings of the descriptions (DESC) that tell the kinds of frame transformation apart, and
// the id prefix of a plate motion model, whose boundary polygon is labelled by the rest of its
// id.
inline const std::string FrameTransformationDesc = "frame transformation";
inline const std::string PlateMotionModelDesc = "plate motion model";
inline const std::string GridMotionModelDesc = "grid motion model";
inline const std::string PlateMotionModelIdPrefix = "PMM";
// ErrorCode[ERR_BAD_BOUNDARY_FILENAME] + ": " + path + PlateMotionWithoutPolygon + model id: the
// boundary file holds no polygon for a plate motion model.
inline const std::string PlateMotionWithoutPolygon = ": no polygon for plate motion model ";
// Description lines of an operation (`CatOperation::Describe`).
inline const std::string DescriptionLinePrefix = "*!";
inline const std::string DescriptionKeySeparator = ": ";
inline const std::string DescriptionViaSource = "*!\n*!VIA:";
inline const std::string DescriptionViaTarget = "*!\n*!VIA:\n";
inline const std::string DescriptionFormatKey = "FORMAT";
inline const std::string DescriptionCodeSeparator = ".";
// The values of a geodetic transformation used: id + open + values + close.
inline const std::string TransfoUsedOpen = " ( ";
inline const std::string TransfoUsedClose = " ) ";

// The user-interface lists (operations/catalogue/lists) and the queries (processing/queries).
// An output text that is exactly SubsetListsOnlyMark asks the list builders for the lists alone.
inline const std::string SubsetListsOnlyMark = "getAllGeodeticSubsetLists";
// The label of a parameter set: Layout[LAYOUT_CONSTANT] + " " + N_val + ParameterSetSuffix.
inline const std::string ParameterSetSuffix = "-param";
// After each label of the authoritative transformations in a transformation list's first entry.
inline const std::string AuthoritativeLabelSeparator = "  ";
// The name of a zone's options file begins with this.
inline const std::string OptionsFilePrefix = "orvex_options";
// The member of a JSON output object that holds the result.
inline const std::string JsonOutputMember = "output";
// Texts of `CatOperation::Operate`: a source geodetic CRS of no operable type is
// OperateCurrentTypeText + MessageFragment[FRAG_UNINITIALIZED]; the two others report a
// conversion that did not reach the type the set-up expects.
inline const std::string OperateCurrentTypeText = "CatOperation::Operate: CurrentCRStype ";
inline const std::string OperateTypeMismatchBefore =
    "CatOperation::Operate: CurrentCRStype != TargetCRStype1 (shouldn't occur)";
inline const std::string OperateTypeMismatchAfter =
    "CatOperation::Operate: CurrentCRStype != TargetCRStype2 (shouldn't occur)";
// The list of the transformations used by a chained operation (`CompoundOperation`) begins with
// this text.
inline const std::string TransfosUsedPrefix = "transfos used: ";

// Point data files (processing/pointfiles). The header of a written text file: description
// lines begin with PointHeaderMark; the column labels of the format letters follow one "*!" on
// one line, PointColumnLabel[i] for the letter PointColumnLetters[i]; the convergence, scale and
// deflection columns take their labels from GuiLabel. The follow-up file of the transformations
// applied is named after the target file with FollowUpSuffix appended.
inline const std::string PointHeaderMark = "*!";
inline const std::string PointColumnLetters = "IXYZLPHVEN";
inline const std::string PointColumnLabel[] = {"id; ",       "X; ",  "Y; ", "Z; ", "Longitude; ",
                                               "Latitude; ", "he; ", "H; ", "E; ", "N; "};
static_assert(std::size(PointColumnLabel) == 10, "PointColumnLabel is not aligned");
inline const std::string DeflectionEtaLabel = " eta (\"); ";
inline const std::string DeflectionXiLabel = " xi (\"); ";
inline const std::string VerticalInfoLabel = "[ vert.info. ]; ";
inline const std::string GeodeticPrecisionLabel = "geod.prec.; ";
inline const std::string VerticalPrecisionLabel = "vert.prec.; ";
inline const std::string FollowUpSuffix = "_transfos";
// A KML or GPX source that cannot be read: XmlPointFileMark + the XML library's error name (or
// PointReadStatus[READ_TAG_NOT_FOUND]) + XmlPointFileMark + a line end + the path; a source kind
// that is neither: NotXmlPointFileMessage + a line end.
inline const std::string XmlPointFileMark = ":::";
inline const std::string NotXmlPointFileMessage = "not a orvex XML file.";

// Single points and data-file runs (processing/single_point, processing/data_file). The vertical
// information of a transformed point is the vertical frame's name + TransformationViaText + the
// grid's base name. A verbose run's log ends with the count + CompletedText, then DurationLabel +
// the whole seconds + DurationSecondsSuffix, or DurationBelowOneSecond. A target (or its
// follow-up file) that is the source file is refused as TargetIsSourceMessage + ": " + the path
// + FileClashJoin + the source path.
inline const std::string TransformationViaText = " via ";
inline const std::string FollowUpJsonMember = "followUpTransfos";
inline const std::string CompletedText = " completed";
inline const std::string DurationLabel = "Duration: ";
inline const std::string DurationSecondsSuffix = " s";
inline const std::string DurationBelowOneSecond = "Duration: <1s";
inline const std::string TargetIsSourceMessage = "The target file is the source file";
// The threads of a text data-file run (processing/data_file_parallel): the environment variable
// ThreadCountVariable sets their number, a whole number from 1 to MaxThreadCount; any other value
// is refused as ThreadCountVariable + ThreadCountRefusal + ": " + the value.
inline const std::string ThreadCountVariable = "ORVEX_THREADS";
inline const std::string ThreadCountRefusal = " must be a whole number from 1 to 256";
// A run that cannot get the memory for its points and their texts (on its threads or on the
// calling thread) ends with PointsMemoryMessage + ": " + the source path.
inline const std::string PointsMemoryMessage =
    "Not enough memory to transform the points of the data file";

// Files of a run (model/files, model/log). An output (target, follow-up file, log, test log) that
// is a file the run reads or another of its outputs is refused before anything is written:
// FileClashMessage + ": " + the output + FileClashJoin + the other file. A result file is
// written into a temporary file beside it, whose name ends with ReplacementFileSuffix. A log
// that cannot be written is said once on standard error: LogCannotBeWritten + ": " + its path.
// A result whose file name has more bytes than its folder takes is refused before anything is
// written: FileNameTooLongMessage + ": " + its path.
inline const std::string FileClashMessage = "An output file of the run is a file it already uses";
inline const std::string FileClashJoin = " = ";
inline const std::string ReplacementFileSuffix = ".tmp";
inline const std::string LogCannotBeWritten = "The log file cannot be written";
inline const std::string FileNameTooLongMessage =
    "The name of the output file is longer than its file system takes";

// The graphical program's window (gui/mainwindow). The About box ends with LibraryVersionLabel +
// LibraryVersion and InterfaceVersionLabel + LibraryVersion. A point result is shown as
// GeodeticPrecisionText + the horizontal precision + PrecisionGap + VerticalPrecisionText + the
// vertical precision + " " + (VerticalInfoOpen + info + VerticalInfoClose when there is one).
inline const std::string RestartNotice = "Restart Orvex for the modification to come into effect.";
inline const std::string InterfaceVersionLabel = "Interface version ";
inline const std::string SelectFileTitle = "Select a file";
inline const std::string CalculateButtonText = "Calculate";
inline const std::string RunningText = "...";
inline const std::string GeodeticPrecisionText = "geod.prec. ";
inline const std::string VerticalPrecisionText = "vert.prec. ";
inline const std::string PrecisionGap = "   ";
inline const std::string VerticalInfoOpen = " [ ";
inline const std::string VerticalInfoClose = " ] ";
// Swap source/target in file mode asks OverwriteTargetQuestion + "\n" + the path before it
// calculates into an existing target file (the former source file); an options file that does
// not read back as it was written on a swap is OptionsReadBackMessage + "\n" + the path.
inline const std::string OverwriteTargetQuestion =
    "The target file exists. Calculate and overwrite it?";
inline const std::string OptionsReadBackMessage = "The options file does not read back as written";
// Calculate refuses a run whose fields are not filled in: a data file that is not named
// (EmptySourceFileMessage, EmptyTargetFileMessage), a point without its id (MissingPointIdMessage),
// and a point edit that does not read as a number: FieldNotNumberMessage + the field's label +
// ": " + its text.
inline const std::string EmptySourceFileMessage =
    "No source data file: the File field of the Input panel is empty";
inline const std::string EmptyTargetFileMessage =
    "No target data file: the File field of the Output panel is empty";
inline const std::string MissingPointIdMessage =
    "The point has no id: type one in the id field of the Input panel";
inline const std::string FieldNotNumberMessage = "Not a number in the Input field ";
// A point edit of the source format left empty: EmptyFieldMessage + the field's label.
inline const std::string EmptyFieldMessage = "No value in the Input field ";
// A longitude or latitude that is no angle of the source unit, or lies beyond ±360° (longitude)
// or ±90° (latitude), is never stored from its edit and never shown: the field's label + " " +
// the value + AngleCannotBeShownText + the unit ("Longitude 652301.565 cannot be shown in DMS"),
// or the label + " " + the value (+ " " + the unit, but for degrees) + AngleBeyondText + the
// limit ("Latitude 95 is beyond ±90°"). A value of the options file that is not shown is said
// with OptionsFileKeyStart + the key + ": " before it.
// An id of the options file that the catalogue does not have, or that it does not offer for the
// other choices, is said at start-up and its choice left empty: OptionsFileKeyStart + the key +
// ": " + the id + UnknownIdText or NotOfferedIdText.
inline const std::string UnknownIdText = " is not in the catalogue";
inline const std::string NotOfferedIdText = " is not offered for the other choices";
inline const std::string AngleCannotBeShownText = " cannot be shown in ";
inline const std::string AngleBeyondText = " is beyond ";
inline const std::string LongitudeLimitText =
    "\xC2\xB1"
    "360\xC2\xB0";  // ±360°
inline const std::string LatitudeLimitText =
    "\xC2\xB1"
    "90\xC2\xB0";  // ±90°
// A data-file target named like an options file (OptionsFilePrefix) in a zone directory, which
// the zone search would read as the zone's options file: OptionsFileNameTargetMessage + ": " +
// the target.
inline const std::string OptionsFileNameTargetMessage =
    "The target file would be taken for the options file of its zone";
// Help > Documentation or User manual with no file named in the options file:
// OptionsFileKeyStart + the key (appHelp, appUserManual) + HelpKeyEmptyText.
inline const std::string HelpKeyEmptyText = " is empty: no file is named to open";
inline const std::string LayoutHorizontal = "Horizontal";
inline const std::string LayoutVertical = "Vertical";
// The labels of the Point tab, for the letters of GuiPointLetters; the deflection's label is
// GuiLabel[LABEL_VERT_DEFLECTION] + DeflectionComponentsLabel.
inline const std::string GuiPointLetters = "IXYZLPHENV";
inline const std::string GuiPointLabel[] = {"id",       "X", "Y", "Z", "Longitude",
                                            "Latitude", "h", "E", "N", "H"};
static_assert(std::size(GuiPointLabel) == 10, "GuiPointLabel is not aligned");
inline const std::string DeflectionComponentsLabel = " \xCE\xB7 \xCE\xBE (\")";

// Display texts of the precision codes, indexed by the code; 0, 9 and any code beyond the table
// read "no info".
inline const std::string PrecisionCodeDisplay[] = {
    "no info", "< 5 cm", "5 / 10 cm", "10 / 20 cm", "20 / 50 cm", "1 / 2 m",
    "2 / 5 m", "< 2 cm", "< 1 cm",    "no info",    "0.5 / 1 m",  "< 5 cm"};
constexpr int PrecisionCodeDisplayCount = static_cast<int>(std::size(PrecisionCodeDisplay));

#endif  // ORVEX_MODEL_NAMES_H
