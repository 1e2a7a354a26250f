// Point data files: the readers of one point (a text line, a KML placemark, a GPX waypoint) and
// the writers of a target file (its header, one point, a vector of points, the trailer), with the
// follow-up file of the transformations applied.
//
// Text files hold one point per line, one field per letter of the side's format code, in order:
// I the id (a word), X Y Z E N H V numbers in metres, L P numbers in the side's angular unit, or
// sexagesimal texts when that unit is DMS or DM (`ParseAngleText`); any other letter takes one
// field and discards it. Fields beyond the letters are ignored. A line ends at LF, CR or CR LF
// (`ReadTextLine`, model/text.h); a line that is empty or begins with '*' is a comment, so a line
// end that begins a line makes an empty line, never a point. `ReadSourceLine` is that rule:
// every road that reads the lines of a text source (the readers below, the blocks of the threads
// of a data-file run) takes its lines and their kinds from it.
//
// A number field is a decimal number (sign, digits with an optional '.' and fraction, optional
// exponent) with nothing but white space around it: "1,5", "12m", "nan" and numbers beyond the
// range of a double are refused, never read in part.
//
// Every reader treats its input as hostile: a line is read up to MaxPointLineLength characters
// and the rest of it skipped (a field that reaches past that length is refused); no reader takes
// a field from the next line or the next element. The readers return a point-reading status
// (`PointReadStatus`, model/names.h) and never throw; per point they allocate nothing once the
// point's id has grown to its length.
//
// The writers use the target side: its kind `target.dataFileKind` (BASIC text, KML, GPX; any
// other kind writes nothing) and the letters of `target.formatId`. Ids and paths written into
// KML and GPX are XML-escaped.
#ifndef ORVEX_PROCESSING_POINTFILES_H
#define ORVEX_PROCESSING_POINTFILES_H

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>

#include "model/records.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

// The longest text line a reader keeps, in characters (without its line end).
constexpr std::size_t MaxPointLineLength = 65535;

// The icon of the point markers in a written KML file: a red circle.
inline const std::string KmlMarkerIconUrl =
    "http://maps.google.com/mapfiles/kml/paddle/red-circle.png";

// ---------------------------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------------------------

// Reads the next line of a text source into the caller's array `line` of `capacity` characters
// (`ReadTextLine`: `*length` characters are the line's, at most `capacity`, and `*longer`, when
// given, tells whether it had more) and tells what it is: READ_END_OF_FILE when the input holds
// no line more, READ_COMMENT for a comment line (empty, or beginning with '*'; not counted),
// READ_OK for a line that holds a point and is counted.
int ReadSourceLine(std::istream& in, char* line, std::size_t capacity, std::size_t* length,
                   bool* longer = nullptr);

// The coordinate member of a point that a format letter names (X Y Z L P H E N V, each the
// member of the same name), null for any other letter.
double* PointCoordinate(PointRecord* point, char letter);
const double* PointCoordinate(const PointRecord* point, char letter);

// Reads one text line whose fields are set apart by `SeparatorChar(record->separator)` (each
// separator character ends one field; the blank too, but a blank separator is read by
// `ReadPointFields`). `format` holds the source letters. The point's X Y Z L P H E N V become 0
// and its id and verticalInfo empty first, and withoutHeight tells whether the format has no
// height letter (`FormatCarriesHeight`); its other members keep their values.
// Returns READ_OK (0), READ_BAD_FORMAT (1) for a field that is missing, empty, not a number or a
// refused sexagesimal text (`*position` is then the index of its letter), READ_END_OF_FILE (4)
// at the end of the input, READ_COMMENT (5) for a comment line. A missing I field gives an empty
// id. On success `*position` is the number of letters.
int ReadPointLine(std::istream& in, const OptionsRecord* record, const std::string& format,
                  PointRecord* point, int* position);

