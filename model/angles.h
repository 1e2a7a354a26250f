// Measure units and sexagesimal angles: conversion between units, the legacy unit codes, and the
// two sexagesimal notations of the system.
//
// Units (`MeasureUnit` indices of model/names.h). `UnitConvert` passes every angle and rate
// through decimal degrees with the factors below; lengths in METERS are never converted.
//   RADIANS  x 57.29577951308232 (back x 0.017453292519943295)
//   SECONDS  / 3600, GONS x 0.9, DEGPERMY x 1e-6, MASPERY / 3600000 (back: the inverse factor)
//   DMS, DM  the packed numbers below
// The conversions are exact to the last bits of a double but for two roundings of DMS: a packed
// DMS number's seconds are rounded to 1e-5" when it is read (0.2 mm on the ground at most), and
// degrees are made DMS with the minutes rounded to 1e-12' (6e-11", 2e-9 m).
//
// Packed numbers hold a sexagesimal angle in one decimal number, the sign on the whole value:
//   DM:  DD.MMmmm, degrees + minutes / 100                (45°30.5'    is 45.305)
//   DMS: DD.MMSSsss, degrees + minutes / 100 + seconds / 10000 (45°30'12.5" is 45.30125)
// Their magnitude must stay below 10000 (four digits of degrees): a packed value that is not
// finite or of 10000 or more is refused with ErrorCode[ERR_BAD_DMS_VALUE] + " : " + the value.
// A packed number is split by its decimal digits as written with 13 decimals, so that 45.30125
// gives exactly 12.5 seconds. The precision of a packed number is the count of its decimals: 2
// for whole minutes of a DM number, 4 for whole seconds of a DMS number, each further digit one
// decimal of the last part.
//
// Angle texts, as users type them: degrees, minutes and seconds set apart by the degree sign
// (UTF-8, 0xC2 0xB0), an apostrophe, a double quote or blanks, with a hemisphere letter or sign
// before or after (S and W make the angle negative), or one packed number.
#ifndef ORVEX_MODEL_ANGLES_H
#define ORVEX_MODEL_ANGLES_H

#include <string>
#include <string_view>

// A DM angle: sign, whole degrees, minutes with decimals.
struct DMParts {
    bool negative = false;
    int degrees = 0;
    double minutes = 0.0;
};

// A DMS angle: sign, whole degrees, whole minutes, seconds with decimals.
struct DMSParts {
    bool negative = false;
    int degrees = 0;
    int minutes = 0;
    double seconds = 0.0;
};

// `value` converted from the unit `from` to the unit `to` (MeasureUnit indices). The value is
// returned as it is when the units are equal, when it is 0, or when either unit is METERS.
// Throws "UnitConvert: unimplemented unit " + the unit index + " (value=" + the value + ")" for
// a unit without conversion (UNDEFINED, INCHES, PPM or an index outside the table; for the
// target unit the value is given in degrees), and the packed-value error for a DMS or DM value
// that cannot be split.
double UnitConvert(double value, int from, int to);

// Whether `name` is the name of an angular unit: RADIANS, SECONDS, DEGREES, DMS, DM or GONS.
bool IsAngularUnitName(const std::string& name);

// The refusal of `unitText` where an angular unit is needed: "\"" + unitText + "\"" +
// NotAngularUnitText + the six angular unit names, set apart by ", " + ")".
std::string NotAngularUnitMessage(const std::string& unitText);

// The unit name of a legacy unit code: "01"/"rad" RADIANS, "02"/"deg"/"dec" DEGREES, "03"/"gr"
// GONS, "05"/"sec" SECONDS, "10" DMS, "12" DM, "m" METERS, "ppm" PPM, "dpmy" DEGPERMY, "mpy"
// MASPERY; any other code is returned as it is.
std::string UnitCodeToKey(const std::string& code);

// Decimal degrees to a packed DM number. Non-finite values stay non-finite.
double DegreesToDM(double degrees);

// Decimal degrees to a packed DMS number, the minutes rounded to 1e-12' before they are split;
// minutes or seconds that round to 60 are carried into the next unit. Non-finite values stay
// non-finite.
double DegreesToDMS(double degrees);

// A packed DM number to decimal degrees (`SplitDMNormalized`).
double DMToDegrees(double packed);

// A packed DMS number to decimal degrees (`SplitDMSNormalized` with precision 9: seconds rounded
// to 1e-5").
double DMSToDegrees(double packed);

