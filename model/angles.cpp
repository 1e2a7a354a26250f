// Unit conversion, packed sexagesimal numbers, angle texts and their formatting.
#include "model/angles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "model/names.h"
#include "model/text.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPackedLimit = 10000.0;
// Decimals of a packed number as it is split; the seconds of a DMS number keep 9 of them.
constexpr int kSplitDecimals = 13;
// The most decimals a packed number is split with to be shown: more than a double below 10000
// holds (17 significant digits).
constexpr int kMaxSplitDecimals = 20;
constexpr int kMaxFormatPrecision = 40;
// Degrees are made DMS with their minutes rounded to 1e-12' (6e-11", 2e-9 m on the ground): far
// above the rounding noise of a double, far below any display precision.
constexpr double kMinuteSteps = 1e12;

const std::string kDegreeSign = "\xC2\xB0";

[[noreturn]] void ThrowBadPackedValue(double packed) {
    throw ErrorCode[ERR_BAD_DMS_VALUE] + BadValueSeparator + DoubleToText(packed);
}

[[noreturn]] void ThrowBadText(int code, std::string_view text) {
    throw ErrorCode[code] + BadValueSeparator + std::string(text);
}

// v rounded to `decimals` decimals (negative: to tens, hundreds...); more than 15 decimals round
// nothing that a split packed number holds.
double RoundTo(double v, int decimals) {
    if (decimals > 15) return v;
    const double c = std::pow(10.0, std::max(decimals, -20));
    return std::floor(c * v + 0.5) / c;
}

// The decimal digits of |packed| written with `count` decimals (13 to read a packed number, up
// to 20 to show it): the whole degrees and the digits after the point.
struct PackedDigits {
    int degrees = 0;
    int count = 0;
    char decimals[kMaxSplitDecimals] = {};
};

PackedDigits DigitsOfPacked(double packed, int count) {
    if (!std::isfinite(packed) || std::fabs(packed) >= kPackedLimit) ThrowBadPackedValue(packed);
    count = std::clamp(count, kSplitDecimals, kMaxSplitDecimals);
    char text[48];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(packed), std::chars_format::fixed, count);
    PackedDigits digits;
    digits.count = count;
    const char* p = text;
    while (p < written.ptr && *p != '.') digits.degrees = digits.degrees * 10 + (*p++ - '0');
    ++p;  // the point
    for (int i = 0; i < count && p < written.ptr; ++i) digits.decimals[i] = *p++;
    return digits;
}

// Reads `whole` digits, a point and the remaining digits of `d` from index `from` as a number.
double DigitsToNumber(const PackedDigits& d, int from, int whole) {
    char text[kMaxSplitDecimals + 2];
    int n = 0;
    for (int i = from; i < from + whole; ++i) text[n++] = d.decimals[i];
    text[n++] = '.';
    for (int i = from + whole; i < d.count; ++i) text[n++] = d.decimals[i];
    double value = 0.0;
    std::from_chars(text, text + n, value);
    return value;
}

void SplitDMText(double packed, DMParts& parts, int count = kSplitDecimals) {
    const PackedDigits d = DigitsOfPacked(packed, count);
    parts.negative = packed < 0;
    parts.degrees = d.degrees;
    parts.minutes = DigitsToNumber(d, 0, 2);
}

void SplitDMSText(double packed, DMSParts& parts, int count = kSplitDecimals) {
    const PackedDigits d = DigitsOfPacked(packed, count);
    parts.negative = packed < 0;
    parts.degrees = d.degrees;
    parts.minutes = (d.decimals[0] - '0') * 10 + (d.decimals[1] - '0');
    parts.seconds = DigitsToNumber(d, 2, 2);
}

// `SplitDMNormalized` and `SplitDMSNormalized` of a packed number split with `count` decimals.
void SplitDMNormalizedWith(double packed, DMParts& parts, int count) {
    SplitDMText(packed, parts, count);
    if (parts.minutes > 90.0) parts.minutes -= 40.0;
    if (parts.minutes >= 60.0) {
        parts.degrees += 1;
        parts.minutes -= 60.0;
    }
}

