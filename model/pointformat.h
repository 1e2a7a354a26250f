// Point output: the decimals that a display precision asks for, the writer of one point in the
// order of the letters of a format code (as one text line or as JSON members), one field as text
// for the graphical program, and the texts of the precision codes.
//
// Numbers are written in fixed notation in the classic locale. In the text form each field is
// right-justified in its width (the id left-justified); a field whose text fills its width is
// set apart from the field before it by one blank, so that every line reads back as
// blank-separated fields whatever the number of decimals.
#ifndef ORVEX_MODEL_POINTFORMAT_H
#define ORVEX_MODEL_POINTFORMAT_H

#include <ostream>
#include <string>

#include "model/records.h"

// Sets fixed notation, blank as fill character and the classic locale on a stream that receives
// points. Every such stream is prepared once before its first point.
void PrepareOutputStream(std::ostream& stream);

// Sets `display.linearDigits` and `display.angularDigits` (nothing else) for a display precision
// in metres (its absolute value; not finite counts as 0) and an output angular unit name (empty
// is DEGREES):
//   linear: 3 for a precision of 0 or below 1e-10, 0 from 1 m on, otherwise
//           |ceil(log10(p) - 0.5)| (0.001 gives 3);
//   angular: the same rule for a = one millionth of the precision taken as degrees, in the
//           unit (`UnitConvert`; for DMS and DM the size of that angle as a packed number,
//           0.36e-6 x p and 0.6e-6 x p), 0 when a is 0 or 1 or more (0.001 m gives 9 in DEGREES,
//           5 in SECONDS, 9 in DMS; 1e-5 m gives 11 in DMS).
// Throws the `UnitConvert` error for a unit that has no conversion.
void SetDisplayDigits(double precision, const std::string& unit, PointDisplaySpec* display);

// Writes the fields of one point for the letters of `format`, in order, with no line end.
// `*position` is the index of the letter being written, the number of letters on return.
//   I  the id, left-justified in 15 and one blank; an empty id writes nothing
//   X Y Z  linearDigits decimals, width linearDigits + 10
//   L P  angularDigits decimals, width 16 (L) and 15 (P); when the record's target angular unit
//        is DMS or DM, `FormatDMS`/`FormatDM` with the record's plainDMS, width 20 and 19
//   H  linearDigits decimals, width linearDigits + 7
//   E N  linearDigits decimals, width 13;  V  linearDigits decimals, width 10
//   C  6 decimals, width 13
//   S  the scale error in ppm, 1 decimal; with the record's noPrintSppm the scale factor
//      1 + S x 1e-6, 7 decimals; width 10
//   D  when operationFlags has the value 2: deflectionEta, a blank, deflectionXi, 1 decimal each
//      right-justified in 6 (also in JSON), in scientific notation when |eta| < 0.01
//   other letters write nothing.
// Then, when the record's target vertical CRS id is "AUTHORITATIVE", the vertical information
// (text: two blanks and " [ " + info + " ] " left-justified in 32); then the geodetic precision
// text when operationFlags has the value 1, the vertical one when it has the value 2 (text: in a
// field of 12, justified as the output before them: left after the id or the vertical
// information, right after a number).
// JSON form, when the record's outputFormat is JSON and its source pathname is empty (a single
// point): each letter is a text member "letter":"field" (escaped), members separated by "," and a
// line end, then the members vertical_info, geodetic_precision and vertical_precision under the
// same conditions. Throws "bad format" when the stream fails; what was written stays.
void WritePointRecord(std::ostream& stream, const OptionsRecord* record, const PointRecord* point,
                      int* position, const std::string& format);

// One field of the point as text, with no width: C 6 decimals; S 1 decimal (ppm); D eta, a
// blank and xi with 1 decimal each (scientific when |eta| < 0.01); X Y Z H E N V linearDigits
// decimals; L P by the point's display unit (DMS `FormatDMS`, DM `FormatDM` with the display
// plainDMS, otherwise angularDigits decimals); I the id; any other letter "".
std::string PointFieldText(const PointRecord* point, char letter);

// The value in fixed notation with 3 decimals, classic locale.
std::string FormatThreeDecimals(double value);

// The display text of a precision code: 8 "< 1 cm", 7 "< 2 cm", 1 and 11 "< 5 cm",
// 2 "5 / 10 cm", 3 "10 / 20 cm", 4 "20 / 50 cm", 10 "0.5 / 1 m", 5 "1 / 2 m", 6 "2 / 5 m",
// any other code "no info".
std::string PrecisionCodeText(int code);

#endif  // ORVEX_MODEL_POINTFORMAT_H
