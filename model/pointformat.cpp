// Display digits, the point writer, single fields and precision texts.
#include "model/pointformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string_view>

#include "model/angles.h"
#include "model/json.h"
#include "model/names.h"
#include "model/text.h"

namespace {

// NumberChars holds the decimals to this limit, which bounds the longest fixed text of a finite
// double: 309 digits, a sign, a point and 100 decimals make 411 characters, within kNumberBuffer.
constexpr int kMaxDecimals = 100;
// 309 integer digits, sign, point and the decimals.
constexpr std::size_t kNumberBuffer = 320 + kMaxDecimals;

const std::string kVerticalInfoKey = "vertical_info";
const std::string kGeodeticPrecisionKey = "geodetic_precision";
const std::string kVerticalPrecisionKey = "vertical_precision";

// A number written into a caller's buffer, fixed or scientific, classic notation; a value that
// rounds to zero has no sign.
std::string_view NumberChars(char* buffer, double value, int decimals, bool scientific = false) {
    // The buffer must have kNumberBuffer characters. The returned view is to be used before the
    // buffer is written again, which is why a pair of numbers needs two buffers. With 3 decimals,
    // -0.0004 gives "0.000" and not "-0.000".
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const auto result = std::to_chars(
        buffer, buffer + kNumberBuffer, value,
        scientific ? std::chars_format::scientific : std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return std::string_view();
    return UnsignedZeroText(
        std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// The size of `degrees` (a small angle) in `unit`. A packed sexagesimal number is sized by the
// place of its last part: seconds / 10000 for DMS (0.36 per degree), minutes / 100 for DM (0.6
// per degree); its text form, whose rounding would swallow a small angle, is not used. Any other
// unit converts (`UnitConvert`, which throws for a unit it cannot convert).
double AngularStep(double degrees, int unit) {
    if (unit == DMS) return degrees * 3600.0 / 10000.0;
    if (unit == DM) return degrees * 60.0 / 100.0;
    return std::fabs(UnitConvert(degrees, DEGREES, unit));
}

int DigitsOf(double value) {
    // |ceil(log10(value) - 0.5)| for 0 < value < 1.
    return static_cast<int>(std::fabs(std::ceil(std::log10(value) - 0.5)));
}

// Writes the fields of one point: justification and widths in the text form, members in the
// JSON form, and one blank between two fields that would otherwise touch.
class FieldWriter {
  public:
    FieldWriter(std::ostream& out, bool json) : out_(out), json_(json) {}

    // Starts the member of `key` in the JSON form.
    void BeginMember(std::string_view key) {
        // In the JSON form each BeginMember needs its EndMember, with the fields of the value
        // between them. The separator goes before every member but the first, so no comma trails.
        // Enclosing braces are left to the caller.
        if (!json_) return;
        if (!first_) out_ << ",\n";
        first_ = false;
        out_ << '"';
        WriteEscaped(key);
        out_ << "\":\"";
    }

    void EndMember() {
        if (json_) out_ << '"';
    }

    // One field: padded to `width` (text form) with the justification asked for.
    void Field(std::string_view text, int width, bool left) {
        // Width and justification have no meaning inside a JSON value, so only the characters are
        // written and the state of the text columns is not touched.
        if (json_) {
            WriteEscaped(text);
            return;
        }
        const std::size_t length = text.size();
        // A text longer than its width is never cut: it gets no padding and pushes the later
        // columns to the right.
        const std::size_t pad = width > 0 && length < static_cast<std::size_t>(width)
                                    ? static_cast<std::size_t>(width) - length
                                    : 0;
        // Padding on the left already separates a right-justified field. With width 13, "123.000"
        // brings six blanks of its own, while a text of 14 characters brings none and gets one
        // blank below if the previous output did not end in one. The length test also keeps
        // front() away from an empty text.
        const bool startsBlank = left ? (length == 0 ? pad > 0 : text.front() == ' ') : pad > 0;
        if (!startsBlank && !endsBlank_ && (length > 0 || pad > 0)) out_.put(' ');
        if (left) {
            out_.write(text.data(), static_cast<std::streamsize>(length));
            Blanks(pad);
        } else {
            Blanks(pad);
            out_.write(text.data(), static_cast<std::streamsize>(length));
        }
        // A field that wrote nothing leaves the state as it was, so the next field still sees how
        // the line really ends.
        if (length + pad > 0) {
            // A left-justified field ends with its padding, a right-justified one with its text.
            endsBlank_ = (left && pad > 0) || length == 0 || text.back() == ' ';
        }
        lastLeft_ = left;
    }

    // A field with the justification of the output written just before it.
    void FieldKeepingJustification(std::string_view text, int width) {
        // Follows the last call of Field: right-justified after a number, left-justified after the
        // vertical information. Raw does not change it, and with no field before it the text is
        // right-justified.
        Field(text, width, lastLeft_);
    }

    // Text written as it is (text form only).
    void Raw(std::string_view text) {
        if (json_ || text.empty()) return;
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        endsBlank_ = text.back() == ' ';
    }

    // A text member "key":"value" after the others (JSON form).
    void Member(const std::string& key, const std::string& value) {
        // Writes a complete member and does not test for the JSON form itself, so call it only in
        // that form and after EndMember.
        if (!first_) out_ << ",\n";
        first_ = false;
        out_ << JsonTextMember(key, value);
    }

    bool Json() const { return json_; }

  private:
    void Blanks(std::size_t count) {
        static constexpr char blanks[] = "                                ";
        // The size without the terminating zero. The loop leaves at most one chunk, possibly of no
        // characters, for the last write.
        constexpr std::size_t chunk = sizeof blanks - 1;
        for (; count > chunk; count -= chunk) out_.write(blanks, chunk);
        out_.write(blanks, static_cast<std::streamsize>(count));
    }

    void WriteEscaped(std::string_view text) {
        // Plain ASCII goes straight to the stream, without the temporary string that JsonEscape
        // needs. Quotes, backslashes, control characters and bytes from 0x80 up take the slower
        // way.
        bool plain = true;
        for (const char c : text) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\' || u < 0x20 || u >= 0x80) {
                plain = false;
                break;
            }
        }
        if (plain) {
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        } else {
            out_ << JsonEscape(std::string(text));
        }
    }

    std::ostream& out_;
    bool json_;
    bool first_ = true;
    bool endsBlank_ = true;  // the line start, or what the caller wrote before, needs no blank
    bool lastLeft_ = false;
};

void ThrowIfFailed(const std::ostream& stream) {
    if (stream.fail()) throw PointReadStatus[READ_BAD_FORMAT];
}

// The deflection pair: eta, a blank, xi, each right-justified in `width`, in both forms (the
// JSON value holds the same characters as the text).
void WriteDeflection(FieldWriter& writer, const PointRecord& point, int width) {
    char eta[kNumberBuffer];
    char xi[kNumberBuffer];
    // Eta alone chooses the notation, so both numbers of a pair look alike: eta 0.005 with xi 12.3
    // gives "5.0e-03" and "1.2e+01". In fixed form with one decimal such an eta would read as 0.0.
    const bool scientific = std::fabs(point.deflectionEta) < 0.01;
    const std::string_view etaText = NumberChars(eta, point.deflectionEta, 1, scientific);
    const std::string_view xiText = NumberChars(xi, point.deflectionXi, 1, scientific);
    if (writer.Json()) {
        // Room for two numbers of the greatest length and the blank between them. The padding fits
        // as well, as long as `width` stays below kNumberBuffer.
        char pair[2 * kNumberBuffer + 64];
        // Writes `text` right-justified from position `at` and returns the position after it; a
        // text longer than `width` is written whole.
        const auto padded = [&](std::size_t at, std::string_view text) {
            std::size_t n = at;
            for (std::size_t i = text.size(); i < static_cast<std::size_t>(width); ++i) {
                pair[n++] = ' ';
            }
            for (const char c : text) pair[n++] = c;
            return n;
        };
        std::size_t length = padded(0, etaText);
        pair[length++] = ' ';
        length = padded(length, xiText);
        // The padding is already part of the value, hence width 0.
        writer.Field(std::string_view(pair, length), 0, false);
        return;
    }
    writer.Field(etaText, width, false);
    // This blank is written even where the next field starts with padding. Field then sees that
    // the line ends in a blank and adds no second one.
    writer.Raw(" ");
    writer.Field(xiText, width, false);
}

}  // namespace

void PrepareOutputStream(std::ostream& stream) {
    // The settings stay on the stream after the call. The numbers of WritePointRecord are formed
    // by std::to_chars and do not depend on them; they matter for values that are sent to the
    // stream with <<.
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.fill(' ');
}

void SetDisplayDigits(double precision, const std::string& unit, PointDisplaySpec* display) {
    const std::string unitName = unit.empty() ? MeasureUnit[DEGREES] : unit;
    // The sign of the precision is ignored, and NaN counts as 0.
    double p = std::fabs(precision);
    if (std::isnan(p)) p = 0.0;

    // No usable precision means three decimals. The test also keeps zero away from DigitsOf, where
    // the logarithm would be infinite and its conversion to int undefined.
    if (p == 0.0 || p < 1e-10) {
        display->linearDigits = 3;
    } else if (p >= 1.0) {
        display->linearDigits = 0;
    } else {
        display->linearDigits = DigitsOf(p);
    }

    // One unit of linear precision counts as a millionth of a degree. A precision of 1 thus gives
    // 1e-6, or 6 digits, in degrees, and about 1.75e-8, or 8 digits, in radians. A unit that
    // cannot be converted throws here, after `linearDigits` has been set.
    const double a = AngularStep(p * 1e-6, NameToIndex(unitName, MeasureUnit));
    // DigitsOf takes only values between 0 and 1, so the others get no decimals. A precision of 0
    // therefore gives 3 linear digits but 0 angular ones.
    if (a == 0.0 || a >= 1.0 || !std::isfinite(a)) {
        display->angularDigits = 0;
    } else {
        display->angularDigits = DigitsOf(a);
    }
}

void WritePointRecord(std::ostream& stream, const OptionsRecord* record, const PointRecord* point,
                      int* position, const std::string& format) {
    // Points that come from a source file are written in text columns even when JSON output is
    // asked for.
    const bool json = IsJsonOutput(record->outputFormat) && record->source.pathname.empty();
    const PointDisplaySpec& display = point->display;
    const bool dms = record->target.angularUnit == MeasureUnit[DMS];
    const bool dm = record->target.angularUnit == MeasureUnit[DM];
    FieldWriter writer(stream, json);
    // Shared by all the numeric fields, so each number must be written out before the next one is
    // formed.
    char number[kNumberBuffer];

    const int count = static_cast<int>(format.size());
    // The caller's `position` is the loop counter: when a write throws, it holds the index of the
    // letter that failed, and after a full run it equals the length of `format`.
    for (*position = 0; *position < count; ++*position) {
        const char letter = format[static_cast<std::size_t>(*position)];
        writer.BeginMember(std::string_view(&letter, 1));
        switch (letter) {
            case 'I':
                // In the text form an empty identifier takes no column at all, so the line starts
                // with the next field. The JSON form keeps the member with an empty value.
                if (json) {
                    writer.Field(point->id, 0, true);
                } else if (!point->id.empty()) {
                    writer.Field(point->id, 15, true);
                    writer.Raw(" ");
                }
                break;
            case 'X':
            case 'Y':
            case 'Z': {
                const double v = letter == 'X' ? point->X : letter == 'Y' ? point->Y : point->Z;
                // The width grows with the decimals: 3 decimals make 13 characters, which leaves 9
                // for the sign and the integer digits beside the point.
                writer.Field(NumberChars(number, v, display.linearDigits),
                             display.linearDigits + 10, false);
                break;
            }
            case 'L':
            case 'P': {
                const bool longitude = letter == 'L';
                const double v = longitude ? point->L : point->P;
                const char* tag = longitude ? "lon" : "lat";
                if (dms || dm) {
                    const std::string text =
                        dms ? FormatDMS(v, tag, display.angularDigits, record->plainDMS)
                            : FormatDM(v, tag, display.angularDigits, record->plainDMS);
                    writer.Field(text, longitude ? 20 : 19, false);
                } else {
                    writer.Field(NumberChars(number, v, display.angularDigits), longitude ? 16 : 15,
                                 false);
                }
                break;
            }
            case 'H':
                writer.Field(NumberChars(number, point->H, display.linearDigits),
                             display.linearDigits + 7, false);
                break;
            case 'E':
            case 'N':
                // The width is fixed here, so more decimals leave fewer places for the integer
                // part. A number that outgrows it is still kept apart from its neighbour by Field.
                writer.Field(
                    NumberChars(number, letter == 'E' ? point->E : point->N, display.linearDigits),
                    13, false);
                break;
            case 'V':
                writer.Field(NumberChars(number, point->V, display.linearDigits), 10, false);
                break;
            case 'C':
                writer.Field(NumberChars(number, point->C, 6), 13, false);
                break;
            case 'S':
                // With the flag the value is written as 1 + S x 1e-6, where 7 decimals keep a
                // tenth of a unit of S: -400 gives 0.9996000. Otherwise S itself is written with
                // one decimal.
                if (record->noPrintSppm) {
                    writer.Field(NumberChars(number, 1.0 + point->S * 1e-6, 7), 10, false);
                } else {
                    writer.Field(NumberChars(number, point->S, 1), 10, false);
                }
                break;
            case 'D':
                // Without bit 2 the text form writes nothing for this letter, while the JSON form
                // keeps the member with an empty value. An unknown letter behaves the same way.
                if (point->operationFlags & 2) WriteDeflection(writer, *point, 6);
                break;
            default:
                break;
        }
        writer.EndMember();
        // Checked after each letter, so that `position` still points at the failing one when this
        // throws.
        ThrowIfFailed(stream);
    }

    if (record->target.verticalCRSid == AuthoritativeVerticalCRSId) {
        if (json) {
            writer.Member(kVerticalInfoKey, point->verticalInfo);
        } else {
            writer.Raw("  ");
            // The brackets belong to the text form only. This field is left-justified, so the
            // precision texts that follow it are left-justified too.
            writer.Field(" [ " + point->verticalInfo + " ] ", 32, true);
        }
    }
    // The bits are independent: with both set, the geodetic precision comes first and the vertical
    // one after it. Bit 2 also governs the deflection pair above.
    if (point->operationFlags & 1) {
        if (json) {
            writer.Member(kGeodeticPrecisionKey, PrecisionCodeText(point->geodeticPrecisionCode));
        } else {
            writer.FieldKeepingJustification(PrecisionCodeText(point->geodeticPrecisionCode), 12);
        }
    }
    if (point->operationFlags & 2) {
        if (json) {
            writer.Member(kVerticalPrecisionKey, PrecisionCodeText(point->verticalPrecisionCode));
        } else {
            writer.FieldKeepingJustification(PrecisionCodeText(point->verticalPrecisionCode), 12);
        }
    }
    ThrowIfFailed(stream);
}

// Gives the bare text of one field, without padding or separators. Unlike WritePointRecord it has
// no options record: `S` is always written as it stands, and the deflection pair does not depend
// on `operationFlags`.
std::string PointFieldText(const PointRecord* point, char letter) {
    const PointDisplaySpec& display = point->display;
    char number[kNumberBuffer];
    switch (letter) {
        case 'C':
            return std::string(NumberChars(number, point->C, 6));
        case 'S':
            return std::string(NumberChars(number, point->S, 1));
        case 'D': {
            // The same limit as in WriteDeflection; change both together, or the two outputs will
            // differ in notation.
            const bool scientific = std::fabs(point->deflectionEta) < 0.01;
            std::string text(NumberChars(number, point->deflectionEta, 1, scientific));
            text += ' ';
            text += NumberChars(number, point->deflectionXi, 1, scientific);
            return text;
        }
        case 'X':
            return std::string(NumberChars(number, point->X, display.linearDigits));
        case 'Y':
            return std::string(NumberChars(number, point->Y, display.linearDigits));
        case 'Z':
            return std::string(NumberChars(number, point->Z, display.linearDigits));
        case 'H':
            return std::string(NumberChars(number, point->H, display.linearDigits));
        case 'E':
            return std::string(NumberChars(number, point->E, display.linearDigits));
        case 'N':
            return std::string(NumberChars(number, point->N, display.linearDigits));
        case 'V':
            return std::string(NumberChars(number, point->V, display.linearDigits));
        case 'L':
        case 'P': {
            const bool longitude = letter == 'L';
            const double v = longitude ? point->L : point->P;
            const char* tag = longitude ? "lon" : "lat";
            // The unit and the plain form come from the point's own display settings, whereas
            // WritePointRecord takes them from the options record. The two agree only when the
            // caller has filled both alike.
            if (display.angularUnit == MeasureUnit[DMS]) {
                return FormatDMS(v, tag, display.angularDigits, display.plainDMS);
            }
            if (display.angularUnit == MeasureUnit[DM]) {
                return FormatDM(v, tag, display.angularDigits, display.plainDMS);
            }
            return std::string(NumberChars(number, v, display.angularDigits));
        }
        case 'I':
            return point->id;
        default:
            return std::string();
    }
}

std::string FormatThreeDecimals(double value) {
    char number[kNumberBuffer];
    return std::string(NumberChars(number, value, 3));
}

std::string PrecisionCodeText(int code) {
    // Entry 0 stands in for 0, negative codes and codes beyond the table, so every int yields a
    // text.
    return code > 0 && code < PrecisionCodeDisplayCount ? PrecisionCodeDisplay[code]
                                                        : PrecisionCodeDisplay[0];
}