// Reads one text line whose fields are set apart by runs of white space (the blank separator),
// as `ReadPointLine`, with one more status: READ_BAD_COORDINATES (2) for a sexagesimal text that
// `ParseAngleText` refuses. A missing field of any letter, the id too, is READ_BAD_FORMAT.
int ReadPointFields(std::istream& in, const OptionsRecord* record, const std::string& format,
                    PointRecord* point, int* position);

// The height that a KML or GPX side carries (the KML third coordinate, the GPX "ele"): the
// height in the side's vertical CRS (`V`) when it names one, else the ellipsoidal height (`H`).
// KML and GPX name no vertical datum of their own.
bool XmlHeightIsVertical(const EndpointOptions& side);

// Reads one GPX waypoint (`wpt`): id := "name", verticalInfo := "", L := "lon", P := "lat",
// H := "ele" in metres (each the attribute, else the text of the child element; model/xmlread),
// each a whole number. A waypoint without "ele" gets H = 0 and withoutHeight. The other members
// keep their values.
// Returns READ_OK, or READ_BAD_FORMAT when "lat" or "lon" is missing or any of the three is not
// a number (the coordinates are then 0), READ_TAG_NOT_FOUND for a null element.
int ReadGpxWaypoint(const tinyxml2::XMLElement* wpt, PointRecord* point);

// Reads one KML placemark: id := "name", verticalInfo := "", then L, P and H (degrees, degrees,
// metres) from the text of its first "Point" child's first "coordinates" child: one tuple of two
// or three numbers set apart by commas, each a whole number (white space around it allowed). A
// tuple of two numbers gives H = 0 and withoutHeight. The other members keep their values.
// Returns READ_OK; READ_TAG_NOT_FOUND when "Point" or "coordinates" is missing (or the element
// is null); READ_BAD_FORMAT for any other text: empty, an empty part, a part that is not a whole
// number ("0x10", "2.35abc"), fewer than two or more than three parts (a second tuple among
// them). On a failure L, P and H are 0.
int ReadKmlPlacemark(const tinyxml2::XMLElement* placemark, PointRecord* point);

// The element name of one point of a source kind: "Placemark" (KML), "wpt" (GPX), "" otherwise.
const std::string& XmlPointElementName(int kind);

// Loads the KML or GPX source file `record->source.pathname` into `document` (entities
// processed, white space preserved) and returns its root element, "kml" or "gpx". Throws
// "not a orvex XML file." + "\n" for a source kind other than KML and GPX; ":::" + the XML
// library's error name + ":::" + "\n" + the path for a file that does not parse; ":::" +
// "tag not found" + ":::" + "\n" + the path when the root element is missing.
const tinyxml2::XMLElement* LoadXmlPointFile(tinyxml2::XMLDocument* document,
                                             const OptionsRecord* record);

// The point elements of a loaded source of `kind`, in document order: for GPX the "wpt" children
// of the root; for KML every "Placemark" among the children of the root and, at any depth, of
// the "Document" and "Folder" elements below it (only those are walked into). `FirstXmlPoint`
// gives the first, `NextXmlPoint` the one after `element`; null when there is none. The walk
// keeps no stack, whatever the depth of the folders.
const tinyxml2::XMLElement* FirstXmlPoint(const tinyxml2::XMLElement* root, int kind);
const tinyxml2::XMLElement* NextXmlPoint(const tinyxml2::XMLElement* root,
                                         const tinyxml2::XMLElement* element, int kind);

// Reads one point element of a source of kind KML or GPX with the reader of that kind, its
// height then moved to `V` (H 0) when the source side names a vertical CRS
// (`XmlHeightIsVertical`); READ_BAD_FORMAT for any other kind.
int ReadXmlPoint(const tinyxml2::XMLElement* element, const OptionsRecord* record,
                 PointRecord* point);

// ---------------------------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------------------------

