// Display digits, the point writer in its text and JSON forms, single fields and precision texts.
#include "model/pointformat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/names.h"
#include "model/records.h"

namespace {

// The degree sign as its two UTF-8 bytes, so the expected texts do not depend on the encoding the
// compiler assumes. Its size() is 2, which code that skips past the mark has to count.
const std::string kDeg = "\xC2\xB0";

// Angular digits are |ceil(log10(x) - 0.5)|, with x one millionth of the precision, taken as
// degrees and converted to the unit. For 0.001 in SECONDS, x is 1e-9 x 3600 = 3.6e-6; log10 gives
// -5.44, less 0.5 is -5.94, rounded up is -5, so 5 digits. Linear digits apply the formula to the
// precision itself, except that coarse values such as 5.0 or 1000.0 give 0 and the tiny 1e-11
// gives 3.
TEST(DisplayDigitsTest, LinearAndAngularDigitsFromThePrecision) {
    struct Case {
        double precision;
        const char* unit;
        int linear;
        int angular;
    };
    // Zero and NaN are expected to fall back to 3 linear and 0 angular digits, infinity to 0 and
    // 0. At 0.001 the empty unit gives the same digits as DEGREES.
    const Case cases[] = {
        {0.0, "", 3, 0},
        {0.001, "", 3, 9},
        {0.001, "DEGREES", 3, 9},
        {0.001, "SECONDS", 3, 5},
        {0.001, "RADIANS", 3, 11},
        {0.001, "GONS", 3, 9},
        {0.001, "DMS", 3, 9},
        {0.001, "DM", 3, 9},
        {0.01, "", 2, 8},
        {0.01, "SECONDS", 2, 4},
        {0.0001, "", 4, 10},
        {0.00001, "", 5, 11},
        {0.5, "", 0, 6},  // |ceil(log10(0.5) - 0.5)| = 0
        {5.0, "DEGREES", 0, 5},
        {1.0, "DEGREES", 0, 6},
        {1000.0, "DEGREES", 0, 3},
        {-0.001, "", 3, 9},  // a negative precision acts as its absolute value
        {1e-11, "", 3, 17},
        {std::numeric_limits<double>::quiet_NaN(), "", 3, 0},
        {std::numeric_limits<double>::infinity(), "", 0, 0},
        {0.0, "NO_SUCH_UNIT", 3, 0},  // nothing to convert: no error
    };
    for (const Case& c : cases) {
        // The unit is preset to DMS even where c.unit names another one, so a call that stored its
        // unit argument in the struct would be noticed.
        PointDisplaySpec display;
        display.angularUnit = "DMS";
        display.plainDMS = true;
        SetDisplayDigits(c.precision, c.unit, &display);
        EXPECT_EQ(display.linearDigits, c.linear) << c.precision << " " << c.unit;
        EXPECT_EQ(display.angularDigits, c.angular) << c.precision << " " << c.unit;
        EXPECT_EQ(display.angularUnit, "DMS");  // no other member is touched
        EXPECT_TRUE(display.plainDMS);
    }
    PointDisplaySpec display;
    try {
        SetDisplayDigits(0.001, "NO_SUCH_UNIT", &display);
        ADD_FAILURE() << "no error";
    } catch (const std::string& text) {
        // The error is thrown as a std::string, so a handler for std::exception would not catch
        // it. The value 1e-09 in the text is 0.001 x 1e-6: the scaling comes before the unit
        // conversion.
        EXPECT_EQ(text, "UnitConvert: unimplemented unit 0 (value=1e-09)");
    }
}

// The sexagesimal digits follow from the size of one millionth of the precision (in degrees) as a
// packed number: 0.36e-6 x p for DMS (3600" per degree, seconds / 10000), 0.6e-6 x p for DM
// (60' per degree, minutes / 100). Expected digits: |ceil(log10(k x p) - 0.5)| with k 0.36e-6 or
// 0.6e-6, worked out by hand, not by the code.
TEST(DisplayDigitsTest, SexagesimalDigitsFromTheSizeOfTheUnit) {
    struct Case {
        double precision;
        int dms;
        int dm;
    };
    // The rows 0.00009 and 0.00008 straddle a step for DMS: 0.36e-6 x 0.00009 = 3.24e-11 gives
    // ceil(-10.99) = -10, while 0.36e-6 x 0.00008 = 2.88e-11 gives ceil(-11.04) = -11. DM changes
    // later, so only the 0.00008 row has different digits for the two units.
    const Case cases[] = {
        {10000.0, 2, 2},
        {1000.0, 3, 3},
        {100.0, 4, 4},
        {10.0, 5, 5},
        {5.0, 6, 6},
        {2.0, 6, 6},
        {1.0, 6, 6},
        {0.5, 7, 7},
        {0.3, 7, 7},
        {0.2, 7, 7},
        {0.1, 7, 7},
        {0.05, 8, 8},
        {0.03, 8, 8},
        {0.02, 8, 8},
        {0.01, 8, 8},
        {0.005, 9, 9},
        {0.003, 9, 9},
        {0.002, 9, 9},
        {0.001, 9, 9},
        {0.0005, 10, 10},
        {0.0003, 10, 10},
        {0.0002, 10, 10},
        {0.0001, 10, 10},
        {0.00009, 10, 10},
        // Finer precisions, which the text form of a packed number rounded to no digits at all.
        {0.00008, 11, 10},
        {0.00001, 11, 11},
        {1e-6, 12, 12},
        {1e-7, 13, 13},
        {1e-8, 14, 14},
    };
    for (const Case& c : cases) {
        PointDisplaySpec display;
        SetDisplayDigits(c.precision, "DMS", &display);
        EXPECT_EQ(display.angularDigits, c.dms) << "DMS " << c.precision;
        SetDisplayDigits(c.precision, "DM", &display);
        EXPECT_EQ(display.angularDigits, c.dm) << "DM " << c.precision;
    }
}

// Each test gets a fresh record and point, but changes made within one test add up from one Write
// to the next. The writer is given point_, which is separate from the point that record_ holds
// itself.
class PointWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetOptions(&record_);
        ResetPoint(&point_);
        point_.id = "p1";
        point_.E = 700000.123;
        point_.N = 6600000.456;
        point_.H = 45.6789;
    }

    std::string Write(const std::string& format) {
        std::ostringstream out;
        PrepareOutputStream(out);
        // The writer keeps its index into the format here. It starts at -1, so the check below
        // passes only if the writer has set the index itself and moved it past the last letter,
        // unknown letters included.
        int position = -1;
        WritePointRecord(out, &record_, &point_, &position, format);
        EXPECT_EQ(position, static_cast<int>(format.size()));
        return out.str();
    }

    // The JSON members of the point as one object.
    nlohmann::json WriteJson(const std::string& format) {
        // The JSON setting stays in the record after this call, so a later plain Write in the same
        // test returns raw JSON members instead of the text form.
        record_.outputFormat = "JSON";
        const std::string members = Write(format);
        // The writer emits the members without the enclosing braces, which are added here.
        // Malformed output makes parse throw, which fails the test.
        return nlohmann::json::parse("{" + members + "}");
    }

    OptionsRecord record_;
    PointRecord point_;
};

