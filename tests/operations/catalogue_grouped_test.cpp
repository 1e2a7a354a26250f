// The grouped XML catalogue form: a fixture against its own-form twin, the parameter values and
// the Helmert value counts, and bad documents.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/angles.h"
#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/grouped_reader.h"
#include "operations/catalogue/load.h"
#include "operations/compound.h"
#include "operations/projections/factory.h"
#include "tests/operations/catalogue_compare.h"
#include "tests/operations/catalogue_support.h"
#include "tests/operations/operate_support.h"

using catalogue_test::ById;
using catalogue_test::ExpectSameCatalogue;
using catalogue_test::kDegree;
using catalogue_test::ScratchDirectory;
using catalogue_test::ThrownText;

namespace {

// Joins the strings without looking at the disk, so a misspelt name shows only when the file is
// loaded.
std::string GroupedFixture(const std::string& name) {
    return std::string(ORVEX_TEST_DATA_DIR) + "/grouped/" + name;
}

// Returns the text of what loadMetadata threw, so that a test can compare a failure as a plain
// string. Load errors do not leave this function as exceptions.
std::string Load(const std::string& path, GeodeticSet& set) {
    return ThrownText([&] { loadMetadata(path, &set, 0); });
}

// A grouped document of the given wrappers.
std::string Grouped(const std::string& wrappers) {
    // The wrappers become direct children of the catalogue element in the order given. That order
    // matters to the reader: a definition that comes after a different kind of wrapper is not
    // found.
    return "<?xml version=\"1.0\"?>\n<CT_CrsCatalogue>\n" + wrappers + "\n</CT_CrsCatalogue>\n";
}

// The id is what a value refers to, and the name is what the parameter is looked up by; they may
// differ, as in D and ECH_D6. Both are pasted in unescaped, so they must hold no XML special
// characters.
std::string Parameter(const std::string& id, const std::string& name) {
    return "<parameters><gml:OperationParameter gml:id=\"" + id + "\" gml:name=\"" + name +
           "\"/></parameters>";
}

// `value` is a whole element, such as a gml:value with its uom or a gml:valueFile, not a bare
// number. The # before the id is added here, so callers pass the id alone.
std::string Value(const std::string& id, const std::string& value) {
    return "<gml:usesValue><gml:ParameterValue><gml:valueOfParameter xlink:href=\"#" + id + "\"/>" +
           value + "</gml:ParameterValue></gml:usesValue>";
}

// The source and target are always A and B, which the documents built here do not define, so the
// tests check the values of such a transformation and not its frames. The method decides the list
// it is loaded into: the height method used below gives a vertical transformation.
std::string GroupedTransformation(const std::string& id, const std::string& values,
                                  const std::string& method = "Helmert") {
    return "<operation><gml:Transformation gml:id=\"" + id +
           "\"><gml:sourceCRS xlink:href=\"#A\"/><gml:targetCRS xlink:href=\"#B\"/>"
           "<gml:usesMethod xlink:href=\"#" +
           method + "\"/>" + values + "</gml:Transformation></operation>";
}

// The order of the definitions is relied on: a test expects eight entries with TX first. The
// rotations have ids unlike their names, so a value given for RX reaches the parameter EXS.
const std::string kHelmertParameters = Parameter("TX", "TX") + Parameter("TY", "TY") +
                                       Parameter("TZ", "TZ") + Parameter("D", "ECH_D6") +
                                       Parameter("RX", "EXS") + Parameter("RY", "EYS") +
                                       Parameter("RZ", "EZS") + Parameter("G", "GRILLE");

TEST(GroupedCatalogue, LoadsTheObjectsOfItsOwnFormTwin) {
    GeodeticSet grouped;
    // An ASSERT, because the checks below would otherwise look for objects in a set that was not
    // loaded.
    ASSERT_EQ(Load(GroupedFixture("ZAVF_grouped.xml"), grouped), "");
    GeodeticSet own;
    ASSERT_EQ(Load(GroupedFixture("own_twin.xml"), own), "");
    // The own form is the expected side. This shows only that the two forms agree with each other;
    // the literal values below also catch a mistake that both would share.
    ExpectSameCatalogue(own, grouped);

    // A datum is a system and a frame of the same id, the frame referring to the system.
    const GeodeticReferenceFrame* frame = grouped.FindGeodeticFrame("OSGB36");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->system, nullptr);
    EXPECT_EQ(frame->system->id, "OSGB36");
    EXPECT_EQ(frame->semiMajorAxis, 6377563.396);
    EXPECT_EQ(grouped.GetKeyGeodeticFrameId(), "WGS84");