void SplitDMSNormalizedWith(double packed, DMSParts& parts, int precision, int count) {
    SplitDMSText(packed, parts, count);
    parts.seconds = RoundTo(parts.seconds, precision - 4);
    if (parts.minutes > 90) parts.minutes -= 40;
    if (parts.seconds > 90.0) parts.seconds -= 40.0;
    if (parts.seconds >= 60.0) {
        parts.minutes += 1;
        parts.seconds -= 60.0;
    }
    if (parts.minutes >= 60) {
        parts.minutes -= 60;
        parts.degrees += 1;
    }
}

// ------------------------------------------------------------------------------------------
// Angle text forms: each a sequence of character classes, each class repeated one or more
// times, or zero or more times when optional. The whole text must be of the form.
// ------------------------------------------------------------------------------------------

enum CharClass { kNone, kHemLon, kHemLat, kDigit, kNumber, kDegreeMark, kMinuteMark, kSecondMark };

bool InClass(CharClass cls, unsigned char c) {
    switch (cls) {
        case kNone:
            return false;
        case kHemLon:
            return c == '-' || c == '+' || c == 'W' || c == 'w' || c == 'E' || c == 'e' || c == ' ';
        case kHemLat:
            return c == '-' || c == '+' || c == 'N' || c == 'n' || c == 'S' || c == 's' || c == ' ';
        case kDigit:
            return c >= '0' && c <= '9';
        case kNumber:
            return (c >= '0' && c <= '9') || c == '.';
        case kDegreeMark:
            return c == 0xC2 || c == 0xB0 || c == ' ';
        case kMinuteMark:
            return c == '\'' || c == ' ';
        case kSecondMark:
            return c == '"' || c == ' ';
    }
    return false;
}

struct FormElement {
    CharClass cls;
    bool optional;
};

constexpr int kMaxElements = 8;

// True when the whole text is of the form (a set-of-states automaton: linear in the length of
// the text, no recursion, no allocation). State k: elements 0..k-1 are matched and the last
// character read belongs to element k-1.
bool MatchesForm(std::string_view text, const FormElement* form, int count) {
    std::uint32_t states = 1u;  // state 0: nothing read
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        std::uint32_t next = 0;
        for (int k = 0; k <= count; ++k) {
            if (!(states & (1u << k))) continue;
            if (k > 0 && InClass(form[k - 1].cls, c)) next |= 1u << k;
            for (int j = k; j < count; ++j) {
                if (InClass(form[j].cls, c)) next |= 1u << (j + 1);
                if (!form[j].optional) break;
            }
        }
        states = next;
        if (states == 0) return false;
    }
    for (int k = 0; k <= count; ++k) {
        if (!(states & (1u << k))) continue;
        bool rest = true;
        for (int j = k; j < count; ++j) rest = rest && form[j].optional;
        if (rest) return true;
    }
    return false;
}

// The forms of one kind of angle: A degrees minutes seconds, B degrees whole minutes, C degrees
// decimal minutes, D one number; each between two optional hemisphere groups.
bool MatchesAngleForm(std::string_view text, char form, CharClass hem) {
    FormElement elements[kMaxElements];
    int n = 0;
    elements[n++] = {hem, true};
    switch (form) {
        case 'A':
            elements[n++] = {kDigit, false};
            elements[n++] = {kDegreeMark, false};
            elements[n++] = {kDigit, false};
            elements[n++] = {kMinuteMark, false};
            elements[n++] = {kNumber, false};
            elements[n++] = {kSecondMark, true};
            break;
        case 'B':
            elements[n++] = {kDigit, false};
            elements[n++] = {kDegreeMark, false};
            elements[n++] = {kDigit, false};
            elements[n++] = {kMinuteMark, true};
            break;
        case 'C':
            elements[n++] = {kDigit, false};
            elements[n++] = {kDegreeMark, false};
            elements[n++] = {kNumber, false};
            elements[n++] = {kMinuteMark, true};
            break;
        default:
            elements[n++] = {kNumber, false};
            elements[n++] = {kDegreeMark, true};
            break;
    }
    elements[n++] = {hem, true};
    return MatchesForm(text, elements, n);
}

CharClass HemisphereClass(std::string_view kind) {
    return kind.find("longitude") != std::string_view::npos  ? kHemLon
           : kind.find("latitude") != std::string_view::npos ? kHemLat
                                                             : kNone;
}