// Splits at white space, so the count of fields is right only for output whose fields hold no
// blanks themselves. A precision text such as "< 1 cm" would count as three.
std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    std::string field;
    while (in >> field) fields.push_back(field);
    return fields;
}

TEST_F(PointWriterTest, TextFieldsInTheirWidths) {
    // The id is left-justified and takes 16 characters; E and N are right-justified in 13 and H in
    // 10.
    EXPECT_EQ(Write("IENH"),
              "p1              "
              "   700000.123"
              "  6600000.456"
              "    45.679");
    point_.id.clear();  // an empty id writes no field and no blank
    EXPECT_EQ(Write("IENH"), "   700000.123  6600000.456    45.679");

    // V takes 10 characters with the linear digits, C takes 13 with six decimals whatever the
    // linear digits, and S takes 10 with one decimal. The unknown letter '?' writes nothing and
    // raises no error.
    point_.X = 4201575.123456;
    point_.Y = -168332.5;
    point_.Z = 4779793.0;
    point_.V = 12.3456;
    point_.C = -0.12345678;
    point_.S = 12.3;
    EXPECT_EQ(Write("XYZVCS?"),
              "  4201575.123  -168332.500  4779793.000    12.346"
              "    -0.123457      12.3");
    // With this flag 12.3 ppm is shown as the factor 1 + 12.3e-6 = 1.0000123.
    record_.noPrintSppm = true;  // the scale factor in place of the ppm
    EXPECT_EQ(Write("S"), " 1.0000123");
}

