// Units and sexagesimal angles: conversions against closed forms, packed numbers, angle texts
// (checked against the standard library's regular expressions) and their formatting.
#include "model/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <string>

#include "model/names.h"

namespace {

// Checks angle conversion, splitting, reading and formatting through tables of rows, each holding
// an input and the value expected from it. Much of it turns on packed numbers, where the decimals
// are digits of minutes and seconds: 45.30125 is 45°30'12.5" in DMS, and 45.305 is 45°30.5' in DM.
// Texts are read into packed numbers, UnitConvert takes those to decimal degrees, and the
// formatters turn packed numbers back into texts; the last test runs that chain both ways. Two
// tests draw random samples from fixed seeds and compare with an independent reference. Failures
// of the tested functions arrive as thrown std::string values, which ThrownText turns into
// comparable text.
constexpr double kPi = 3.14159265358979323846;
// The degree sign in UTF-8 is two bytes, so code that walks a text char by char meets it as two
// separate chars.
const std::string kDeg = "\xC2\xB0";

// Runs the call and hands back the std::string it threw. An exception of another type is not
// caught here and fails the running test. A call that returns normally yields a marker text, so an
// expected error that never comes shows up as a plain mismatch.
std::string ThrownText(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::string& text) {
        return text;
    }
    return "(nothing thrown)";
}

TEST(UnitConvertTest, BothWaysAgainstClosedForms) {
    // One row serves both directions: value converted to degrees must give degrees, and degrees
    // converted back must give value. Rows must therefore use packed numbers with minutes and
    // seconds below 60, since 45.75 would not come back as itself.
    struct Case {
        int unit;
        double value;    // in the unit
        double degrees;  // the same angle or rate in degrees
    };
    const Case cases[] = {
        {RADIANS, 0.5, 0.5 * 180.0 / kPi},
        {RADIANS, -kPi, -180.0},
        {SECONDS, 3600.0, 1.0},
        {SECONDS, -45.0, -0.0125},
        {DEGREES, 12.25, 12.25},
        {GONS, 100.0, 90.0},
        {GONS, 400.0, 360.0},
        {DEGPERMY, 2e6, 2.0},
        {MASPERY, 3600000.0, 1.0},
        {MASPERY, 0.5, 0.5 / 3600000.0},
        {DMS, 45.30125, 45.0 + 30.0 / 60.0 + 12.5 / 3600.0},
        {DMS, -12.204416, -(12.0 + 20.0 / 60.0 + 44.16 / 3600.0)},
        {DMS, 45.3, 45.5},
        {DMS, 0.0001, 1.0 / 3600.0},
        {DM, 45.305, 45.0 + 30.5 / 60.0},
        {DM, -2.2, -(2.0 + 20.0 / 60.0)},
        {DM, 45.3, 45.5},
    };
    for (const Case& c : cases) {
        // Relative for large angles, with a floor of 1e-12 for those below one degree, where a
        // purely relative bound would shrink towards zero.
        const double tolerance = 1e-12 * std::max(1.0, std::fabs(c.degrees));
        EXPECT_NEAR(UnitConvert(c.value, c.unit, DEGREES), c.degrees, tolerance)
            << MeasureUnit[c.unit] << " " << c.value;
        // Degrees to DMS rounds the minutes to 1e-8' (3e-7" at most, 3e-11 in the packed number).
        EXPECT_NEAR(UnitConvert(c.degrees, DEGREES, c.unit), c.value,
                    c.unit == DMS ? 3.1e-11 : 1e-12 * std::max(1.0, std::fabs(c.value)))
            << MeasureUnit[c.unit] << " " << c.degrees;
    }
    EXPECT_DOUBLE_EQ(UnitConvert(0.5, RADIANS, DEGREES), 28.64788975654116);
    EXPECT_NEAR(UnitConvert(100.0, GONS, RADIANS), kPi / 2, 1e-15);
    // One second is 1/3600 degree and a degree is 10/9 gon, so the result is 10/32400 = 1/3240
    // gon.
    EXPECT_NEAR(UnitConvert(1.0, SECONDS, GONS), 1.0 / 3240.0, 1e-18);
    EXPECT_NEAR(UnitConvert(45.5, DEGREES, DMS), 45.3, 1e-12);
    EXPECT_NEAR(UnitConvert(45.5, DEGREES, DM), 45.3, 1e-12);
    // Between two packed forms the seconds have to become a fraction of a minute: 12.5" is
    // 0.208333', so 45°30'12.5" is packed as 45.30208333. Moving the digits over unchanged would
    // give 45.30125.
    EXPECT_NEAR(UnitConvert(45.30125, DMS, DM), 45.30208333333333, 1e-12);
}