// The packed number of the parts: ±(minutes / 100 + degrees) and
// ±(minutes / 100 + degrees + seconds / 10000).
double ComposeDM(const DMParts& parts);
double ComposeDMS(const DMSParts& parts);

// The parts of a packed DM number, normalised: minutes above 90 lose 40 (a decimal borrow made
// sexagesimal: 45.99 is 45°59'), then minutes of 60 or more carry one degree.
void SplitDMNormalized(double packed, DMParts& parts);

// The parts of a packed DM number, the minutes rounded to precision - 2 decimals; minutes of
// exactly 60 or 100 after rounding carry one degree. Other minutes of 60 or more stay.
void SplitDM(double packed, DMParts& parts, int precision);

// The parts of a packed DMS number, normalised: the seconds rounded to precision - 4 decimals
// (tens or hundreds of seconds for a precision below 4); minutes and seconds above 90 lose 40;
// seconds of 60 or more carry one minute, minutes of 60 or more one degree.
void SplitDMSNormalized(double packed, DMSParts& parts, int precision);

// The parts of a packed DMS number, the seconds rounded to precision - 4 decimals; seconds of
// exactly 60 or 100 after rounding carry one minute, then minutes of exactly 60 or 100 one
// degree. Other values of 60 or more stay.
void SplitDMS(double packed, DMSParts& parts, int precision);

// Reads an angle text as a packed number. `kind` is "longitude DMS", "latitude DMS",
// "longitude DM" or "latitude DM": a kind holding "DMS" reads DMS, any other kind DM; a kind
// holding "longitude" accepts the hemisphere marks - + W w E e and blanks before and after the
// angle, one holding "latitude" - + N n S s and blanks, any other kind none.
// Accepted texts (the whole text must be of one form):
//   DMS kind: D°M'S" (degrees, minutes, seconds with decimals; the marks may be blanks), or D°M'
//   DM kind:  D°M' (minutes with decimals)
//   any kind: one number, taken as a packed number (45.3012 is 45°30'12")
// The hemisphere marks before and after the angle give the sense of the whole angle: a '-' before
// it, or S, s, W, w before or after it, make the result negative ("-0 34 00" is 0°34' W). A sign
// after the angle, more than one sign, or marks of both senses ("-45 N", "N 45 S") are refused
// as a text of no accepted form.
// Strict mode throws "Bad DMS value : " + text for a text of no accepted form (DM kinds too),
// and "Bad DMS value : " + text (DMS) or "Bad DM value : " + text (DM) for minutes or seconds
// outside 0 to 59 (60 excluded) or a packed number of 10000 or more. Otherwise a text of no
// accepted form, or a number beyond the range of a double, gives 0, and out-of-range parts are
// returned as they are. The text is read in one pass, whatever its length.
double ParseAngleText(std::string_view text, std::string_view kind, bool strict);

// True when the whole text is of one form that `ParseAngleText` accepts for `kind` (whatever
// the range of its parts).
bool IsAngleText(std::string_view text, std::string_view kind);

// A packed DM or DMS value as text, rounded to its last shown digit, a rounded 60 carried into
// the next unit (45.597 as DM with whole minutes reads 46°00'). `kind` is "lat" or "lon"; any
// other kind gives "". A negative precision is 0; precisions above 40 write 40 decimals. The
// value is split with 13 decimals, or with as many as are shown up to 20 (a double below 10000
// holds no more).
//   Not plain: the packed number in fixed notation with `precision` decimals ("45.3013").
//   Plain: degrees ("%02d°" for "lat", "%03d°" for "lon"), then
//     DM:  precision 0: nothing; 1 or 2: whole minutes "MM'"; 3 and more: minutes with
//          precision - 2 decimals, zero-padded to precision + 1 characters, then "'";
//     DMS: precision 0: nothing; 1 or 2: whole minutes "MM'"; 3 or 4: minutes and whole seconds
//          "MM'SS\""; 5 and more: seconds with precision - 4 decimals, zero-padded to
//          precision - 1 characters, then '"';
//   then the hemisphere letter and a blank: "N " or "S " for "lat", "E " or "W " for "lon".
// An angle that rounds to zero at the precision shown is positive: no minus sign, N or E.
// Numbers are written in the classic locale. Throws the packed-value error for a value that is
// not finite or of 10000 or more.
std::string FormatDM(double packed, std::string_view kind, int precision, bool plain);
std::string FormatDMS(double packed, std::string_view kind, int precision, bool plain);

#endif  // ORVEX_MODEL_ANGLES_H