TEST_F(PointWriterTest, FieldsThatFillTheirWidthStaySeparated) {
    record_.displayPrecision = 0.00001;
    SetDisplayDigits(record_.displayPrecision, "", &point_.display);
    ASSERT_EQ(point_.display.linearDigits, 5);
    point_.E = 700000.0;
    point_.N = 6600000.0;
    point_.V = 1234.56789;
    point_.H = -12345.678;
    point_.id = "a_point_id_longer_than_15";

    // With five decimals 6600000.00000 is exactly 13 characters and leaves no padding, so a blank
    // has to be put before it when another field precedes it. At the start of the line none is
    // written, as the next check shows, and 700000.00000 is separated by its own padding.
    EXPECT_EQ(Write("EN"), " 700000.00000 6600000.00000");
    EXPECT_EQ(Write("NE"), "6600000.00000 700000.00000");
    const std::vector<std::string> fields = Fields(Write("INEVH"));
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], point_.id);
    EXPECT_EQ(fields[1], "6600000.00000");
    EXPECT_EQ(fields[2], "700000.00000");
    EXPECT_EQ(fields[3], "1234.56789");
    EXPECT_EQ(fields[4], "-12345.67800");

    // Ten decimals: every field is wider than its width.
    SetDisplayDigits(1e-10, "", &point_.display);
    // Set by hand, because the digits derived from a very small precision need not grow with it:
    // 1e-11 gives 3 linear digits.
    point_.display.linearDigits = 10;
    // Seven letters must give seven words; two fields running together would lower the count.
    EXPECT_EQ(Fields(Write("ENVHENV")).size(), 7u);
}

// With one decimal an eta of 0.004 would show as 0.0, so both values of the pair switch to
// scientific notation, even though 1.25 would not need it. Eta is written before xi, and exact
// halves go to the even digit: 1.25 becomes 1.2.
TEST_F(PointWriterTest, DeflectionIsScientificForThePairAlone) {
    point_.operationFlags = 2;
    point_.deflectionEta = 0.004;
    point_.deflectionXi = 1.25;
    point_.E = 1000.0;
    std::ostringstream out;
    PrepareOutputStream(out);
    // The second call below receives the index as the first one left it and still writes from its
    // first letter, so the starting value has no effect.
    int position = 0;
    WritePointRecord(out, &record_, &point_, &position, "DE");
    out << '\n';
    point_.deflectionEta = -2.25;
    WritePointRecord(out, &record_, &point_, &position, "ED");
    // A plain number written afterwards shows whether the scientific format or the single decimal
    // has leaked into the stream; 1.500000 is fixed notation with six decimals.
    out << ' ' << 1.5;  // the stream itself stays in fixed notation
    // The vertical precision text (code 0) follows each point.
    EXPECT_EQ(out.str(),
              "4.0e-03 1.2e+00     1000.000     no info\n"
              "     1000.000  -2.2    1.2     no info 1.500000");

    point_.operationFlags = 1;  // no vertical results: no deflection field
    point_.geodeticPrecisionCode = 8;
    EXPECT_EQ(Write("D"), "      < 1 cm");
}

TEST_F(PointWriterTest, VerticalInformationAndPrecisionTexts) {
    point_.geodeticPrecisionCode = 8;
    point_.verticalPrecisionCode = 3;
    // The flags are bits: 1 asks for the geodetic precision text, 2 for the vertical one, and 3
    // for both. Each text takes 12 characters.
    point_.operationFlags = 3;
    // After a number the precision texts are right-justified.
    EXPECT_EQ(Write("H"), "    45.679      < 1 cm  10 / 20 cm");
    // After the id, or the vertical information, they are left-justified.
    EXPECT_EQ(Write("I"), "p1              < 1 cm      10 / 20 cm  ");
    // The vertical information appears only when the target's vertical CRS is this id. It does not
    // depend on operationFlags: with flags 0 further down the precision texts go and the
    // information stays.
    record_.target.verticalCRSid = AuthoritativeVerticalCRSId;
    point_.verticalInfo = "RAF09";
    const std::string info =
        "    45.679" + std::string("  ") + " [ RAF09 ] " + std::string(21, ' ');
    EXPECT_EQ(Write("H"), info + "< 1 cm      10 / 20 cm  ");
    point_.operationFlags = 0;
    EXPECT_EQ(Write("H"), info);
}

