// Source and target format checks of a run.
//
// After the options of a run are parsed, each side's `formatId` is checked and interpreted. It
// either names a point-file kind (GDAL_OGR, KML, GPX, NMEA), which becomes the side's
// `dataFileKind`, or it is a coordinate format of letters (model/names.h `CoordinateFormat`):
// X Y Z geocentric, L P geographic, E N projected, H ellipsoidal and V vertical height, I an id,
// and the output suffixes CS (convergence and scale) and D (deflection of the vertical). The
// letters must form whole groups (X Y Z; L with P; E with N; in any order but XYZ); they decide
// the kind of the input point, whether convergence and scale are computed, and which CRS ids the
// run needs. Letter tests are case-sensitive.
//
// Errors are thrown as texts; the record keeps what was set before the error.
#ifndef ORVEX_PROCESSING_FORMATS_H
#define ORVEX_PROCESSING_FORMATS_H

#include <string>

#include "model/records.h"

class GeodeticSet;

// The side names accepted by `CheckEndpointFormat`.
inline const std::string SourceSide = "source";
inline const std::string TargetSide = "target";

// Refuses a side (`side` "source" or "target"; any other text checks nothing) whose angular
// unit is named but is none of RADIANS, SECONDS, DEGREES, DMS, DM, GONS, whatever its format
// ("The target format ENH.METERS.FURLONGS: \"FURLONGS\" is not an angular unit (one of:
// RADIANS, SECONDS, DEGREES, DMS, DM, GONS)"). An empty unit passes. The display digits of a run
// (`SetDisplayDigits`) are set only after this check of the target side.
void CheckAngularUnit(const OptionsRecord* record, const std::string& side);

// Checks and interprets one side's format; `side` is "source" or "target" (exact), any other
// text checks an empty format and sets nothing.
// - The side's angular unit first (`CheckAngularUnit`).
// - Point-file kinds: an empty source format, or an empty or "GDAL_OGR" target format, sets the
//   side's `dataFileKind` to GDAL_OGR; a format equal to GDAL_OGR, KML, GPX or NMEA sets that
//   kind. The check ends there. Any other text (BASIC included) is read as letters and the side
//   keeps its kind.
// - Groups: an 'X' must start "XYZ", and 'Y' or 'Z' need the 'X'; 'L' and 'P' go together, 'E'
//   and 'N' too; with neither L P nor E N, an 'H' counts as geographic. A broken group throws
//   "Invalid geodetic format (must contain XYZ/EN/NE/LP/PL): " + format.
// - A format with a group needs the side's geodetic CRS id ("The geodetic CRS id should be
//   defined"), unless the run is a `getUom` query.
// - Source side: the embedded point's `coordinateKind` becomes 1 (XYZ), else 2 (L P), else 3
//   (E N); no group keeps it.
// - A `getUom` query sets the side's `geodeticCRStype` in the same way (no group keeps it).
// - Unless the run is a list query (`IsListQuery`: the lists are asked for before the choices
//   are made): a 'V' needs the side's vertical CRS id ("The vertical CRS id should be defined");
//   a vertical CRS id other than "AUTHORITATIVE" needs a 'V' ("The source format LPH has no V
//   column for the vertical CRS SYNTHH"); an 'L' needs an angular unit on the side ("The source
//   format LPH.METERS needs an angular unit for the longitude and latitude
//   (LPH.METERS.DEGREES)"); a letter of a length (X Y Z E N H V) needs the linear unit METERS or
//   none ("The target format ENH.FEET needs the linear unit METERS (ENH.METERS)").
// - A 'C' must be followed by 'S': then `printCSflag` := 1; else `printCSflag` := 0 and
//   "Invalid argument: " + format. A 'D' sets `printCSflag` := 1. The flag is never cleared by a
//   format without these letters.
void CheckEndpointFormat(OptionsRecord* record, const std::string& side);

// `CheckEndpointFormat` of the source side, then of the target side; then the separator, which
// must be empty, one character, a `FieldSeparator` name or the two characters backslash and 't'
// ("Unknown field separator: TAB (one character, or one of: Space, Comma, Semicolon,
// Tabulation)"); then, unless the run is a list query, convergence and scale (or the deflection,
// `printCSflag`) with a target format of letters need an angular unit on the target side ("The
// target format ENHCS.METERS needs an angular unit for the convergence (ENHCS.METERS.DEGREES)").
void CheckFormats(OptionsRecord* record);

// Refuses the letters of a run's formats that the CRS of their side cannot fill or read, once the
// catalogue is loaded and before any target is opened. `run` holds the formats that the points
// are read and written with (a KML or GPX side by its letters, `XmlSidesFitted`); a side whose
// geodetic CRS is not in `set`, or is no geocentric, geographic or projected CRS, is left to the
// set-up of the operation. On either side E and N (and C and S) need a projected CRS, X Y Z a
// geocentric one: a geographic target fills L P H only, a geocentric one X Y Z and L P H, a
// projected one E N, L P H and C S, and a source is read by its CRS's own coordinates. A source
// format must hold them: E N for a projected CRS, L P for a geographic one, X Y Z for a
// geocentric one. I, H, V and D fit every CRS. C or S asked of a target whose projection gives no
// convergence or scale error (`ProjectionWithoutConvergenceScale`) is refused too. The messages
// name the side, its format (a KML or GPX side by its kind) and the CRS (model/names.h
// FormatFitText). The run's own formats are checked: the legs of a chained operation, which go
// through the key frame in geographic degrees, are the operation's affair; the list queries do
// not come here.
void CheckFormatsFitCRS(const OptionsRecord& run, const GeodeticSet& set);

// Refuses, before a point or a data-file run opens or writes anything, a side whose point-file
// kind has no reader or writer. A single point (empty source pathname) and a text data file are
// read by their letters, so their source kind must be BASIC; a KML or GPX source is read by its
// own reader. Every target is written as text (BASIC), KML or GPX. Any other kind (UNDEFINED,
// GDAL_OGR, which the empty format gives, and NMEA) throws "No point reader for this source
// format: " or "No point writer for this target format: " followed by the kind's name; when the
// side's format is empty, "The source format should be defined (--sourceFormat)" or "The target
// format should be defined (--targetFormat)".
void CheckPointRunKinds(const OptionsRecord* record);

#endif  // ORVEX_PROCESSING_FORMATS_H