// Takes the hemisphere groups off both ends of an angle text of an accepted form, leaving in
// `body` the angle itself, and reads its sense. The sign belongs to the whole angle, so that
// "-0 34 00" is as far west as "0 34 00 W". Refused (false): a sign after the angle, more than
// one sign, or marks of both senses ("-45 N", "N 45 S").
bool SplitHemisphereMarks(CharClass hem, std::string_view* body, bool* negative) {
    const std::string_view text = *body;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && InClass(hem, static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && InClass(hem, static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string_view before = text.substr(0, begin);
    const std::string_view after = text.substr(end);
    if (after.find_first_of("+-") != std::string_view::npos) return false;
    const std::size_t minus = std::count(before.begin(), before.end(), '-');
    const std::size_t plus = std::count(before.begin(), before.end(), '+');
    if (minus + plus > 1) return false;
    const auto has = [&](const char* letters) {
        return before.find_first_of(letters) != std::string_view::npos ||
               after.find_first_of(letters) != std::string_view::npos;
    };
    const bool southOrWest = minus > 0 || has("SsWw");
    const bool northOrEast = plus > 0 || has("NnEe");
    if (southOrWest && northOrEast) return false;
    *negative = southOrWest;
    *body = text.substr(begin, end - begin);
    return true;
}

// Characters between the number parts of an angle text.
bool IsPartSeparator(unsigned char c) {
    return c == 0xC2 || c == 0xB0 || c == '\'' || c == '"' || c == ' ' || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

// The first three number parts of the text and their count.
int NumberParts(std::string_view text, std::string_view parts[3]) {
    int count = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && IsPartSeparator(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= n) break;
        const std::size_t start = i;
        while (i < n && !IsPartSeparator(static_cast<unsigned char>(text[i]))) ++i;
        if (count < 3) parts[count] = text.substr(start, i - start);
        ++count;
    }
    return count;
}

// Rounding of split parts to the last shown unit: `level` 0 degrees, 1 minutes, 2 seconds, to
// `decimals` decimals of that unit (-1: tens); a rounded 60 is carried. An angle that rounds to
// zero has no sense: it is shown positive (no minus sign, the hemisphere N or E).
void RoundParts(DMSParts& p, int level, int decimals) {
    if (level == 2) {
        p.seconds = RoundTo(p.seconds, decimals);
    } else if (level == 1) {
        const double minutes = RoundTo(p.minutes + p.seconds / 60.0, decimals);
        p.minutes = static_cast<int>(minutes);
        p.seconds = 0.0;
    } else {
        if (p.minutes * 60.0 + p.seconds >= 1800.0) ++p.degrees;
        p.minutes = 0;
        p.seconds = 0.0;
    }
    if (p.seconds >= 60.0) {
        p.seconds -= 60.0;
        ++p.minutes;
    }
    if (p.minutes >= 60) {
        p.minutes -= 60;
        ++p.degrees;
    }
    if (p.degrees == 0 && p.minutes == 0 && p.seconds == 0.0) p.negative = false;
}

void RoundParts(DMParts& p, int level, int decimals) {
    if (level == 1) {
        p.minutes = RoundTo(p.minutes, decimals);
    } else {
        if (p.minutes >= 30.0) ++p.degrees;
        p.minutes = 0.0;
    }
    if (p.minutes >= 60.0) {
        p.minutes -= 60.0;
        ++p.degrees;
    }
    if (p.degrees == 0 && p.minutes == 0.0) p.negative = false;
}

void AppendPaddedInt(std::string& out, int value, int width) {
    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, value);
    const int length = static_cast<int>(written.ptr - text);
    if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
    out.append(text, written.ptr);
}

// A non-negative value in fixed notation, zero-padded on the left to `width` characters.
void AppendZeroPadded(std::string& out, double value, int decimals, int width) {
    std::string number;
    AppendFixed(number, value, decimals);
    if (static_cast<int>(number.size()) < width) {
        out.append(static_cast<std::size_t>(width) - number.size(), '0');
    }
    out += number;
}

void AppendDegrees(std::string& out, int degrees, bool latitude) {
    AppendPaddedInt(out, degrees, latitude ? 2 : 3);
    out += kDegreeSign;
}

void AppendHemisphere(std::string& out, bool negative, bool latitude) {
    out += latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    out += ' ';
}

}  // namespace