TEST_F(PointWriterTest, SexagesimalAndDecimalAngles) {
    // Packed angles carry minutes and seconds in their decimals: 2.2 means 2 degrees 20 minutes,
    // and 45.30125 means 45 degrees 30 minutes 12.5 seconds.
    point_.L = 2.2;
    point_.P = 45.30125;
    point_.display.angularDigits = 9;
    point_.display.angularUnit = "DEGREES";  // the record's target unit decides, not this one
    record_.target.angularUnit = "DMS";
    record_.plainDMS = true;
    // The angular digits count the decimals of the packed number. Of the nine, two go to the
    // minutes and two to the whole seconds, which leaves five decimals of a second. Longitude
    // degrees are padded to three digits, latitude degrees to two.
    EXPECT_EQ(Write("LP"), " 002" + kDeg + "20'00.00000\"E  45" + kDeg + "30'12.50000\"N ");
    record_.plainDMS = false;
    // Without the plain flag the packed number itself is written, right-justified in 19 characters
    // for the latitude and 20 for the longitude. In DEGREES, below, the widths are 15 and 16.
    EXPECT_EQ(Write("PL"),
              std::string(7, ' ') + "45.301250000" + std::string(9, ' ') + "2.200000000");
    record_.target.angularUnit = "DM";
    point_.display.angularDigits = 4;
    EXPECT_EQ(Write("L"), std::string(14, ' ') + "2.2000");
    record_.target.angularUnit = "DEGREES";
    point_.L = 2.5;
    point_.P = -45.125;
    point_.display.angularDigits = 9;
    EXPECT_EQ(Write("LP"), "     2.500000000  -45.125000000");
}

