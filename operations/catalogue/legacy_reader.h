// The legacy text catalogue: one object per line, each line opened by a key word; read into a
// `LegacyMetadataSet`, which the XML writer (legacy_writer.h) turns into an XML catalogue.
//
// The text file:
//   - Lines end at LF, CR or CR LF (`ReadTextLine`, model/text.h). Lines are read whole up to
//     `LegacyMaxLineLength` characters; a longer line is an error naming the line.
//   - The first token of a line is delimited by blanks, the others by blanks and TABs. A "rest"
//     field is the next token and every further token, joined by single blanks.
//   - Header line: the first line whose first token contains "ORVEX" or "TT"; its next token is
//     the catalogue version ("V4" when there is none). Lines before it are key lines of "V4".
//   - Key lines: the first token is one of the keys below (case-sensitive); any other line
//     (comments, blank lines, other words) is skipped.
//   - Number fields are decimal numbers ('.' as decimal mark, optional sign and exponent) or,
//     where an integer is read, decimal integers; a field that is present but is no such number
//     (or is not finite) is an error naming the line and the field. Fields missing at the end of
//     a line read as 0 or "", but every line holds at least the fields its key needs (below).
//
// Key lines, fields in line order after the key (the count of fields needed in brackets):
//   KEYREG  code of the key geodetic system [0; a line without it changes nothing]
//   ELG     code, a, b, inverse flattening, e2 (metres), name (rest) [2]
//   LGO     code, unit code, longitude from Greenwich in that unit, name (rest) [3]
//   REG     code, ellipsoid code, prime meridian code, dimension ("2D", "3D", "4D"), in "V5"
//           the CRS id base, then the name (rest); in "V4" the base is the first word of the
//           name, in any other version "" [4]
//   REA     code, in "V5" the vertical CRS id, the name (rest); in "V4" the id is the first word
//           of the name, in any other version "" [2]
//   TSG0    source, target, tx, ty, tz (metres) [5]
//   TSG     id, source, target, precision code (int), TX, TY, TZ (m), D (ppm), RX, RY, RZ
//           (arc seconds), their seven rates, the epoch of the parameters [11]; kept only when
//           source and target differ
//   TSV     id, geodetic system code, second vertical system code, vertical system code,
//           precision code, offset (m), two angles in degrees, two angles in arc seconds [6];
//           the angles are stored in radians in the order third, fourth, first, second; a
//           geodetic or second vertical code whose number value is 0 is stored as ""
//   PRC     code, variant (int), in "V4" one skipped field, X0, Y0, prime meridian code, angle
//           unit code, LAMBDA0, PHI0, K0, PHI1, PHI2, a further number, projection type (int),
//           name (rest) [13, in "V4" 14]; the code "UTM" with the variant 999999 [2] stands for
//           the 120 UTM projections UTM1N, UTM1S ... UTM60S
//   PROJ    geodetic system code, projection code, bounds unit code, west, south, east, north,
//           projected CRS id, name (rest) [8]; the projection code "UTM" [2], followed by the
//           base of the CRS ids (default the system code), stands for the 120 UTM zones
//   GR1D    grid file, geodetic system code, vertical system code, second vertical system code
//           [3]
//   GR3D    grid file, source, target (rest) [3]
//   ZNE     code of the object it bounds, unit code, west, south, east, north [6]
//   PMM     geodetic system code, plate code, rates of TX, TY, TZ, RX, RY, RZ, further text
//           (rest) [8]
//   GRMM    grid file, geodetic system code (rest) [2]
//   TYPCOOR, UNIT  two texts, the second the rest of the line [0]
// A source or target text (TSG0, TSG, GR3D) is a geodetic system code, optionally followed by
// "@" and an epoch in decimal years. Unit codes are those of `UnitCodeToKey` (model/angles.h).
#ifndef ORVEX_OPERATIONS_CATALOGUE_LEGACY_READER_H
#define ORVEX_OPERATIONS_CATALOGUE_LEGACY_READER_H

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "operations/catalogue/catalogue_values.h"

// The longest line the reader takes. Records come only from the file's lines (a UTM line appends
// its fixed 120), so their number follows the file's size and has no cap of its own.
constexpr std::size_t LegacyMaxLineLength = 65536;

struct LegacyELG {
    std::string code;
    double a = 0.0;  // semi-major axis, metres
    double b = 0.0;  // semi-minor axis, metres
    double inverseFlattening = 0.0;
    double e2 = 0.0;  // squared eccentricity
    std::string name;
};