    // The Helmert set keeps its seven values, in metres, unit scale and radians.
    const Transformation* helmert = ById(grouped.geodeticTransformations, "OSGB36_WGS84");
    ASSERT_NE(helmert, nullptr);
    ASSERT_EQ(helmert->initValues.size(), 7u);
    // The order of the seven values is three translations, the scale, then three rotations, so
    // index 3 is the scale and index 6 the last rotation.
    EXPECT_EQ(helmert->initValues[0], 446.448);
    EXPECT_EQ(helmert->initValues[3], -20.489e-6);
    // The exact comparison holds because the expected value comes from the same UnitConvert call
    // on the same number. 0.842 seconds is about 4.08e-6 radians.
    EXPECT_EQ(helmert->initValues[6], UnitConvert(0.842, SECONDS, RADIANS));
    EXPECT_EQ(helmert->GetSourceFrameId(), "OSGB36");  // the CRS id, replaced when linked

    // The grid in the catalogue's directory; its sidecar name is not prefixed.
    const Transformation* grid = ById(grouped.geodeticTransformations, "WGS84_OSGB36_GRID");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GridFile, GroupedFixture("os_shifts.tac"));
    EXPECT_EQ(grid->METADATANAME, "os_shifts.xml");
    const Transformation* heights = ById(grouped.verticalTransformations, "ODN_HEIGHTS");
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights->GridFile, GroupedFixture("odn.tac"));
    // A vertical transformation holds a single value here, not the three or more of a Helmert set.
    EXPECT_EQ(heights->initValues, std::vector<double>{0.0});

    // The British National Grid projects as PROJ does: cs2cs -f %.4f EPSG:4277 EPSG:27700 on
    // "52 -1" gives 468643.1081 234025.7899.
    CRS* bng = grouped.FindCRS("BNG");
    ASSERT_NE(bng, nullptr);
    std::unique_ptr<Conversion> conversion = InitConversion(bng);
    double easting = 0.0;
    double northing = 0.0;
    double convergence = 0.0;
    double scale = 0.0;
    // Forward takes the longitude first and in radians, while the reference command lists the
    // latitude first and in degrees. A return of 0 means success.
    ASSERT_EQ(conversion->Forward(-1.0 * kDegree, 52.0 * kDegree, &easting, &northing, &convergence,
                                  &scale),
              0);
    // One millimetre leaves room for the reference, which is printed to a tenth of a millimetre.
    EXPECT_NEAR(easting, 468643.1081, 0.001);
    EXPECT_NEAR(northing, 234025.7899, 0.001);
}

// A point through the grouped catalogue's Helmert set agrees with PROJ: cs2cs -f %.9f
// +proj=longlat +ellps=airy +towgs84=446.448,-125.157,542.06,0.15,0.247,0.842,-20.489 +to
// +proj=geocent +datum=WGS84 on "-1 52 0" gives 3934350.199958106 -68779.172073124
// 5002871.111561503.
TEST(GroupedCatalogue, HelmertSetTransformsLikeTheReference) {
    // The towgs84 list in the reference puts the rotations before the scale, while initValues
    // keeps the scale at index 3 and the rotations after it. The numbers are the same, but their
    // order must not be copied from one to the other.
    GeodeticSet set;
    ASSERT_EQ(Load(GroupedFixture("ZAVF_grouped.xml"), set), "");
    CompoundOperation operation(operate_test::RunOptions("OSGB36G", "LPH", "WGS84GEO", "XYZ"),
                                &set);
    // The status is checked before the first point, and the message table turns a failing code
    // into text.
    ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
    // InputPoint is given degrees here, unlike the Forward call of the test above, which needs
    // radians.
    PointRecord point = operate_test::InputPoint(POINT_KIND_LPH, -1.0, 52.0, 0.0);
    // Operate writes its result into the same record, so X, Y and Z are read from the point that
    // was passed in.
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_NEAR(point.X, 3934350.199958106, 0.001);
    EXPECT_NEAR(point.Y, -68779.172073124, 0.001);
    EXPECT_NEAR(point.Z, 5002871.111561503, 0.001);
}