// An angle as the writer shows it, read back into decimal degrees by the closed forms of the
// units: decimal numbers by their factor, packed numbers DDD.MMSSsss or DDD.MMmmm by their digits,
// plain sexagesimal texts by their marks and hemisphere letter.
double ReadBackDegrees(const std::string& field, const std::string& unit, bool plain) {
    std::istringstream in(field);
    std::string text;
    // Leading blanks are skipped here and trailing ones removed next, because the plain form ends
    // in a blank and the hemisphere letter must be the last character when it is read.
    std::getline(in >> std::ws, text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (unit == "DMS" || unit == "DM") {
        const bool dms = unit == "DMS";
        if (plain) {
            const std::size_t degreeMark = text.find(kDeg);
            const std::size_t minuteMark = text.find('\'');
            const std::size_t secondMark = text.find('"');
            double degrees = std::stod(text.substr(0, degreeMark));
            const std::size_t afterDegrees = degreeMark + kDeg.size();
            if (minuteMark != std::string::npos) {
                degrees += std::stod(text.substr(afterDegrees, minuteMark - afterDegrees)) / 60.0;
            }
            if (secondMark != std::string::npos) {
                degrees +=
                    std::stod(text.substr(minuteMark + 1, secondMark - minuteMark - 1)) / 3600.0;
            }
            const char hemisphere = text.back();
            return hemisphere == 'S' || hemisphere == 'W' ? -degrees : degrees;
        }
        // The sign is taken off before the digits are split. For -0.0001 the degrees part is "-0",
        // which compares equal to zero, so adding positive minutes to it would lose the sign.
        const bool negative = text.front() == '-';
        const std::string magnitude = negative ? text.substr(1) : text;
        const std::size_t point = magnitude.find('.');
        double degrees = std::stod(magnitude.substr(0, point));
        std::string decimals = point == std::string::npos ? "" : magnitude.substr(point + 1);
        // Zeros are appended so that the fixed positions below exist: a DMS text "2.2" gets the
        // decimals "20000", which read as 20 minutes and 00.0 seconds. DM needs only two digits of
        // minutes and one of their fraction.
        decimals.resize(std::max<std::size_t>(decimals.size(), dms ? 5 : 3), '0');
        degrees += std::stod(decimals.substr(0, 2)) / 60.0;
        if (dms) {
            // For 45.30125 the decimals "30125" split into 30 minutes, taken above, and "12" + "."
            // + "5" = 12.5 seconds, so the result is about 45.503472 degrees.
            degrees += std::stod(decimals.substr(2, 2) + "." + decimals.substr(4)) / 3600.0;
        } else {
            degrees += std::stod("0." + decimals.substr(2)) / 60.0;
        }
        return negative ? -degrees : degrees;
    }
    const double value = std::stod(text);
    if (unit == "SECONDS") return value / 3600.0;
    if (unit == "GONS") return value * 0.9;
    if (unit == "RADIANS") return value * 180.0 / M_PI;
    return value;
}

// Every display precision from 1 m to 1e-8 m, in every angular unit, shows the longitude and
// latitude that the operation delivers (radians made the target unit, as a run does) so that they
// read back within the precision on the ground (111.32 km per degree, more than a degree of
// latitude anywhere). The reference is the angle itself, in decimal degrees.
TEST_F(PointWriterTest, AnglesReadBackWithinTheDisplayPrecision) {
    const double precisions[] = {1.0, 0.1, 0.01, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
    const char* units[] = {"DEGREES", "DMS", "DM", "GONS", "RADIANS", "SECONDS"};
    struct Angle {
        double longitude;
        double latitude;
    };
    // The angles cover an ordinary position, a longitude just west of zero whose sign is easily
    // lost, values next to the limits 180 and -90 where rounding carries into the degrees, and
    // fractions without a finite decimal form.
    const Angle angles[] = {
        {2.0 + 20.0 / 60.0 + 14.025 / 3600.0, 48.0 + 51.0 / 60.0 + 23.76 / 3600.0},
        {-0.000123456789012345, -33.98765432109876},
        {179.99999999999, -89.999999999999},
        {-71.0 + 1.0 / 7.0, 7.0 / 9.0},
    };
    // The finest precision, 1e-8 m, is about 9e-14 degrees, while doubles near 180 lie 2.8e-14
    // apart. The last cases therefore leave room for only about three steps of a double,
    // conversions included.
    constexpr double kMetresPerDegree = 111320.0;
    for (const char* unit : units) {
        const int unitIndex = NameToIndex(unit, MeasureUnit);
        const bool sexagesimal = std::string(unit) == "DMS" || std::string(unit) == "DM";
        for (const bool plain : {false, true}) {
            if (plain && !sexagesimal) continue;
            record_.target.angularUnit = unit;
            record_.plainDMS = plain;
            for (const double precision : precisions) {
                // The digits are derived for the same unit that the record names above. The writer
                // takes the unit from the record and the digits from the point, so the two have to
                // be set together.
                SetDisplayDigits(precision, unit, &point_.display);
                for (const Angle& angle : angles) {
                    point_.L = UnitConvert(angle.longitude * M_PI / 180.0, RADIANS, unitIndex);
                    point_.P = UnitConvert(angle.latitude * M_PI / 180.0, RADIANS, unitIndex);
                    const std::string longitude = Write("L");
                    const std::string latitude = Write("P");
                    const std::string where = std::string(unit) + (plain ? " plain " : " ") +
                                              ::testing::PrintToString(precision) + ": " +
                                              longitude + " |" + latitude;
                    EXPECT_LE(std::fabs(ReadBackDegrees(longitude, unit, plain) - angle.longitude) *
                                  kMetresPerDegree,
                              precision)
                        << where;
                    EXPECT_LE(std::fabs(ReadBackDegrees(latitude, unit, plain) - angle.latitude) *
                                  kMetresPerDegree,
                              precision)
                        << where;
                }
            }
        }
    }
}

TEST_F(PointWriterTest, JsonMembersForASinglePoint) {
    point_.id.clear();
    // Every letter gives a key whose value is a string without padding. An empty id keeps its key
    // here, whereas the text form drops the field.
    nlohmann::json json = WriteJson("IENHD");
    EXPECT_EQ(json["I"], "");
    EXPECT_EQ(json["E"], "700000.123");
    EXPECT_EQ(json["N"], "6600000.456");
    EXPECT_EQ(json["H"], "45.679");
    EXPECT_EQ(json["D"], "");  // no vertical results: the key with an empty value
    EXPECT_EQ(json.size(), 5u);
    EXPECT_EQ(Write("IE"), "\"I\":\"\",\n\"E\":\"700000.123\"");

    // A data-file run writes the text form even with JSON output.
    record_.source.pathname = "points.txt";
    EXPECT_EQ(Write("E"), "   700000.123");
    // Cleared again because the WriteJson call below would otherwise get the text form, which does
    // not parse as JSON.
    record_.source.pathname.clear();

    // Ids and plain DMS texts are escaped.
    point_.id = "p\"1\\";
    point_.P = 45.30125;
    point_.display.angularDigits = 5;
    record_.target.angularUnit = "DMS";
    record_.plainDMS = true;
    json = WriteJson("IP");
    EXPECT_EQ(json["I"], "p\"1\\");
    EXPECT_EQ(json["P"], "45" + kDeg + "30'12.5\"N ");
}

// The deflection pair in JSON: each value right-justified in 6, as in the text form.
TEST_F(PointWriterTest, JsonDeflectionIsPadded) {
    point_.operationFlags = 2;
    const struct {
        double eta;
        double xi;
        const char* value;
    } cases[] = {
        {-2.25, 1.25, "  -2.2    1.2"},
        {12.5, -0.75, "  12.5   -0.8"},
        {0.004, -3.5, "4.0e-03 -3.5e+00"},  // wider than 6: no padding
        {123456.5, 7.0, "123456.5    7.0"},
    };
    for (const auto& c : cases) {
        point_.deflectionEta = c.eta;
        point_.deflectionXi = c.xi;
        // Only the "D" member is compared, since flag 2 also adds a vertical_precision member to
        // the object.
        EXPECT_EQ(WriteJson("D")["D"], c.value) << c.eta;
    }
}

TEST_F(PointWriterTest, JsonPrecisionMembersByOperationFlags) {
    point_.geodeticPrecisionCode = 1;
    point_.verticalPrecisionCode = 99;
    point_.verticalInfo = "info";
    struct Case {
        int flags;
        bool authoritative;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {0, false, {}},
        {1, false, {"geodetic_precision"}},
        {2, false, {"vertical_precision"}},
        {3, false, {"geodetic_precision", "vertical_precision"}},
        {3, true, {"vertical_info", "geodetic_precision", "vertical_precision"}},
    };
    for (const Case& c : cases) {
        point_.operationFlags = c.flags;
        record_.target.verticalCRSid = c.authoritative ? AuthoritativeVerticalCRSId : "";
        const nlohmann::json json = WriteJson("ILP");
        // Three members come from the letters I, L and P, the rest from the flags and the vertical
        // CRS. Comparing the size also catches a member that should not be there.
        ASSERT_EQ(json.size(), 3 + c.extra.size()) << c.flags;
        for (const std::string& key : c.extra) EXPECT_TRUE(json.contains(key)) << key;
        if (c.flags & 1) {
            EXPECT_EQ(json["geodetic_precision"], "< 5 cm");
        }
        if (c.flags & 2) {
            EXPECT_EQ(json["vertical_precision"], "no info");
        }
        if (c.authoritative) {
            EXPECT_EQ(json["vertical_info"], "info");
        }
    }
    // The members follow the letters in order.
    point_.operationFlags = 1;
    record_.target.verticalCRSid.clear();
    point_.id = "a";
    point_.display.angularDigits = 1;
    EXPECT_EQ(Write("I"), "\"I\":\"a\",\n\"geodetic_precision\":\"< 5 cm\"");
}

// The stream is already bad before the first field is written. The index must stop at 0, the
// letter that failed, so an error is noticed at that field and not after the whole format.
TEST_F(PointWriterTest, AFailingStreamGivesBadFormat) {
    std::ostringstream out;
    PrepareOutputStream(out);
    out.setstate(std::ios::badbit);
    int position = -1;
    try {
        WritePointRecord(out, &record_, &point_, &position, "ENH");
        ADD_FAILURE() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "bad format");
    }
    EXPECT_EQ(position, 0);
}

// A global locale with ',' as decimal mark and digit grouping.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(PointWriterTest, ClassicLocaleWhateverTheGlobalLocale) {
    // The locale object takes ownership of the facet and deletes it, so there is no delete here.
    // The stream below is created after this line and starts with the comma locale, which
    // PrepareOutputStream has to replace.
    const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
    std::ostringstream out;
    PrepareOutputStream(out);
    out << 1234.5;
    int position = 0;
    // The blank in the format writes nothing; the three blanks in the expected text are the
    // padding of E to 13 characters.
    WritePointRecord(out, &record_, &point_, &position, " E");
    point_.display.angularUnit = "DM";
    point_.display.plainDMS = true;
    point_.display.angularDigits = 3;
    point_.L = 2.205;
    const std::string field = PointFieldText(&point_, 'L');
    // The global locale is put back before the checks, so that neither their messages nor later
    // tests run under it. PointFieldText has to be called before this line, as it is given no
    // stream and must not pick up the comma itself.
    std::locale::global(previous);
    EXPECT_EQ(out.str(), "1234.500000   700000.123");
    EXPECT_EQ(field, "002" + kDeg + "20.5'E ");
}