struct LegacyLGO {
    std::string code;
    std::string unitCode;    // unit of the longitude
    double longitude = 0.0;  // from Greenwich, in that unit
    std::string name;
};

struct LegacyREG {
    std::string code;
    std::string ellipsoidCode;  // an ELG code
    std::string meridianCode;   // an LGO code
    std::string dimension;      // "2D", "3D", "4D"
    std::string crsIdBase;      // base of the ids of its CRSs
    std::string name;
    double meridianLongitude = 0.0;  // of its prime meridian, radians (filled after reading)
};

struct LegacyREA {
    std::string code;
    std::string verticalCrsId;
    std::string name;
};

struct LegacyTSG0 {
    std::string source;
    std::string target;
    double tx = 0.0;
    double ty = 0.0;
    double tz = 0.0;
};

struct LegacyTSG {
    std::string id;
    std::string source;
    std::string target;
    int precisionCode = 0;
    HelmertValues parameters{};  // TX, TY, TZ, D, RX, RY, RZ and their rates
    double epoch = 0.0;          // of the parameters, decimal years
};

struct LegacyTSV {
    std::string id;
    std::string geodeticCode;  // "" when none
    std::string verticalCode;
    std::string secondVerticalCode;  // "" when none
    int precisionCode = 0;
    std::array<double, 5> values{};  // offset (m), then the third, fourth, first, second angle
};

struct LegacyPRC {
    std::string code;
    int variant = 0;
    double x0 = 0.0;
    double y0 = 0.0;
    std::string meridianCode;
    std::string unitCode;  // unit of the angles
    double lambda0 = 0.0;
    double phi0 = 0.0;
    double k0 = 0.0;
    double phi1 = 0.0;
    double phi2 = 0.0;
    double further = 0.0;
    int projectionType = 0;
    std::string name;
};

struct LegacyPROJ {
    std::string systemCode;
    std::string projectionCode;  // a PRC code
    std::string unitCode;        // unit of the bounds
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
    std::string crsId;
    std::string name;
};

struct LegacyGR1D {
    std::string gridFile;
    std::string geodeticCode;
    std::string verticalCode;
    std::string secondVerticalCode;
};

struct LegacyGR3D {
    std::string gridFile;
    std::string source;
    std::string target;
};

struct LegacyZNE {
    std::string code;  // of the REG, REA, TSG or TSV it bounds
    std::string unitCode;
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;
};

struct LegacyPMM {
    std::string plateCode;
    std::string systemCode;
    std::array<double, 6> rates{};  // of TX, TY, TZ, RX, RY, RZ
    std::string further;
};

struct LegacyGRMM {
    std::string gridFile;
    std::string systemCode;
};

struct LegacyTextPair {
    std::string first;
    std::string second;
};
using LegacyTYPCOOR = LegacyTextPair;
using LegacyUNIT = LegacyTextPair;

// The records of one legacy catalogue, in file order, and the code of its key geodetic system.
struct LegacyMetadataSet {
    std::vector<LegacyELG> vELG;
    std::vector<LegacyLGO> vLG0;
    std::vector<LegacyREG> vREG;
    std::vector<LegacyREA> vREA;
    std::vector<LegacyTSG0> vTSG0;
    std::vector<LegacyTSG> vTSG;
    std::vector<LegacyTSV> vTSV;
    std::vector<LegacyPRC> vPRC;
    std::vector<LegacyPROJ> vPROJ;
    std::vector<LegacyGR1D> vGR1D;
    std::vector<LegacyGR3D> vGR3D;
    std::vector<LegacyZNE> vZNE;
    std::vector<LegacyPMM> vPMM;
    std::vector<LegacyGRMM> vGRMM;
    std::vector<LegacyTYPCOOR> vTYPCOOR;
    std::vector<LegacyUNIT> vUNIT;
    std::string KEYREG;
};

// Appends the records of the legacy catalogue at `path` to `lms`, then gives every REG the
// longitude (radians) of the first LGO of its meridian code (0 without one). Throws
// "Bad Metadata filename." + ": " + path when the file cannot be opened; path + ":" + line
// number + ": " + the fault for a line that is too long, too short, holds a field that is no
// number (or no finite one) or an angle's unit code (LGO, PRC, PROJ, ZNE) that names no angular
// unit. Records read before an error stay in `lms`.
void ReadLegacyMetadata(const std::string& path, LegacyMetadataSet& lms);

#endif  // ORVEX_OPERATIONS_CATALOGUE_LEGACY_READER_H