TEST(GroupedCatalogue, HelmertValueCounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        HelmertValues values;
        int count;
    };
    // Values left out of a row are zero. The count is the shortest form that loses nothing: 3
    // while only translations are set, 7 once the scale or a rotation is not zero, 14 once a rate
    // is not. The NaN row guards the test for zero: a NaN must count as a value that is present.
    const Case cases[] = {
        {"all zero", {}, 3},
        {"translations", {1, 2, 3}, 3},
        {"scale only", {0, 0, 0, 1.5}, 7},
        {"rotations only", {0, 0, 0, 0, 0.1, 0, 0}, 7},
        {"translations and rotations", {1, 2, 3, 0, 0, 0, 0.3}, 7},
        {"seven", {1, 2, 3, 4, 5, 6, 7}, 7},
        {"a rate", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-9}, 14},
        {"a NaN scale", {0, 0, 0, nan}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HelmertValuesNumber(c.values), c.count);
    }
    // Every value reads back to the same double.
    const HelmertValues values{
        123.456789, -0.1, 1e-20, 6378137.0, 0.1234567890123456789, 0, 0, 0, 0, 0, 0, 0, 0, -2.5};
    const std::string text = HelmertInitValuesText(values);
    // The 25 characters are three whole values with their commas, 10+1+4+1+5+1 = 22, and the first
    // three digits of 6378137.
    EXPECT_EQ(text.substr(0, 25), "123.456789,-0.1,1e-20,637");
    std::vector<double> parsed;
    const char* position = text.c_str();
    // from_chars stops at the comma, and the step of one passes over it. The zeros in the middle
    // have to be written too, or -2.5 would not be read back at index 13. After the last value the
    // position lies beyond the text, but the loop ends before it is used.
    for (std::size_t i = 0; i < values.size(); ++i) {
        double value = 0.0;
        const auto result = std::from_chars(position, text.c_str() + text.size(), value);
        ASSERT_EQ(result.ec, std::errc());
        EXPECT_EQ(value, values[i]) << i;
        position = result.ptr + 1;
    }
    EXPECT_EQ(ExactDoubleText(0.1), "0.1");
    EXPECT_EQ(ExactDoubleText(6378137.0), "6378137");
}