TEST(UnitConvertTest, PassThroughAndUnimplementedUnits) {
    // METERS on either side hands the value back unchanged, even when the other side is an angle
    // unit.
    EXPECT_EQ(UnitConvert(5.0, DEGREES, METERS), 5.0);
    EXPECT_EQ(UnitConvert(5.0, METERS, RADIANS), 5.0);
    // A zero comes back as zero even between units that throw for other values.
    EXPECT_EQ(UnitConvert(0.0, INCHES, PPM), 0.0);
    EXPECT_EQ(UnitConvert(7.0, PPM, PPM), 7.0);
    // Equal units return the value before it is split. The same 12345 converted from DMS to
    // degrees would be refused, because packed numbers of 10000 and more cannot be split.
    EXPECT_EQ(UnitConvert(12345.0, DMS, DMS), 12345.0);

    // The message carries the numeric code of the unit that failed and the value at that stage, so
    // renumbering the unit constants changes these texts.
    EXPECT_EQ(ThrownText([] { UnitConvert(1.0, INCHES, DEGREES); }),
              "UnitConvert: unimplemented unit 8 (value=1)");
    EXPECT_EQ(ThrownText([] { UnitConvert(1.0, DEGREES, PPM); }),
              "UnitConvert: unimplemented unit 9 (value=1)");
    // For the target unit the value is given in degrees.
    EXPECT_EQ(ThrownText([] { UnitConvert(2.0, RADIANS, UNIT_UNDEFINED); }),
              "UnitConvert: unimplemented unit 0 (value=114.592)");
    EXPECT_EQ(ThrownText([] { UnitConvert(1.5, 42, DEGREES); }),
              "UnitConvert: unimplemented unit 42 (value=1.5)");
    EXPECT_EQ(ThrownText([] { UnitConvert(1.5, DEGREES, -1); }),
              "UnitConvert: unimplemented unit -1 (value=1.5)");
}

TEST(UnitConvertTest, LegacyUnitCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"01", "RADIANS"},  {"rad", "RADIANS"},   {"02", "DEGREES"},
        {"deg", "DEGREES"}, {"dec", "DEGREES"},   {"03", "GONS"},
        {"gr", "GONS"},     {"05", "SECONDS"},    {"sec", "SECONDS"},
        {"10", "DMS"},      {"12", "DM"},         {"m", "METERS"},
        {"ppm", "PPM"},     {"dpmy", "DEGPERMY"}, {"mpy", "MASPERY"},
        {"04", "04"},       {"DEG", "DEG"},       {"", ""},
    };
    // A code that is not known comes back unchanged, the empty one included. The match is
    // case-sensitive: "deg" becomes DEGREES while "DEG" stays as it is.
    for (const auto& [code, key] : cases) EXPECT_EQ(UnitCodeToKey(code), key) << code;
}