double UnitConvert(double value, int from, int to) {
    if (from == to) return value;
    if (value == 0.0 || from == METERS || to == METERS) return value;
    double degrees = 0.0;
    switch (from) {
        case RADIANS:
            degrees = value * kDegreesPerRadian;
            break;
        case SECONDS:
            degrees = value / 3600.0;
            break;
        case DEGREES:
            degrees = value;
            break;
        case DMS:
            degrees = DMSToDegrees(value);
            break;
        case DM:
            degrees = DMToDegrees(value);
            break;
        case GONS:
            degrees = value * 0.9;
            break;
        case DEGPERMY:
            degrees = value * 1e-6;
            break;
        case MASPERY:
            degrees = value / 3600000.0;
            break;
        default:
            throw UnitConvertUnimplemented + IntToText(from) + UnitConvertValueOpen +
                DoubleToText(value) + UnitConvertValueClose;
    }
    switch (to) {
        case RADIANS:
            return degrees * kRadiansPerDegree;
        case SECONDS:
            return degrees * 3600.0;
        case DEGREES:
            return degrees;
        case DMS:
            return DegreesToDMS(degrees);
        case DM:
            return DegreesToDM(degrees);
        case GONS:
            return degrees / 0.9;
        case DEGPERMY:
            return degrees * 1000000.0;
        case MASPERY:
            return degrees * 3600000.0;
        default:
            throw UnitConvertUnimplemented + IntToText(to) + UnitConvertValueOpen +
                DoubleToText(degrees) + UnitConvertValueClose;
    }
}

bool IsAngularUnitName(const std::string& name) {
    const int index = NameToIndex(name, MeasureUnit);
    return index >= RADIANS && index <= GONS;
}

std::string NotAngularUnitMessage(const std::string& unitText) {
    std::string text = "\"" + unitText + "\"" + NotAngularUnitText;
    for (int unit = RADIANS; unit <= GONS; ++unit) {
        text += (unit == RADIANS ? "" : ", ") + MeasureUnit[unit];
    }
    return text + ")";
}

std::string UnitCodeToKey(const std::string& code) {
    if (code == "01" || code == "rad") return MeasureUnit[RADIANS];
    if (code == "02" || code == "deg" || code == "dec") return MeasureUnit[DEGREES];
    if (code == "03" || code == "gr") return MeasureUnit[GONS];
    if (code == "05" || code == "sec") return MeasureUnit[SECONDS];
    if (code == "10") return MeasureUnit[DMS];
    if (code == "12") return MeasureUnit[DM];
    if (code == "m") return MeasureUnit[METERS];
    if (code == "ppm") return MeasureUnit[PPM];
    if (code == "dpmy") return MeasureUnit[DEGPERMY];
    if (code == "mpy") return MeasureUnit[MASPERY];
    return code;
}

double DegreesToDM(double degrees) {
    const double a = std::fabs(degrees);
    double d = std::trunc(a);
    double minutes = (a - d) * 60.0;
    if (minutes >= 60.0) {
        minutes -= 60.0;
        d += 1.0;
    }
    const double packed = minutes / 100.0 + d;
    return degrees < 0 ? -packed : packed;
}

double DegreesToDMS(double degrees) {
    const double a = std::fabs(degrees);
    double d = std::trunc(a);
    double m = std::floor(kMinuteSteps * ((a - d) * 60.0) + 0.5) / kMinuteSteps;
    double whole = std::trunc(m);
    double f = std::floor(kMinuteSteps * (m - whole) + 0.5) / kMinuteSteps;
    if (f >= 1.0) {
        f -= 1.0;
        whole += 1.0;
    }
    if (whole >= 60.0) {
        whole -= 60.0;
        d += 1.0;
    }
    const double packed = whole / 100.0 + d + f * 60.0 / 10000.0;
    return degrees < 0 ? -packed : packed;
}

double DMToDegrees(double packed) {
    DMParts parts;
    SplitDMNormalized(packed, parts);
    const double degrees = parts.minutes / 60.0 + parts.degrees;
    return parts.negative ? -degrees : degrees;
}