TEST(PointFieldTextTest, OneFieldWithoutWidth) {
    PointRecord point;
    ResetPoint(&point);
    point.id = "p7";
    point.X = 1.23456;
    point.E = 700000.5;
    point.V = -3.0;
    point.C = 0.5;
    point.S = -7.25;
    // ResetPoint has left operationFlags at 0, yet 'D' still gives the pair here: unlike
    // WritePointRecord, the single field does not depend on the flags.
    point.deflectionEta = 0.004;
    point.deflectionXi = -3.5;
    point.L = 2.2;
    point.P = 45.30125;
    point.display.linearDigits = 2;
    point.display.angularDigits = 5;
    const std::pair<char, std::string> cases[] = {
        {'I', "p7"},       {'X', "1.23"}, {'E', "700000.50"},        {'V', "-3.00"},
        {'C', "0.500000"}, {'S', "-7.2"}, {'D', "4.0e-03 -3.5e+00"}, {'L', "2.20000"},
        {'P', "45.30125"}, {'?', ""},
    };
    for (const auto& [letter, text] : cases) EXPECT_EQ(PointFieldText(&point, letter), text);

    // Here the unit and the plain flag come from the point's own display, as no record is passed.
    // DMS without the plain flag leaves the packed number as it is.
    point.display.angularUnit = "DMS";
    EXPECT_EQ(PointFieldText(&point, 'P'), "45.30125");
    point.display.plainDMS = true;
    EXPECT_EQ(PointFieldText(&point, 'P'), "45" + kDeg + "30'12.5\"N ");
    EXPECT_EQ(PointFieldText(&point, 'L'), "002" + kDeg + "20'00.0\"E ");
    point.display.angularUnit = "DM";
    // In DM two of the four digits are the whole minutes, so two decimals of a minute remain:
    // 20.00.
    point.display.angularDigits = 4;
    EXPECT_EQ(PointFieldText(&point, 'L'), "002" + kDeg + "20.00'E ");
    // 0.5 is visible with one decimal, so the pair returns to fixed notation.
    point.deflectionEta = 0.5;
    EXPECT_EQ(PointFieldText(&point, 'D'), "0.5 -3.5");
}

TEST(PrecisionTextTest, TextsOfTheCodes) {
    // The codes are not in order of quality: 8 is the finest and 6 the coarsest, and 1 and 11
    // share a text. Codes outside the known set, negative ones included, give "no info" and no
    // error.
    const std::pair<int, const char*> cases[] = {
        {8, "< 1 cm"},     {7, "< 2 cm"},     {1, "< 5 cm"},     {11, "< 5 cm"},  {2, "5 / 10 cm"},
        {3, "10 / 20 cm"}, {4, "20 / 50 cm"}, {10, "0.5 / 1 m"}, {5, "1 / 2 m"},  {6, "2 / 5 m"},
        {0, "no info"},    {9, "no info"},    {99, "no info"},   {-1, "no info"}, {12, "no info"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(PrecisionCodeText(code), text) << code;
    EXPECT_EQ(FormatThreeDecimals(1234.5678), "1234.568");
    EXPECT_EQ(FormatThreeDecimals(-0.0004), "0.000");  // a zero has no sign
    EXPECT_EQ(FormatThreeDecimals(2.0), "2.000");
}

}  // namespace