TEST(PackedAngleTest, DegreesToPackedCarriesARounded60) {
    // The same angle in both packed forms. For example 12.3456 degrees is 12°20.736', packed as
    // 12.20736 in DM; 0.736' is 44.16", which gives 12.204416 in DMS.
    struct Case {
        double degrees;
        double dms;
        double dm;
    };
    const Case cases[] = {
        {45.5, 45.3, 45.3},
        {-12.3456, -12.204416, -12.20736},
        {0.0, 0.0, 0.0},
        {1.0 / 3600.0, 0.0001, 1.0 / 6000.0},
        // Minutes that round to 60 at 1e-12' are carried into the degrees, never 45.60: the
        // double just below 46 is 7.1e-15 degrees (2.6e-11") short of it.
        {std::nextafter(46.0, 0.0), 46.0, 45.6},
        {-std::nextafter(46.0, 0.0), -46.0, -45.6},
        // 1e-11 degrees (3.6e-8") short of 46 is 45 deg 59' 59.999999964".
        {45.99999999999, 45.5959999999964, 45.5999999999994},
        {-45.99999999999, -45.5959999999964, -45.5999999999994},
        // 1e-12 degrees short of 180 is 179 deg 59' 59.9999999964".
        {179.999999999999, 179.5959999999996, 179.599999999999},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DegreesToDMS(c.degrees), c.dms, 3.1e-11) << c.degrees;
        // DM has no carry in the rows just below 46: the minutes stay a hair under 60, and 45 +
        // 59.999.../100 lies within the tolerance of 45.6. The DMS value of the same row is
        // carried to 46.
        EXPECT_NEAR(DegreesToDM(c.degrees), c.dm, 1e-11) << c.degrees;
    }
    // From decimal degrees, NaN and infinity pass through without an exception. Going the other
    // way, from a packed number, they are refused with one.
    EXPECT_TRUE(std::isnan(DegreesToDMS(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE(std::isfinite(DegreesToDM(std::numeric_limits<double>::infinity())));
}

TEST(PackedAngleTest, SplittingAndNormalising) {
    DMParts dm;
    // Subtracting one minute from 46.00 as a plain decimal leaves 45.99, so 99 minutes are read as
    // 59 and the degrees stay. The 75 minutes further down are treated as a real excess instead:
    // one degree is carried and 15 minutes remain.
    SplitDMNormalized(45.99, dm);  // a decimal borrow made sexagesimal: 45°59'
    EXPECT_EQ(dm.degrees, 45);
    EXPECT_NEAR(dm.minutes, 59.0, 1e-12);
    EXPECT_NEAR(DMToDegrees(45.99), 46.0 - 1.0 / 60.0, 1e-12);
    SplitDMNormalized(-45.75, dm);
    EXPECT_TRUE(dm.negative);
    EXPECT_EQ(dm.degrees, 46);
    EXPECT_NEAR(dm.minutes, 15.0, 1e-12);
    // The last argument counts decimals of the packed number, not of the minutes. With 4 of them
    // the minutes keep two decimals, so 59.99999999 becomes 60.00 and is carried into the degrees.
    SplitDM(45.5999999999, dm, 4);  // minutes round to 60.00
    EXPECT_EQ(dm.degrees, 46);
    EXPECT_EQ(dm.minutes, 0.0);
    // SplitDM carries a 60 that comes from rounding, but leaves an excess already present in the
    // input. Strict checks of the minutes can only work on such an untouched value.
    SplitDM(45.75, dm, 10);  // not normalised
    EXPECT_EQ(dm.degrees, 45);
    EXPECT_NEAR(dm.minutes, 75.0, 1e-9);

    DMSParts dms;
    SplitDMS(45.30125, dms, 10);  // the decimal digits, not the binary value: 12.5 exactly
    EXPECT_FALSE(dms.negative);
    EXPECT_EQ(dms.degrees, 45);
    EXPECT_EQ(dms.minutes, 30);
    EXPECT_EQ(dms.seconds, 12.5);
    // Eight packed decimals leave four for the seconds, so 59.999999" becomes 60.0000" and the
    // carry runs through the minutes into the degrees. The sign sits in its own flag and the parts
    // stay positive, so the carry raises 45 to 46 for negative angles too.
    SplitDMS(-45.5959999999, dms, 8);  // seconds round to 60, minutes reach 60
    EXPECT_TRUE(dms.negative);
    EXPECT_EQ(dms.degrees, 46);
    EXPECT_EQ(dms.minutes, 0);
    EXPECT_EQ(dms.seconds, 0.0);
    SplitDMSNormalized(45.5999999999, dms, 9);  // 45°59'99.99999" is 46°
    EXPECT_EQ(dms.degrees, 46);
    EXPECT_EQ(dms.minutes, 0);
    EXPECT_EQ(dms.seconds, 0.0);
    SplitDMSNormalized(45.3075, dms, 9);  // seconds of 75 carry a minute
    EXPECT_EQ(dms.minutes, 31);
    EXPECT_NEAR(dms.seconds, 15.0, 1e-9);
    // The limit of 10000 applies to the input, not to the result: 59.999" rounds to 60.00" at two
    // decimals, and the carry takes 9999 degrees to 10000.
    SplitDMSNormalized(9999.5959999, dms, 6);
    EXPECT_EQ(dms.degrees, 10000);

    // Composing places the parts as digits, with no division by 60: 12 + 30/100 + 15.5/10000 =
    // 12.30155, negated because the flag is set.
    EXPECT_NEAR(ComposeDMS({true, 12, 30, 15.5}), -12.30155, 1e-12);
    EXPECT_NEAR(ComposeDM({false, 2, 20.5}), 2.205, 1e-12);
}

TEST(PackedAngleTest, ValuesThatCannotBeSplitAreRefused) {
    const double bad[] = {10000.0,
                          -10000.0,
                          1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (const double v : bad) {
        DMParts dm;
        DMSParts dms;
        // NaN has to be tested first, by being unequal to itself: all later comparisons are false
        // for it and would end at "-10000". 1e300 is matched exactly before the larger value is
        // taken for infinity.
        const std::string expected = "Bad DMS value : " + std::string(v != v       ? "nan"
                                                                      : v == 1e300 ? "1e+300"
                                                                      : v > 1e300  ? "inf"
                                                                      : v < -1e300 ? "-inf"
                                                                      : v > 0      ? "10000"
                                                                                   : "-10000");
        // The refusal is the same text from both split families, the conversion and both
        // formatters. The DM functions say "DMS" as well.
        EXPECT_EQ(ThrownText([&] { SplitDMNormalized(v, dm); }), expected);
        EXPECT_EQ(ThrownText([&] { SplitDM(v, dm, 4); }), expected);
        EXPECT_EQ(ThrownText([&] { SplitDMSNormalized(v, dms, 9); }), expected);
        EXPECT_EQ(ThrownText([&] { SplitDMS(v, dms, 10); }), expected);
        EXPECT_EQ(ThrownText([&] { UnitConvert(v, DMS, DEGREES); }), expected);
        EXPECT_EQ(ThrownText([&] { FormatDMS(v, "lat", 9, true); }), expected);
        EXPECT_EQ(ThrownText([&] { FormatDM(v, "lon", 4, false); }), expected);
    }
    DMSParts dms;
    // The digits read as 99 minutes and 99.999999 seconds, and the plain split leaves them so. A
    // carry would have moved the degrees past 9999.
    SplitDMS(9999.9999999999, dms, 10);  // the largest packed numbers still split
    EXPECT_EQ(dms.degrees, 9999);
}

// ---------------------------------------------------------------------------------------------
// Angle texts
// ---------------------------------------------------------------------------------------------

struct ParseCase {
    const char* text;
    // Names the hemisphere letters that are allowed, by latitude or longitude, and the packed form
    // of the result, DMS or DM.
    const char* kind;
    double strictValue;   // NaN: strict mode throws `error`
    double lenientValue;  // the value outside strict mode
    // The full message expected in strict mode. When it is empty for a row that throws, just the
    // start of the message is checked.
    const char* error;
};

// NaN can mark refusal because no readable text yields it. It is unequal to itself, so rows must
// be tested with std::isnan and not with ==.
const double kThrows = std::numeric_limits<double>::quiet_NaN();

TEST(AngleTextTest, StrictAndLenientReading) {
    const std::string d = kDeg;
    const std::string s1 = "45" + d + "30'12.5\"";
    const std::string s2 = "W 2" + d + "20'";
    const std::string s3 = "45" + d + "30'";
    const std::string s4 = "-45" + d + "30'12.5\"";
    const std::string s5 = "N 45" + d + "30'12.5\" ";
    const std::string s6 = "2" + d + "20.5'";
    const std::string s7 = "002" + d + "20.00'W ";
    const std::string s8 = "45" + d + "30'12.50000\"N ";
    const std::string s9 = "45" + d + "30'12.5\" E";
    const std::string s10 = "45" + d;
    const std::string s11 = "45" + d + "75'";
    // The rows keep bare pointers into the strings above, which must stay alive and unmodified
    // while the table is used. Where minutes or seconds reach 60, lenient reading keeps the digits
    // without a carry: "12 20 60" becomes 12 + 0.20 + 0.0060 = 12.206. Texts that fit no form give
    // 0. Strict mode names the requested form when a field is out of range, but says "DMS" for an
    // unreadable text, as with "abc" read as DM.
    const ParseCase cases[] = {
        {s1.c_str(), "latitude DMS", 45.30125, 45.30125, ""},
        {"45 30 12.5 S", "latitude DMS", -45.30125, -45.30125, ""},
        {s2.c_str(), "longitude DM", -2.2, -2.2, ""},
        {s3.c_str(), "latitude DMS", 45.3, 45.3, ""},
        {"45.3012", "latitude DMS", 45.3012, 45.3012, ""},
        {"45 75 00", "latitude DMS", kThrows, 45.75, "Bad DMS value : 45 75 00"},
        {"abc", "longitude DM", kThrows, 0.0, "Bad DMS value : abc"},
        {s4.c_str(), "latitude DMS", -45.30125, -45.30125, ""},
        {s5.c_str(), "latitude DMS", 45.30125, 45.30125, ""},
        {s6.c_str(), "longitude DM", 2.205, 2.205, ""},
        {s7.c_str(), "longitude DM", -2.2, -2.2, ""},          // the plain DM output reads back
        {s8.c_str(), "latitude DMS", 45.30125, 45.30125, ""},  // the plain DMS output too
        {s9.c_str(), "latitude DMS", kThrows, 0.0, ""},        // E is no latitude hemisphere
        {s10.c_str(), "latitude DM", 45.0, 45.0, ""},
        {s11.c_str(), "latitude DM", kThrows, 45.75, ""},
        {"45 75", "latitude DM", kThrows, 45.75, "Bad DM value : 45 75"},
        {"45.75", "latitude DM", kThrows, 45.75, "Bad DM value : 45.75"},
        {"45.3075", "longitude DMS", kThrows, 45.3075, "Bad DMS value : 45.3075"},
        {"-12.204416", "longitude DMS", -12.204416, -12.204416, ""},
        {"12.204416 W", "longitude DMS", -12.204416, -12.204416, ""},
        {"12 20 44.16", "longitude DMS", 12.204416, 12.204416, ""},
        {"12 20", "longitude DMS", 12.2, 12.2, ""},
        {"12 20 60", "longitude DMS", kThrows, 12.206, "Bad DMS value : 12 20 60"},
        {"12345.6", "latitude DMS", kThrows, 12345.6, "Bad DMS value : 12345.6"},
        {"12345.6", "latitude DM", kThrows, 12345.6, "Bad DM value : 12345.6"},
        {"99999 30 00", "latitude DMS", kThrows, 99999.3, "Bad DMS value : 99999 30 00"},
        {"", "latitude DMS", kThrows, 0.0, "Bad DMS value : "},
        {" ", "latitude DMS", kThrows, 0.0, ""},
        {"45,5", "latitude DMS", kThrows, 0.0, "Bad DMS value : 45,5"},
        {"4 5 6 7", "latitude DMS", kThrows, 0.0, ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.kind);
        // Run for all rows, including those strict mode refuses, so it also shows that lenient
        // reading does not throw for them.
        EXPECT_NEAR(ParseAngleText(c.text, c.kind, false), c.lenientValue, 1e-12);
        if (std::isnan(c.strictValue)) {
            const std::string thrown = ThrownText([&] { ParseAngleText(c.text, c.kind, true); });
            if (*c.error != '\0') {
                EXPECT_EQ(thrown, c.error);
            } else {
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test. "Bad DM" is a prefix of both messages, so it holds for
                // either form.
                EXPECT_EQ(thrown.rfind("Bad DM", 0), 0u) << thrown;
            }
        } else {
            EXPECT_NEAR(ParseAngleText(c.text, c.kind, true), c.strictValue, 1e-12);
        }
    }
}

// The sign and the hemisphere letters belong to the whole angle, also below one degree where
// the degrees read 0. Each signed text stands next to its hemisphere-letter twin; the expected
// value is the angle in decimal degrees, from its parts.
TEST(AngleTextTest, SignAppliesToTheWholeAngle) {
    const std::string d = kDeg;
    const double refused = kThrows;
    // The degrees part is zero here, and an integer zero cannot carry a sign. A reader that
    // applied the sign to the degrees alone would return +0.5667 in place of -0.5667.
    const double m34 = -(34.0 / 60.0);
    const double m34s12 = -(34.0 / 60.0 + 12.5 / 3600.0);
    const double m34_5 = -(34.5 / 60.0);
    const double m45_30 = -(45.0 + 30.0 / 60.0);
    struct SignCase {
        std::string text;
        const char* kind;
        double degrees;  // NaN: refused ("Bad DMS value : " + text in strict mode, 0 otherwise)
    };
    const SignCase cases[] = {
        // DMS texts with their marks, below one degree.
        {"-0" + d + "34'00\"", "longitude DMS", m34},
        {"0" + d + "34'00\" W", "longitude DMS", m34},
        {"W 0" + d + "34'00\"", "longitude DMS", m34},
        {"-0" + d + "34'12.5\"", "latitude DMS", m34s12},
        {"0" + d + "34'12.5\"S", "latitude DMS", m34s12},
        {"-0" + d + "34'", "longitude DMS", m34},
        // Blank-separated forms.
        {"-0 34 00", "longitude DMS", m34},
        {"0 34 00 W", "longitude DMS", m34},
        {"-0 34 12.5", "latitude DMS", m34s12},
        {"0 34 12.5 s", "latitude DMS", m34s12},
        // DM forms.
        {"-0" + d + "34.5'", "longitude DM", m34_5},
        {"0" + d + "34.5' W", "longitude DM", m34_5},
        {"-0 34.5", "latitude DM", m34_5},
        {"0 34.5 S", "latitude DM", m34_5},
        // Packed numbers.
        {"-0.3400", "longitude DMS", m34},
        {"0.3400 W", "longitude DMS", m34},
        {"-0.341250", "latitude DMS", m34s12},
        {"-0.345", "longitude DM", m34_5},
        {"0.345 w", "longitude DM", m34_5},
        // A sign followed by blanks is the sign of the whole angle.
        {"- 45 30 00", "latitude DMS", m45_30},
        {"45 30 00 S", "latitude DMS", m45_30},
        {"- 0 34 00", "longitude DMS", m34},
        {"-  0" + d + "34.5'", "longitude DM", m34_5},
        {"+ 45 30 00", "latitude DMS", -m45_30},
        {"+0 34 00", "longitude DMS", -m34},
        {"0 34 00 E", "longitude DMS", -m34},
        // Refused: a trailing sign, two signs, marks of both senses.
        {"45 30 00 -", "latitude DMS", refused},
        {"0 34 00-", "longitude DMS", refused},
        {"0" + d + "34.5' -", "longitude DM", refused},
        {"--45 30 00", "latitude DMS", refused},
        {"-+0 34 00", "longitude DMS", refused},
        {"-45 30 00 N", "latitude DMS", refused},
        {"+0 34 00 W", "longitude DMS", refused},
        {"N 45 30 00 S", "latitude DMS", refused},
        {"E 0.345 W", "longitude DM", refused},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.text + " as " + c.kind);
        // The search is for "DMS" because "DM" is contained in both kinds. A wrong unit would
        // unpack 0.345 as 34'50" instead of 34.5'.
        const int unit = std::string(c.kind).find("DMS") != std::string::npos ? DMS : DM;
        if (std::isnan(c.degrees)) {
            // Zero must be exact here: a refused text may not leave behind a part of the angle
            // that had already been read.
            EXPECT_EQ(ParseAngleText(c.text, c.kind, false), 0.0);
            EXPECT_EQ(ThrownText([&] { ParseAngleText(c.text, c.kind, true); }),
                      "Bad DMS value : " + c.text);
            continue;
        }
        for (const bool strict : {true, false}) {
            // Comparing in decimal degrees lets DMS and DM rows share one expected value: -0.3400
            // unpacks to -34/60 = -0.566667 in both forms.
            EXPECT_NEAR(UnitConvert(ParseAngleText(c.text, c.kind, strict), unit, DEGREES),
                        c.degrees, 1e-11)
                << (strict ? "strict" : "lenient");
        }
    }
}

TEST(AngleTextTest, HugeTextsAreReadWithoutRecursion) {
    // Digits alone have the form of a packed number, but this one is far beyond the range of a
    // double. Lenient reading gives 0 for it, unlike 99999.3, which is too large to split and yet
    // is returned.
    const std::string digits(200000, '9');
    EXPECT_EQ(ParseAngleText(digits, "latitude DMS", false), 0.0);
    // The message repeats the whole text, so only its first 16 characters, the fixed part, are
    // compared.
    EXPECT_EQ(ThrownText([&] { ParseAngleText(digits, "latitude DMS", true); }).substr(0, 16),
              "Bad DMS value : ");
    // A run of blanks of any length counts as one separator, so this is 1°2', packed as 1.02.
    const std::string blanks = "1" + std::string(200000, ' ') + "2";
    EXPECT_NEAR(ParseAngleText(blanks, "longitude DM", false), 1.02, 1e-12);
    EXPECT_FALSE(IsAngleText(std::string(100000, '\xC2'), "latitude DM"));
}

// The accepted forms, written as the standard library's ECMAScript regular expressions.
struct ReferenceForms {
    // The hemisphere class also holds signs and blanks and is optional at both ends. The forms are
    // therefore wider than what can be read: "0 34 00-" matches here, though ParseAngleText
    // refuses it. An empty class leaves no room for signs or letters.
    explicit ReferenceForms(const std::string& hemisphere) {
        const std::string h = hemisphere.empty() ? "" : "(" + hemisphere + "+)?";
        // A bracket class works on single bytes, so either half of the degree sign, or a blank, is
        // enough as a separator.
        const std::string deg = "[\xC2\xB0 ]";
        a = std::regex(h + "[0-9]+" + deg + "+[0-9]+[' ]+[0-9.]+([\" ]+)?" + h);
        // The minutes are whole digits here, while the next pattern allows a decimal point in
        // them. That is why "2 20.5" is a DM text and not a DMS text.
        b = std::regex(h + "[0-9]+" + deg + "+[0-9]+([' ]+)?" + h);
        c = std::regex(h + "[0-9]+" + deg + "+[0-9.]+([' ]+)?" + h);
        // Digits and points in any mix pass, even "1.2.3" or a lone point. The form says nothing
        // about whether the number has a value.
        d = std::regex(h + "[0-9.]+(" + deg + "+)?" + h);
    }
    // The match must cover the whole text. The packed number belongs to both DMS and DM, so "45.3"
    // has either form and gets its meaning from the kind asked for.
    bool Dms(const std::string& t) const {
        return std::regex_match(t, a) || std::regex_match(t, b) || std::regex_match(t, d);
    }
    bool Dm(const std::string& t) const { return std::regex_match(t, c) || std::regex_match(t, d); }
    std::regex a, b, c, d;
};

TEST(AngleTextTest, FormsAgreeWithRegularExpressions) {
    const ReferenceForms longitude("[-+WwEe ]");
    const ReferenceForms latitude("[-+NnSs ]");
    const ReferenceForms none("");
    // The two bytes of the degree sign are drawn separately, which brings broken ones into the
    // sample. The x and the comma occur in none of the forms and give texts that must be rejected.
    const char alphabet[] = {'0', '1', '5', '9', '.', ' ', '\xC2', '\xB0', '\'', '"',
                             'N', 'S', 'E', 'W', 'w', '-', '+',    'x',    ','};
    // The fixed seed makes a failure repeatable. The engine's numbers are set by the C++ standard
    // but the distributions' are not, so another standard library may draw other texts.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> length(0, 12);
    // The array has no terminating zero, so its size is the number of characters. The upper bound
    // is inclusive, hence the minus one.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        const int n = length(random);
        for (int k = 0; k < n; ++k) t += alphabet[pick(random)];
        SCOPED_TRACE(t);
        ASSERT_EQ(IsAngleText(t, "longitude DMS"), longitude.Dms(t));
        ASSERT_EQ(IsAngleText(t, "longitude DM"), longitude.Dm(t));
        ASSERT_EQ(IsAngleText(t, "latitude DMS"), latitude.Dms(t));
        ASSERT_EQ(IsAngleText(t, "latitude DM"), latitude.Dm(t));
        // A kind that names neither latitude nor longitude admits no sign and no hemisphere
        // letter.
        ASSERT_EQ(IsAngleText(t, "DMS"), none.Dms(t));
        accepted += longitude.Dms(t) ? 1 : 0;
    }
    // Without this, a sample made up of rejected texts alone would let a function that always
    // answers false pass.
    EXPECT_GT(accepted, 100);  // the sample reaches the accepted forms
}

// ---------------------------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------------------------

TEST(AngleFormatTest, PlainAndPackedTexts) {
    const std::string d = kDeg;
    struct Case {
        bool dms;
        double packed;
        const char* kind;
        // Counts decimals of the packed number, also for plain texts: 9 for DMS means two digits
        // of minutes, two of seconds and five decimals of the seconds.
        int precision;
        bool plain;
        std::string text;
    };
    // Rounding works on the angle, not on the packed decimal. 45.3031 with no decimals gives 46,
    // since 30'31" is over half a degree, where the bare number would round to 45. In the same way
    // 45.5959 with 3 decimals rounds to tens of seconds and carries to 46.000. A kind other than
    // "lat" or "lon" gives an empty text, and longitudes have three digits of degrees.
    const Case cases[] = {
        {true, 45.30125, "lat", 5, true, "45" + d + "30'12.5\"N "},
        {false, -2.2, "lon", 4, true, "002" + d + "20.00'W "},
        {true, 45.30125, "lat", 4, false, "45.3013"},
        {true, 45.30125, "lat", 9, true, "45" + d + "30'12.50000\"N "},
        {true, -45.30125, "lon", 9, true, "045" + d + "30'12.50000\"W "},
        {true, 45.30125, "lat", 9, false, "45.301250000"},
        {true, 45.30125, "lat", 4, true, "45" + d + "30'13\"N "},
        {true, 45.30125, "lat", 3, true, "45" + d + "30'13\"N "},
        {true, 45.30125, "lat", 2, true, "45" + d + "30'N "},
        {true, 45.3031, "lat", 2, true, "45" + d + "31'N "},
        {true, 45.3031, "lat", 0, true, "46" + d + "N "},
        {true, 45.2959, "lat", 0, true, "45" + d + "N "},
        {true, 45.30125, "lat", 3, false, "45.301"},
        {true, 45.3031, "lat", 2, false, "45.31"},
        {true, 45.3031, "lat", 1, false, "45.3"},
        {true, 45.3031, "lat", 0, false, "46"},
        {false, 45.305, "lon", 3, true, "045" + d + "30.5'E "},
        {false, 45.305, "lon", 2, true, "045" + d + "31'E "},
        {false, 45.305, "lon", 0, true, "046" + d + "E "},
        {false, 45.305, "lon", 3, false, "45.305"},
        {false, 45.05, "lat", 4, true, "45" + d + "05.00'N "},
        {true, 0.0, "lat", 5, true, "00" + d + "00'00.0\"N "},
        {true, 1.0, "lat", 5, false, "1.00000"},
        {true, 45.30125, "latitude", 5, true, ""},
        {false, 45.305, "", 5, false, ""},
        // A rounded 60 is carried into the next unit.
        {false, 45.597, "lat", 2, true, "46" + d + "00'N "},
        {false, 45.597, "lat", 1, true, "46" + d + "00'N "},
        {false, 45.597, "lat", 2, false, "46.00"},
        {false, 45.597, "lat", 1, false, "46.0"},
        {false, 45.597, "lat", 3, true, "45" + d + "59.7'N "},
        {false, 45.5999999, "lat", 6, true, "46" + d + "00.0000'N "},
        {true, 45.595999, "lon", 4, true, "046" + d + "00'00\"E "},
        {true, 45.595999, "lon", 4, false, "46.0000"},
        {true, 45.5959999999, "lat", 9, true, "46" + d + "00'00.00000\"N "},
        {true, -89.5959999999, "lat", 9, false, "-90.000000000"},
        {true, 45.5959, "lat", 3, false, "46.000"},
        {true, 45.5931, "lat", 2, true, "46" + d + "00'N "},
    };
    for (const Case& c : cases) {
        // std::to_string prints six decimals, so a row such as 45.5959999999 appears in the trace
        // as 45.596000.
        SCOPED_TRACE(std::to_string(c.packed) + " " + c.kind + " " + std::to_string(c.precision) +
                     (c.plain ? " plain" : "") + (c.dms ? " DMS" : " DM"));
        const std::string text = c.dms ? FormatDMS(c.packed, c.kind, c.precision, c.plain)
                                       : FormatDM(c.packed, c.kind, c.precision, c.plain);
        EXPECT_EQ(text, c.text);
    }
}

// Plain DMS texts of angles on the grid of 1e-5", built from whole numbers, against the chain
// degrees -> packed DMS -> text, and read back.
TEST(AngleFormatTest, DegreesToPlainTextAgainstWholeNumbers) {
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> degreesOf(0, 179);
    std::uniform_int_distribution<int> sixty(0, 59);
    std::uniform_int_distribution<int> fraction(0, 99999);
    for (int i = 0; i < 2000; ++i) {
        const int deg = degreesOf(random);
        // The first round is fixed at 59'59.99999", the largest value on the grid below a whole
        // degree, where a slight rounding error would carry into the next one.
        const int min = i == 0 ? 59 : sixty(random);
        const int sec = i == 0 ? 59 : sixty(random);
        const int frac = i == 0 ? 99999 : fraction(random);
        const bool negative = i % 2 == 1;
        double degrees = deg + min / 60.0 + (sec + frac / 1e5) / 3600.0;
        if (negative) degrees = -degrees;
        char expected[64];
        // The expected text comes from the whole numbers alone, so it shares no floating-point
        // rounding with the chain under test.
        std::snprintf(expected, sizeof expected, "%03d\xC2\xB0%02d'%02d.%05d\"%c ", deg, min, sec,
                      frac, negative ? 'W' : 'E');
        const std::string text = FormatDMS(UnitConvert(degrees, DEGREES, DMS), "lon", 9, true);
        ASSERT_EQ(text, expected) << degrees;
        // Strict reading must accept the formatter's own output, with its trailing blank and
        // letter. The angle lies on the grid of the text, so nothing is lost in printing, and the
        // tolerance of 1e-9" has to cover floating-point error alone.
        const double back = UnitConvert(ParseAngleText(text, "longitude DMS", true), DMS, DEGREES);
        ASSERT_NEAR(back, degrees, 1e-9 / 3600.0) << text;
    }
    // An angle a hair below a whole degree shows the whole degree.
    EXPECT_EQ(FormatDMS(UnitConvert(12.0 - 1e-12, DEGREES, DMS), "lon", 9, true),
              "012" + kDeg + "00'00.00000\"E ");
}

}  // namespace