double DMSToDegrees(double packed) {
    DMSParts parts;
    SplitDMSNormalized(packed, parts, 9);
    const double degrees = parts.minutes / 60.0 + parts.degrees + parts.seconds / 3600.0;
    return parts.negative ? -degrees : degrees;
}

double ComposeDM(const DMParts& parts) {
    const double packed = parts.minutes / 100.0 + parts.degrees;
    return parts.negative ? -packed : packed;
}

double ComposeDMS(const DMSParts& parts) {
    const double packed = parts.minutes / 100.0 + parts.degrees + parts.seconds / 10000.0;
    return parts.negative ? -packed : packed;
}

void SplitDMNormalized(double packed, DMParts& parts) {
    SplitDMNormalizedWith(packed, parts, kSplitDecimals);
}

void SplitDM(double packed, DMParts& parts, int precision) {
    SplitDMText(packed, parts);
    parts.minutes = RoundTo(parts.minutes, precision - 2);
    if (parts.minutes == 100.0 || parts.minutes == 60.0) {
        parts.degrees += 1;
        parts.minutes = 0.0;
    }
}

void SplitDMSNormalized(double packed, DMSParts& parts, int precision) {
    SplitDMSNormalizedWith(packed, parts, precision, kSplitDecimals);
}

void SplitDMS(double packed, DMSParts& parts, int precision) {
    SplitDMSText(packed, parts);
    parts.seconds = RoundTo(parts.seconds, precision - 4);
    if (parts.seconds == 100.0 || parts.seconds == 60.0) {
        parts.minutes += 1;
        parts.seconds = 0.0;
    }
    if (parts.minutes == 100 || parts.minutes == 60) {
        parts.degrees += 1;
        parts.minutes = 0;
    }
}

bool IsAngleText(std::string_view text, std::string_view kind) {
    const bool isDMS = kind.find("DMS") != std::string_view::npos;
    const CharClass hem = HemisphereClass(kind);
    return isDMS ? (MatchesAngleForm(text, 'A', hem) || MatchesAngleForm(text, 'B', hem) ||
                    MatchesAngleForm(text, 'D', hem))
                 : (MatchesAngleForm(text, 'C', hem) || MatchesAngleForm(text, 'D', hem));
}

double ParseAngleText(std::string_view text, std::string_view kind, bool strict) {
    const bool isDMS = kind.find("DMS") != std::string_view::npos;
    std::string_view body = text;
    bool negative = false;
    if (!IsAngleText(text, kind) ||
        !SplitHemisphereMarks(HemisphereClass(kind), &body, &negative)) {
        if (strict) ThrowBadText(ERR_BAD_DMS_VALUE, text);
        return 0.0;
    }
    const int badCode = isDMS ? ERR_BAD_DMS_VALUE : ERR_BAD_DM_VALUE;

    // From here `body` holds digits, points and marks only: no sign, no letter.
    std::string_view parts[3];
    const int count = NumberParts(body, parts);
    if (count <= 1) {
        double v = TextToDouble(parts[0]);
        if (negative) v = -v;
        if (!std::isfinite(v) || std::fabs(v) >= kPackedLimit) {
            if (strict) ThrowBadText(badCode, text);
            return std::isfinite(v) ? v : 0.0;
        }
        // A rounded 60 may carry the degrees up to 10000, which strict reading refuses too.
        if (isDMS) {
            DMSParts p;
            SplitDMS(v, p, 10);
            const double packed = ComposeDMS(p);
            if (strict && (p.seconds < 0 || p.seconds >= 60 || p.minutes < 0 || p.minutes > 59 ||
                           std::fabs(packed) >= kPackedLimit)) {
                ThrowBadText(badCode, text);
            }
            return packed;
        }
        DMParts p;
        SplitDM(v, p, 10);
        const double packed = ComposeDM(p);
        if (strict && (p.minutes < 0 || p.minutes >= 60 || std::fabs(packed) >= kPackedLimit)) {
            ThrowBadText(badCode, text);
        }
        return packed;
    }

    const long long degrees = TextToInt(parts[0]);
    double result = 0.0;
    bool inRange = true;
    if (isDMS) {
        const int minutes = TextToInt(parts[1]);
        const double seconds = count >= 3 ? TextToDouble(parts[2]) : 0.0;
        result = minutes / 100.0 + static_cast<double>(degrees) + seconds / 10000.0;
        inRange = seconds >= 0 && seconds < 60 && minutes >= 0 && minutes <= 59;
    } else {
        const double minutes = TextToDouble(parts[1]);
        result = minutes / 100.0 + static_cast<double>(degrees);
        inRange = minutes >= 0 && minutes < 60;
    }
    if (negative) result = -result;
    if (strict && (!inRange || !(std::fabs(result) < kPackedLimit))) ThrowBadText(badCode, text);
    return std::isfinite(result) ? result : 0.0;
}