// Opens `record->target.pathname` for writing, truncating it, unless `out` is open already, then
// writes the header of the target kind: BASIC `PrepareOutputStream` and `WriteTextHeader`; KML
// `WriteKmlHeader`; GPX the XML declaration and "<gpx> " lines; any other kind nothing (the file
// stays empty). Throws "Cannot open output." + ": " + the path when the file cannot be opened.
void OpenOutputFile(std::ofstream& out, const OptionsRecord* record, const std::string& description,
                    int operationFlags);

// The header of a text target: `description` unchanged (lines that begin with "*!", from the
// compound operation), "*!" and a line end, then "*!" followed on the same line by one label per
// letter of the target format (I "id; ", X Y Z "X; "..., L "Longitude; ", P "Latitude; ",
// H "he; ", V "H; ", E "E; ", N "N; ", C " Meridian Convergence;", S " Scale error (ppm);" or
// with noPrintSppm " Scale Factor;", D when `operationFlags` has the value 2 the two deflection
// labels); "[ vert.info. ]; " when the target vertical CRS id is "AUTHORITATIVE"; "geod.prec.; "
// (flags value 1) and "vert.prec.; " (flags value 2), each in a field of 12; a line end.
void WriteTextHeader(std::ostream& out, const OptionsRecord* record, const std::string& description,
                     int operationFlags);

// The header of a KML target: XML declaration, kml, Document, the name "from orvex" and the
// source path, the style map "orvex_point" and its highlight and normal styles.
void WriteKmlHeader(std::ostream& out, const OptionsRecord* record);

// One GPX waypoint line: lat and lon (P and L) with 13 decimals, ele (`height`) with 4,
// trailing zeros removed, unless the point is withoutHeight (no "ele" then); the id as the name.
void WriteGpxWaypoint(std::ostream& out, const PointRecord* point, double height);

// One KML placemark: name (the id), style "#orvex_point", description (`height`) and coordinates
// L,P,height, each number with 13 decimals and trailing zeros removed; a point withoutHeight
// gets an empty description and the coordinates L,P.
void WriteKmlPlacemark(std::ostream& out, const PointRecord* point, double height);

// One point in the form of the target kind: BASIC `WritePointRecord` with the target format and
// a line end; KML `WriteKmlPlacemark`; GPX `WriteGpxWaypoint`, each with the height that the
// target side carries (`XmlHeightIsVertical`); any other kind nothing.
// `*position` is the index of the letter being written (text form). Throws "bad format" when the
// stream fails.
void WritePoint(std::ostream& out, const OptionsRecord* record, const PointRecord* point,
                int* position);

// Every point of the vector, in order, as `WritePoint` writes it.
void WritePointVector(std::ostream& out, const PointVector& points, const OptionsRecord* record);

// A whole target file from a vector: `OpenOutputFile` with no description and flags 0, the
// points, the trailer (`CloseOutputFile`). Throws as those do.
void WritePointsFile(const OptionsRecord* record, const PointVector& points);

// Writes the trailer of the target kind (KML "</Document> " and "</kml> " lines, GPX "</gpx> ")
// and closes the file. Throws "Creation of output file failed" + ": " + the target path when
// the stream failed at any point of its writing.
void CloseOutputFile(std::ofstream& out, const OptionsRecord* record);

// The path of the follow-up file: the target path followed by "_transfos".
std::string FollowUpPathname(const OptionsRecord* record);

// Writes `text` (one line per transformed point, as the data-file run collected it) into the
// follow-up file, replacing an existing one. Throws "Cannot open output." + ": " + its path when
// it cannot be opened, "Creation of output file failed" + ": " + its path when writing fails.
void WriteFollowUpFile(const OptionsRecord* record, const std::string& text);

// The text as XML character data or attribute value: & < > " ' as entities; control characters
// other than TAB, LF and CR, bytes that are not well-formed UTF-8 and U+FFFE/U+FFFF as U+FFFD.
std::string XmlEscape(std::string_view text);

#endif  // ORVEX_PROCESSING_POINTFILES_H