// Exact numbers in plain digits (700000, not 7e+05), the exponent form only for magnitudes whose
// plain digits run long; every text reads back to the same double.
TEST(GroupedCatalogue, ExactDoubleTextIsPlainWhereItCanBe) {
    struct Row {
        double value;
        const char* text;
    };
    // The rows stand on both sides of the change of form. 1e15 is written out in 16 digits, while
    // 1e16 takes an exponent. 1e-5 stays plain, but 4.84813681109536e-06, of similar size, does
    // not: its plain form would need 22 characters.
    const Row rows[] = {
        {700000.0, "700000"},
        {1e7, "10000000"},
        {-1e7, "-10000000"},
        {0.0, "0"},
        {0.0001, "0.0001"},
        {1e-5, "0.00001"},
        {6356752.314140356, "6356752.314140356"},
        {0.006694380022900787, "0.006694380022900787"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {1e-20, "1e-20"},
        {4.84813681109536e-06, "4.84813681109536e-06"},
    };
    for (const Row& row : rows) {
        const std::string text = ExactDoubleText(row.value);
        EXPECT_EQ(text, row.text);
        double back = 0.0;
        // from_chars does not depend on the locale, so a decimal comma in the environment cannot
        // upset the reading back.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        EXPECT_EQ(back, row.value) << text;
    }
}

TEST(GroupedCatalogue, ParameterValues) {
    ScratchDirectory scratch;
    // T3 has to stay the first operation, because the last part of this test reads the first one
    // it finds. ALL_ZERO refers to TX with text before the #, which shows that only the part after
    // it is matched; a reference without a definition would be an error.
    const std::string document = Grouped(
        kHelmertParameters +
        GroupedTransformation("T3", Value("TX", "<gml:value uom=\"m\">1</gml:value>") +
                                        Value("TZ", "<gml:value uom=\"m\">-3</gml:value>")) +
        GroupedTransformation("ALL_ZERO",
                              "<gml:usesValue><gml:ParameterValue>"
                              "<gml:valueOfParameter xlink:href=\"http://x/y#TX\"/>"
                              "<gml:value>0</gml:value></gml:ParameterValue>"
                              "</gml:usesValue>") +
        GroupedTransformation("EMPTY_GRID", Value("RX", "<gml:value>2</gml:value>") +
                                                Value("G", "<gml:valueFile></gml:valueFile>")) +
        GroupedTransformation("VERTICAL", Value("TX", "<gml:value>5</gml:value>"),
                              "Geographic3DtoGravityRelatedHeight_ZAV"));
    GeodeticSet set;
    // The file name begins with ZAVF, the prefix of the grouped form.
    ASSERT_EQ(Load(scratch.Write("ZAVF.xml", document), set), "");
    // The document has four operations; the one with the height method goes to the vertical list.
    ASSERT_EQ(set.geodeticTransformations.size(), 3u);
    const Transformation* t3 = ById(set.geodeticTransformations, "T3");
    ASSERT_NE(t3, nullptr);
    // T3 gives no TY, so 0 takes its place and -3 stays third. Without a scale or rotation the set
    // ends at three values.
    EXPECT_EQ(t3->initValues, (std::vector<double>{1, 0, -3}));
    // The document states no layout, status or reversibility for T3, so these three checks fix the
    // reader's defaults.
    EXPECT_EQ(t3->Layout, LAYOUT_CONSTANT);
    EXPECT_EQ(t3->status, STATUS_AUTHORITATIVE);
    EXPECT_EQ(t3->reversibility, REV_REVERSE_SAME_PARAMETERS);
    const Transformation* zero = ById(set.geodeticTransformations, "ALL_ZERO");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->initValues, (std::vector<double>{0, 0, 0}));
    const Transformation* emptyGrid = ById(set.geodeticTransformations, "EMPTY_GRID");
    ASSERT_NE(emptyGrid, nullptr);  // an empty value file: a Helmert set
    // UNDEFINED is the text that stands for no grid file.
    EXPECT_EQ(emptyGrid->GridFile, "UNDEFINED");
    ASSERT_EQ(emptyGrid->initValues.size(), 7u);
    // The value has no uom and is taken as seconds. The one rotation makes this a set of seven,
    // with RX at index 4, after the translations and the scale.
    EXPECT_EQ(emptyGrid->initValues[4], UnitConvert(2.0, SECONDS, RADIANS));
    ASSERT_EQ(set.verticalTransformations.size(), 1u);
    // The 5 given for TX does not appear: with this method the transformation keeps the single
    // value 0.
    EXPECT_EQ(set.verticalTransformations[0].initValues, std::vector<double>{0.0});
    EXPECT_EQ(set.verticalTransformations[0].crs_type, VERTICAL);

    // The parameter functions on their own.
    tinyxml2::XMLDocument parsed;
    // The elements used below belong to `parsed`, so it has to outlive them.
    ASSERT_EQ(parsed.Parse(document.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* catalogue = parsed.FirstChildElement("CT_CrsCatalogue");
    OperationParameterList list;
    // The definitions come first: ReadParameterValues fills in the entries of this list and cannot
    // match a value to a parameter that is not in it.
    ReadOperationParameters(list, catalogue);
    ASSERT_EQ(list.size(), 8u);
    ReadParameterValues(
        list, catalogue->FirstChildElement("operation")->FirstChildElement("gml:Transformation"));
    // The counter runs through all three calls without being reset and ends at 2, the number of
    // names asked for that the list defines (TZ and TY). It lets a caller tell a parameter at zero
    // from an unknown name, since both return 0.0.
    int count = 0;
    EXPECT_EQ(GetParameterValue(list, "TZ", &count), -3.0);
    EXPECT_EQ(GetParameterValue(list, "TY", &count), 0.0);
    EXPECT_EQ(GetParameterValue(list, "nothing", &count), 0.0);
    EXPECT_EQ(count, 2);
    // The first entry is TX, whose uom "m" has been turned into the unit's key.
    EXPECT_EQ(list[0].unitKey, "METERS");
}

TEST(GroupedCatalogue, BadDocuments) {
    ScratchDirectory scratch;
    const std::string notAngular =
        " is not an angular unit (one of: RADIANS, SECONDS, DEGREES, DMS, DM, GONS)";
    struct Case {
        const char* name;
        std::string document;
        std::string message;  // after the path and ": "
    };
    // The messages fix which name is shown. A reference that fails prints the id (TX), whereas a
    // unit error prints the parameter's name (LAMBDA0, not L). An unknown unit appears as written,
    // "furlong", but a known one as its key: "m" becomes METERS. The PHI0 row shows that an angle
    // of zero is still refused when its unit is a length.
    const Case cases[] = {
        {"not well-formed", "<CT_CrsCatalogue><ellipsoid></CT_CrsCatalogue>",
         ":\nXML_ERROR_MISMATCHED_ELEMENT"},
        {"catalogue under a root", "<ORVEX><CT_CrsCatalogue/></ORVEX>",
         ": CT_CrsCatalogue not found"},
        {"a value of no definition",
         Grouped(GroupedTransformation("T", Value("TX", "<gml:value>1</gml:value>"))),
         ": valueOfParameter doesn't match (should not occur):TX:\n"},
        {"definitions after another wrapper are not read",
         Grouped(Parameter("TX", "TX") + "<parameters><gml:name>x</gml:name></parameters>" +
                 Parameter("TY", "TY") +
                 GroupedTransformation("T", Value("TY", "<gml:value>1</gml:value>"))),
         ": valueOfParameter doesn't match (should not occur):TY:\n"},
        {"a value without ParameterValue",
         Grouped(Parameter("TX", "TX") + GroupedTransformation("T", "<gml:usesValue/>")),
         ": T: gml:usesValue without gml:ParameterValue"},
        {"a conversion parameter of no unit",
         Grouped(Parameter("L", "LAMBDA0") + "<operation><gml:Conversion gml:id=\"C\">" +
                 Value("L", "<gml:value uom=\"furlong\">3</gml:value>") +
                 "</gml:Conversion></operation>"),
         ": C: gml:ParameterValue LAMBDA0 uom \"furlong\"" + notAngular},
        {"a conversion angle in metres",
         Grouped(Parameter("P", "PHI0") + "<operation><gml:Conversion gml:id=\"C\">" +
                 Value("P", "<gml:value uom=\"m\">0</gml:value>") +
                 "</gml:Conversion></operation>"),
         ": C: gml:ParameterValue PHI0 uom \"METERS\"" + notAngular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row overwrites the same file, and the set is new each time, so nothing left by one
        // failed load reaches the next.
        const std::string path = scratch.Write("ZAVF_bad.xml", c.document);
        GeodeticSet set;
        EXPECT_EQ(Load(path, set), path + c.message);
    }
    GeodeticSet set;
    // Calls the XML loader directly, without loadMetadata. The file is never written, and
    // Directory() already ends with its separator.
    EXPECT_EQ(ThrownText([&] { LoadRegistryXmlMetadata(scratch.Directory() + "none.xml", &set); }),
              "Cannot open " + scratch.Directory() + "none.xml");
}

}  // namespace

namespace {

// A transformation without a validity area applies everywhere, geodetic and vertical, in every
// catalogue form: the two XML fixtures, and a legacy catalogue whose vertical system and offset
// have no zone.
TEST(UnboundedTransformations, ApplyEverywhereInEveryForm) {
    ScratchDirectory scratch;
    // The one ZNE line covers the whole world for system 001, so the system's area refuses no
    // point. The vertical system and its offset have no ZNE line of their own, which is the case
    // under test.
    const std::string legacy = scratch.Write("unbounded.txt",
                                             "ORVEX V5\n"
                                             "ELG 01 6378137.0 0 298.257222101 0 GRS 1980\n"
                                             "LGO 01 02 0 Greenwich\n"
                                             "REG 001 01 01 3D A A\n"
                                             "ZNE 001 02 -180 -90 180 90\n"
                                             "REA 01 HH H heights\n"
                                             "TSV H_A 001 0 01 8 0.75 0 0 0 0\n");
    struct Case {
        const char* catalogue;
        const char* source;
        const char* sourceFormat;
        const char* target;
        const char* targetFormat;
        const char* targetVertical;
        // Metres for the XYZ rows; longitude and latitude in degrees and a height in metres for
        // the others.
        double a, b, c;
        double expected[3];  // X Y Z, or the height V with L and P unchanged
    };
    // Closed forms: the translations 1 2 3 m; the heights above A less the offset (0 in the
    // grouped form, which writes no value for the vertical method, 0.5 m in the own form, 0.75 m
    // in the legacy one).
    const Case cases[] = {
        {"ZAVF_unbounded.xml",
         "AGEO",
         "XYZ",
         "BGEO",
         "XYZ",
         "",
         4201575.5,
         189856.1,
         4779066.2,
         {4201576.5, 189858.1, 4779069.2}},
        {"unbounded.xml",
         "AGEO",
         "XYZ",
         "BGEO",
         "XYZ",
         "",
         -2677279.327,
         4637183.82,
         -3454013.105,
         {-2677278.327, 4637185.82, -3454010.105}},
        {"ZAVF_unbounded.xml", "AG", "LPH", "AG", "LPV", "HH", 120.0, -33.0, 10.0, {0, 0, 10.0}},
        {"unbounded.xml", "AG", "LPH", "AG", "LPV", "HH", -60.0, 75.0, 10.0, {0, 0, 9.5}},
        {"unbounded.txt", "AG", "LPH", "AG", "LPV", "HH", 150.0, -40.0, 10.0, {0, 0, 9.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.catalogue) + " " + c.source + " to " + c.target);
        // The legacy catalogue was written to the scratch directory under the path kept in
        // `legacy`; the other names are fixtures.
        const std::string path =
            std::string(c.catalogue) == "unbounded.txt" ? legacy : GroupedFixture(c.catalogue);
        GeodeticSet set;
        ASSERT_EQ(ThrownText([&] { loadMetadata(path, &set, 0); }), "");
        OptionsRecord options =
            operate_test::RunOptions(c.source, c.sourceFormat, c.target, c.targetFormat);
        // The vertical CRS has to be set before the operation is built, because the constructor is
        // what receives the options.
        options.target.verticalCRSid = c.targetVertical;
        CompoundOperation operation(options, &set);
        ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
        // The source format decides both the kind of input point and which results are compared,
        // so every row that starts from XYZ must also expect X, Y and Z.
        const bool geocentric = std::string(c.sourceFormat) == "XYZ";
        PointRecord point =
            operate_test::InputPoint(geocentric ? POINT_KIND_XYZ : POINT_KIND_LPH, c.a, c.b, c.c);
        ASSERT_EQ(operation.Operate(point), 0);
        if (geocentric) {
            // A double near 4.2e6 has steps of about 1e-9 m, so a micrometre leaves room for
            // rounding and still exposes a translation that was not applied.
            EXPECT_NEAR(point.X, c.expected[0], 1e-6);
            EXPECT_NEAR(point.Y, c.expected[1], 1e-6);
            EXPECT_NEAR(point.Z, c.expected[2], 1e-6);
        } else {
            // The height rows do not read expected[0] and expected[1]; the position is compared
            // with the input, since a change of height must not move it.
            EXPECT_NEAR(point.L, c.a, 1e-12);
            EXPECT_NEAR(point.P, c.b, 1e-12);
            // In the own form the height 10 less the offset 0.5 gives 9.5. An offset that was
            // skipped would leave 10, far outside the tolerance.
            EXPECT_NEAR(point.V, c.expected[2], 1e-9);
        }
    }
}

}  // namespace