std::string FormatDM(double packed, std::string_view kind, int precision, bool plain) {
    const bool latitude = kind == "lat";
    if (!latitude && kind != "lon") return std::string();
    const int p = std::clamp(precision, 0, kMaxFormatPrecision);
    // Split with as many decimals as are shown (13 at least, as a packed number is read).
    DMParts parts;
    SplitDMNormalizedWith(packed, parts, p);
    std::string out;
    if (!plain) {
        // The last shown digit: decimals of minutes from 2 decimals on, tens of minutes, degrees.
        if (p >= 2) {
            RoundParts(parts, 1, p - 2);
        } else if (p == 1) {
            RoundParts(parts, 1, -1);
        } else {
            RoundParts(parts, 0, 0);
        }
        AppendFixed(out, ComposeDM(parts), p);
        return out;
    }
    if (p == 0) {
        RoundParts(parts, 0, 0);
        AppendDegrees(out, parts.degrees, latitude);
    } else if (p <= 2) {
        RoundParts(parts, 1, 0);
        AppendDegrees(out, parts.degrees, latitude);
        AppendZeroPadded(out, parts.minutes, 0, 2);
        out += '\'';
    } else {
        RoundParts(parts, 1, p - 2);
        AppendDegrees(out, parts.degrees, latitude);
        AppendZeroPadded(out, parts.minutes, p - 2, p + 1);
        out += '\'';
    }
    AppendHemisphere(out, parts.negative, latitude);
    return out;
}

std::string FormatDMS(double packed, std::string_view kind, int precision, bool plain) {
    const bool latitude = kind == "lat";
    if (!latitude && kind != "lon") return std::string();
    const int p = std::clamp(precision, 0, kMaxFormatPrecision);
    // Split with as many decimals as are shown (13 at least, as a packed number is read); the
    // seconds keep every decimal of the split.
    const int count = std::clamp(p, kSplitDecimals, kMaxSplitDecimals);
    DMSParts parts;
    SplitDMSNormalizedWith(packed, parts, count, count);
    std::string out;
    if (!plain) {
        // The last shown digit: decimals of seconds from 4 decimals on, tens of seconds, whole
        // minutes, tens of minutes, degrees.
        if (p >= 4) {
            RoundParts(parts, 2, p - 4);
        } else if (p == 3) {
            RoundParts(parts, 2, -1);
        } else if (p == 2) {
            RoundParts(parts, 1, 0);
        } else if (p == 1) {
            RoundParts(parts, 1, -1);
        } else {
            RoundParts(parts, 0, 0);
        }
        AppendFixed(out, ComposeDMS(parts), p);
        return out;
    }
    if (p == 0) {
        RoundParts(parts, 0, 0);
        AppendDegrees(out, parts.degrees, latitude);
    } else if (p <= 2) {
        RoundParts(parts, 1, 0);
        AppendDegrees(out, parts.degrees, latitude);
        AppendPaddedInt(out, parts.minutes, 2);
        out += '\'';
    } else {
        RoundParts(parts, 2, p <= 4 ? 0 : p - 4);
        AppendDegrees(out, parts.degrees, latitude);
        AppendPaddedInt(out, parts.minutes, 2);
        out += '\'';
        if (p <= 4) {
            AppendZeroPadded(out, parts.seconds, 0, 2);
        } else {
            AppendZeroPadded(out, parts.seconds, p - 4, p - 1);
        }
        out += '"';
    }
    AppendHemisphere(out, parts.negative, latitude);
    return out;
}
