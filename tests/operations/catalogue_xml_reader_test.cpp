// The element readers of the own XML catalogue form, on small documents.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "model/log.h"
#include "model/names.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catalogue/load.h"
#include "operations/catalogue/xml_reader.h"
#include "tests/operations/catalogue_support.h"

using catalogue_test::Domain;
using catalogue_test::kDegree;
using catalogue_test::ThrownText;

namespace {

// One parsed element, with the set the readers append to.
class Element {
  public:
    // A parse failure is recorded with EXPECT because a constructor cannot use the ASSERT macros,
    // which return from the function. The test then carries on, and FirstChildElement() gives null
    // when nothing was parsed.
    explicit Element(const std::string& xml) {
        const tinyxml2::XMLError status = document_.Parse(xml.c_str());
        EXPECT_EQ(status, tinyxml2::XML_SUCCESS) << xml;
        element_ = document_.FirstChildElement();
    }
    // The pointer belongs to document_, so it is valid only while this Element lives. The tests
    // therefore keep each Element in a named local until the reader has returned.
    const tinyxml2::XMLElement* operator*() const { return element_; }

  private:
    // tinyxml2 treats a prefix such as gml: as part of the name, so these fragments need no xmlns
    // declarations. The first argument turns entity processing on.
    tinyxml2::XMLDocument document_{true, tinyxml2::PRESERVE_WHITESPACE};
    const tinyxml2::XMLElement* element_ = nullptr;
};

// Reads one ellipsoid per form of the second parameter and checks which members are filled from
// the text and which stay zero.
TEST(CatalogueEllipsoid, SecondDefiningParameterForms) {
    struct Case {
        const char* name;
        std::string body;
        double e2;
        double fourthConstant;  // the inverse-flattening member after reading
        // Zero when the body gives no semi-minor axis. The value also picks the semi-major axis
        // that the loop writes into the document.
        double b;
    };
    // The flattening f gives the squared eccentricity as f * (2 - f). With f = 1 / 298.257222101,
    // about 0.00335281, that is about 0.00669438.
    const double grs80f = 1.0 / 298.257222101;
    // This is b / a, from which the squared eccentricity is 1 - ratio * ratio, about 0.0068035.
    // The divisor must equal the semi-major axis text chosen in the loop, or the expected value no
    // longer fits the document.
    const double ratio = 6356515.0 / 6378249.2;
    const Case cases[] = {
        {"inverse flattening alone", "<gml:inverseFlattening>298.257222101</gml:inverseFlattening>",
         grs80f * (2.0 - grs80f), grs80f, 0.0},
        {"semi-minor axis", "<gml:semiMinorAxis uom=\"m\">6356515</gml:semiMinorAxis>",
         1.0 - ratio * ratio, 0.0, 6356515.0},
        {"squared eccentricity wins",
         "<orvex:squareEccentricity>0.006</orvex:squareEccentricity>"
         "<gml:semiMinorAxis>6356515</gml:semiMinorAxis>",
         0.006, 0.0, 6356515.0},
        {"wrapped parameters",
         "<gml:secondDefiningParameter><gml:SecondDefiningParameter>"
         "<gml:inverseFlattening>298.257222101</gml:inverseFlattening>"
         "</gml:SecondDefiningParameter></gml:secondDefiningParameter>",
         grs80f * (2.0 - grs80f), grs80f, 0.0},
        {"sphere",
         "<gml:secondDefiningParameter><gml:isSphere>sphere</gml:isSphere>"
         "</gml:secondDefiningParameter>",
         0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeodeticSet set;
        // The exact comparison of doubles works because both sides come from the same literal. The
        // two rows with a semi-minor axis get 6378249.2 and the others 6378137.
        const std::string a = c.b == 6356515.0 ? "6378249.2" : "6378137";
        Element element(
            "<gml:Ellipsoid gml:id=\"E\"><gml:name>E</gml:name>"
            "<gml:semiMajorAxis uom=\"m\">" +
            a + "</gml:semiMajorAxis>" + c.body + "</gml:Ellipsoid>");
        ReadEllipsoid(&set, *element);
        ASSERT_EQ(set.ellipsoids.size(), 1u);
        const Ellipsoid& e = set.ellipsoids.front();
        EXPECT_EQ(e.id, "E");
        EXPECT_EQ(e.idCopy, "E");
        // In the row that gives both parameters, 0.006 is expected rather than the 0.0068 or so
        // that the two axes would yield, so the stated eccentricity takes precedence.
        EXPECT_NEAR(e.squareEccentricity, c.e2, 1e-16);
        // Despite its name the member holds the flattening itself, about 0.00335 and not 298.257.
        // It stays zero when the ellipsoid was defined in another way, and is not derived from the
        // axes.
        EXPECT_NEAR(e.inverseFlattening, c.fourthConstant, 1e-16);
        // Exact, because the axis is stored as written. It stays zero when the element is absent:
        // the reader does not work it out from the semi-major axis and the eccentricity.
        EXPECT_EQ(e.semiMinorAxis, c.b);
    }
}

// Each refusal must give its full message, which starts with the ellipsoid's gml:name, and must
// leave the set without a new entry.
TEST(CatalogueEllipsoid, RefusesMissingOrMeaninglessParameters) {
    struct Case {
        const char* body;
        const char* message;
    };
    // The empty body shows the order of the checks: a missing second parameter is reported before
    // a missing semi-major axis. A semi-minor axis of 7000000 against 6378137 gives 1 - 1.2045, a
    // negative squared eccentricity, and a squared eccentricity of 1 falls on the excluded upper
    // limit.
    const Case cases[] = {
        {"<gml:semiMajorAxis>6378137</gml:semiMajorAxis>",
         "Broken ellipsoid without second defining parameter."},
        // Parameters inside the wrapper are not found when they stand beside it.
        {"<gml:semiMajorAxis>6378137</gml:semiMajorAxis><gml:secondDefiningParameter/>"
         "<gml:isSphere/>",
         "Broken ellipsoid without second defining parameter."},
        {"<gml:inverseFlattening>298</gml:inverseFlattening>",
         "Broken ellipsoid with invalid defining parameters (needs 0 < a and 0 <= e2 < 1)."},
        {"", "Broken ellipsoid without second defining parameter."},  // nor a semi-major axis
        {"<gml:semiMajorAxis>-6378137</gml:semiMajorAxis><gml:isSphere/>",
         "Broken ellipsoid with invalid defining parameters (needs 0 < a and 0 <= e2 < 1)."},
        {"<gml:semiMajorAxis>6378137</gml:semiMajorAxis>"
         "<gml:semiMinorAxis>7000000</gml:semiMinorAxis>",
         "Broken ellipsoid with invalid defining parameters (needs 0 < a and 0 <= e2 < 1)."},
        {"<gml:semiMajorAxis>6378137</gml:semiMajorAxis>"
         "<orvex:squareEccentricity>1</orvex:squareEccentricity>",
         "Broken ellipsoid with invalid defining parameters (needs 0 < a and 0 <= e2 < 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        GeodeticSet set;
        Element element(std::string("<gml:Ellipsoid gml:id=\"B\"><gml:name>Broken</gml:name>") +
                        c.body + "</gml:Ellipsoid>");
        // The read is wrapped in a lambda so that ThrownText can run it and hand back the text of
        // the exception for an exact comparison.
        EXPECT_EQ(ThrownText([&] { ReadEllipsoid(&set, *element); }), c.message);
        // A refused ellipsoid must not stay behind half filled, where a later lookup by id could
        // find it.
        EXPECT_TRUE(set.ellipsoids.empty());
    }
}

TEST(CataloguePrimeMeridian, GreenwichLongitudeUnits) {
    struct Case {
        const char* value;
        double radians;
    };
    // The unit decides the factor: deg uses pi / 180, gr uses pi / 200, and a plain value without
    // uom is kept as it is. A value wrapped in gco:Decimal counts as degrees even without uom. The
    // first two rows describe the same meridian, since 2.5969213 gr * 0.9 is 2.33722917 degrees.
    const Case cases[] = {
        {"<gml:greenwichLongitude uom=\"deg\">2.337229167</gml:greenwichLongitude>",
         2.337229167 * kDegree},
        {"<gml:greenwichLongitude uom=\"gr\">2.5969213</gml:greenwichLongitude>",
         2.5969213 * 3.14159265358979323846 / 200.0},
        {"<gml:greenwichLongitude>0.04</gml:greenwichLongitude>", 0.04},  // radians
        {"<gml:greenwichLongitude><gco:Decimal>2.5</gco:Decimal></gml:greenwichLongitude>",
         2.5 * kDegree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GeodeticSet set;
        Element element(std::string("<gml:PrimeMeridian gml:id=\"P\">") + c.value +
                        "</gml:PrimeMeridian>");
        ReadPrimeMeridian(&set, *element);
        ASSERT_EQ(set.meridians.size(), 1u);
        EXPECT_NEAR(set.meridians.front().greenwichLongitude, c.radians, 1e-15);
    }
    // Compares against a number written out by hand, because the expectations above use kDegree
    // themselves and would follow it if it were wrong.
    EXPECT_NEAR(2.337229167 * kDegree, 0.0407923443, 1e-10);
}

TEST(CatalogueDomainOfValidity, WhereTheBoundsMayStand) {
    // The same four bounds are placed at different depths below, so every row that has a box
    // shares one set of expected values.
    const std::string bounds =
        "<gmd:westBoundLongitude><gco:Decimal>-5.5</gco:Decimal></gmd:westBoundLongitude>"
        "<gmd:eastBoundLongitude><gco:Decimal>10</gco:Decimal></gmd:eastBoundLongitude>"
        "<gmd:southBoundLatitude><gco:Decimal>41</gco:Decimal></gmd:southBoundLatitude>"
        "<gmd:northBoundLatitude><gco:Decimal>51.5</gco:Decimal></gmd:northBoundLatitude>";
    struct Case {
        const char* name;
        std::string body;
        bool hasBox;
    };
    // In the row with explicit units the west bound is in radians and the rest in degrees;
    // -0.0959931088596881 rad is -5.5 degrees. The unit is therefore applied to each bound by
    // itself, not once for the box.
    const Case cases[] = {
        {"directly under the element", bounds, true},
        {"full wrapper chain", Domain(-5.5, 10, 41, 51.5), true},
        {"part of the chain",
         "<gml:domainOfValidity><gmd:EX_GeographicBoundingBox>" + bounds +
             "</gmd:EX_GeographicBoundingBox></gml:domainOfValidity>",
         true},
        {"bounds in their own unit",
         "<gmd:westBoundLongitude uom=\"rad\">-0.0959931088596881</gmd:westBoundLongitude>"
         "<gmd:eastBoundLongitude uom=\"deg\">10</gmd:eastBoundLongitude>"
         "<gmd:southBoundLatitude uom=\"deg\">41</gmd:southBoundLatitude>"
         "<gmd:northBoundLatitude uom=\"deg\">51.5</gmd:northBoundLatitude>",
         true},
        {"attributes only", "", false},
        {"no west bound", "<gmd:eastBoundLongitude>10</gmd:eastBoundLongitude>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so that the zeros expected without a box cannot be hidden by
        // bounds from the row before.
        OrvexBoundedObject object;
        // Only the row with an empty body gets these attributes. All four bounds are present
        // there, yet no box may result, because bounds count only as child elements.
        const std::string attributes = c.body.empty() ? " gmd:westBoundLongitude=\"1\" "
                                                        "gmd:eastBoundLongitude=\"2\" "
                                                        "gmd:southBoundLatitude=\"3\" "
                                                        "gmd:northBoundLatitude=\"4\""
                                                      : "";
        Element element("<orvex:geodeticReferenceSystem" + attributes + ">" + c.body +
                        "</orvex:geodeticReferenceSystem>");
        ReadDomainOfValidity(*element, object);
        if (!c.hasBox) {
            // An area of zero marks an object without a box. One missing bound is enough: the last
            // row gives an east bound alone.
            EXPECT_EQ(object.area, 0.0);
            EXPECT_EQ(object.WestBound, 0.0);
            continue;
        }
        EXPECT_NEAR(object.WestBound, -5.5 * kDegree, 1e-15);
        EXPECT_NEAR(object.EastBound, 10.0 * kDegree, 1e-15);
        EXPECT_NEAR(object.SouthBound, 41.0 * kDegree, 1e-15);
        EXPECT_NEAR(object.NorthBound, 51.5 * kDegree, 1e-15);
        // The area is the plain product of the longitude and latitude spans in square radians,
        // with no cosine of the latitude: (10 + 5.5) * (51.5 - 41) = 15.5 * 10.5 square degrees.
        EXPECT_NEAR(object.area, 15.5 * 10.5 * kDegree * kDegree, 1e-15);
        // The unit describes the stored bounds, which are radians whichever unit the document
        // used.
        EXPECT_EQ(object.boundsUnit, RADIANS);
    }
}

TEST(CatalogueSystemsAndFrames, ReferencesDefaultsAndKeyFrame) {
    GeodeticSet set;
    // The id in a reference is what follows the last '#': "cat.xml#PM" gives PM and "#a#EL" gives
    // EL, not a#EL.
    Element system(
        "<orvex:geodeticReferenceSystem gml:id=\"S\"><orvex:dimension>4D</orvex:dimension>"
        "<gml:usesPrimeMeridian xlink:href=\"cat.xml#PM\"/>"
        "<gml:usesEllipsoid xlink:href=\"#a#EL\"/></orvex:geodeticReferenceSystem>");
    // An unrecognised dimension is not an error; the system falls back to DIM_3D.
    Element unknownDimension(
        "<orvex:geodeticReferenceSystem gml:id=\"T\" orvex:dimension=\"5D\"/>");
    ReadGeodeticReferenceSystem(&set, *system);
    ReadGeodeticReferenceSystem(&set, *unknownDimension);
    ASSERT_EQ(set.geodeticSystems.size(), 2u);
    EXPECT_EQ(set.geodeticSystems[0].dimension, DIM_4D);
    EXPECT_EQ(set.geodeticSystems[0].primeMeridianId, "PM");
    EXPECT_EQ(set.geodeticSystems[0].ellipsoidId, "EL");
    // A reference that is absent from the element leaves an empty id and does not stop the
    // reading.
    EXPECT_EQ(set.geodeticSystems[0].transformationFrameId, "");
    EXPECT_EQ(set.geodeticSystems[1].dimension, DIM_3D);

    // With no gml:usesReferenceSystem, a frame takes its own id as the id of its reference system,
    // so F refers to F.
    Element ownSystem(
        "<orvex:geodeticReferenceFrame gml:id=\"F\" "
        "orvex:isKeyGeodeticFrame=\"1\"/>");
    Element otherSystem(
        "<orvex:geodeticReferenceFrame gml:id=\"G\"><gml:usesReferenceSystem xlink:href=\"#S\"/>"
        "<orvex:isKeyGeodeticFrame>1</orvex:isKeyGeodeticFrame></orvex:geodeticReferenceFrame>");
    // This frame is read last but carries the value 2, so it must not replace G as the key frame.
    Element notKey("<orvex:geodeticReferenceFrame gml:id=\"H\" orvex:isKeyGeodeticFrame=\"2\"/>");
    ReadGeodeticReferenceFrame(&set, *ownSystem);
    ReadGeodeticReferenceFrame(&set, *otherSystem);
    ReadGeodeticReferenceFrame(&set, *notKey);
    EXPECT_EQ(set.geodeticFrames[0].referenceSystemId, "F");
    EXPECT_EQ(set.geodeticFrames[1].referenceSystemId, "S");
    EXPECT_EQ(set.GetKeyGeodeticFrameId(), "G");  // the last frame marked 1

    // Vertical frames follow the same default as geodetic ones: without a reference they name
    // themselves.
    Element vertical("<orvex:verticalReferenceFrame gml:id=\"V\"/>");
    ReadVerticalReferenceFrame(&set, *vertical);
    EXPECT_EQ(set.verticalFrames[0].referenceSystemId, "V");
}

TEST(CatalogueCrs, FrameReferenceAndDomain) {
    GeodeticSet set;
    // Both kinds of reference are present and point to different ids, which shows that
    // orvex:usesReferenceFrame comes before gml:usesGeodeticDatum. The next element has only the
    // datum and falls back to it.
    Element byFrame(
        "<gml:GeographicCRS gml:id=\"A\"><orvex:usesReferenceFrame xlink:href=\"#F\"/>"
        "<gml:usesGeodeticDatum xlink:href=\"#D\"/></gml:GeographicCRS>");
    Element byDatum(
        "<gml:GeocentricCRS gml:id=\"B\"><gml:usesGeodeticDatum xlink:href=\"#D\"/>"
        "</gml:GeocentricCRS>");
    // These bounds stand directly under the element, where ReadDomainOfValidity itself would look
    // for them. The geographic reader does not take them, since there is no gml:domainOfValidity
    // child.
    Element withoutDomainChild(
        "<gml:GeographicCRS gml:id=\"C\">"
        "<gmd:westBoundLongitude><gco:Decimal>1</gco:Decimal></gmd:westBoundLongitude>"
        "<gmd:eastBoundLongitude><gco:Decimal>2</gco:Decimal></gmd:eastBoundLongitude>"
        "</gml:GeographicCRS>");
    Element vertical("<gml:VerticalCRS gml:id=\"V\">" + Domain(1, 2, 3, 4) +
                     "<gml:usesVerticalDatum xlink:href=\"#VF\"/></gml:VerticalCRS>");
    // Has the same loose bounds as the geographic element C, but here they are read. There are no
    // latitude bounds, so the west bound is stored even though the box is incomplete.
    Element projected(
        "<gml:ProjectedCRS gml:id=\"P\">"
        "<gmd:westBoundLongitude><gco:Decimal>1</gco:Decimal></gmd:westBoundLongitude>"
        "<gmd:eastBoundLongitude><gco:Decimal>2</gco:Decimal></gmd:eastBoundLongitude>"
        "<gml:definedByConversion xlink:href=\"#CONV\"/>"
        "<gml:baseGeographicCRS xlink:href=\"#A\"/></gml:ProjectedCRS>");
    // All four readers append to the one set.crs list, so the order of these calls fixes the
    // indices used in the checks below.
    ReadGeographicCRS(&set, *byFrame);
    ReadGeocentricCRS(&set, *byDatum);
    ReadGeographicCRS(&set, *withoutDomainChild);
    ReadVerticalCRS(&set, *vertical);
    ReadProjectedCRS(&set, *projected);
    ASSERT_EQ(set.crs.size(), 5u);
    EXPECT_EQ(set.crs[0].referenceFrameId, "F");
    EXPECT_EQ(set.crs[0].crsType, GEOGRAPHIC);
    EXPECT_EQ(set.crs[1].referenceFrameId, "D");
    EXPECT_EQ(set.crs[1].crsType, GEOCENTRIC);
    EXPECT_EQ(set.crs[2].area, 0.0);  // bounds without a gml:domainOfValidity child: no box
    EXPECT_EQ(set.crs[3].referenceFrameId, "VF");
    EXPECT_EQ(set.crs[3].crsType, VERTICAL);
    EXPECT_GT(set.crs[3].area, 0.0);
    EXPECT_EQ(set.crs[4].crsType, PROJECTED);
    EXPECT_EQ(set.crs[4].definingConversionId, "CONV");
    EXPECT_EQ(set.crs[4].baseGeographicCRSId, "A");
    // A projected system gets no frame id of its own here; its link onwards is the id of the base
    // geographic system.
    EXPECT_EQ(set.crs[4].referenceFrameId, "");
    EXPECT_NEAR(set.crs[4].WestBound, 1.0 * kDegree, 1e-15);  // read unconditionally
}

TEST(CatalogueConversion, ParametersMethodAndMeridian) {
    GeodeticSet set;
    // The values mix cases on purpose: angles in two units, a scale without a unit, a length
    // labelled deg, and a name that matches no member. The grouped gml:usesValue causes no error
    // here, although the parameter list is empty, whereas it does in the next test, where no
    // direct gml:ParameterValue is given.
    Element element(
        "<gml:Conversion gml:id=\"C\"><gml:name>Conv</gml:name>"
        "<gml:usesMethod xlink:href=\"#PRCM014from2Dto2D\"/>"
        "<gml:ParameterValue gml:name=\"LAMBDA0\" uom=\"deg\">3</gml:ParameterValue>"
        "<gml:ParameterValue gml:name=\"PHI0\" uom=\"gr\">52</gml:ParameterValue>"
        "<gml:ParameterValue gml:name=\"K0\">0.99987742</gml:ParameterValue>"
        "<gml:ParameterValue gml:name=\"X0\" uom=\"deg\">600000</gml:ParameterValue>"
        "<gml:ParameterValue gml:name=\"Y0\" uom=\"m\">0</gml:ParameterValue>"
        "<gml:ParameterValue gml:name=\"UNKNOWN\" uom=\"m\">5</gml:ParameterValue>"
        "<gml:usesValue><gml:ParameterValue/></gml:usesValue>"
        "<gml:usesPrimeMeridian xlink:href=\"#PARIS\"/></gml:Conversion>");
    OperationParameterList parameters;
    ReadConversion(&set, *element, parameters);
    ASSERT_EQ(set.conversions.size(), 1u);
    const Conversion& c = set.conversions.front();
    // A single gml:usesMethod reference fills all three method ids.
    EXPECT_EQ(c.initParamMethodId, "PRCM014from2Dto2D");
    EXPECT_EQ(c.forwardMethodId, "PRCM014from2Dto2D");
    EXPECT_EQ(c.inverseMethodId, "PRCM014from2Dto2D");
    EXPECT_NEAR(c.LAMBDA0, 3.0 * kDegree, 1e-15);
    // 52 gr * 0.9 = 46.8 degrees, then stored in radians.
    EXPECT_NEAR(c.PHI0, 46.8 * kDegree, 1e-15);
    EXPECT_EQ(c.K0, 0.99987742);
    // The X0 element says uom="deg", yet no angle factor is applied: the member decides whether a
    // value is an angle, not the unit alone.
    EXPECT_EQ(c.X0, 600000.0);  // lengths are stored as written
    EXPECT_EQ(c.Y0, 0.0);
    EXPECT_EQ(c.GetPrimeMeridianId(), "PARIS");
    EXPECT_EQ(c.GetName(), "Conv");
}

// Grouped parameter values refer to parameter definitions, which the own form does not carry.
TEST(CatalogueConversion, GroupedValuesNeedTheirParameterDefinitions) {
    GeodeticSet set;
    Element element(
        "<gml:Conversion gml:id=\"C\"><gml:usesValue><gml:ParameterValue/>"
        "</gml:usesValue></gml:Conversion>");
    // Left empty, so the grouped value has no definition to match and the reader throws.
    OperationParameterList parameters;
    EXPECT_EQ(ThrownText([&] { ReadConversion(&set, *element, parameters); }),
              GroupedValueNotMatched + ":\n");
}

// A frame transformation written with its own-form items.
std::string FrameTransformation(const std::string& id, const std::string& items) {
    // The id is also used as the name, so the texts expected in messages and in the log can be
    // built from it. The items are inserted without escaping and must be well-formed XML.
    return "<orvex:frameTransformation gml:id=\"" + id + "\"><gml:name>" + id + "</gml:name>" +
           items + "</orvex:frameTransformation>";
}

TEST(CatalogueFrameTransformation, HelmertItemsAndUnits) {
    GeodeticSet set;
    // The values unit and the values number matter to orvex:init_values: SECONDS sets the scale of
    // the rotations, and seven values are to be kept. One is written before the list and the other
    // after it.
    Element element(FrameTransformation(
        "T", Domain(-5, 10, 41, 52) +
                 "<orvex:description>frame transformation</orvex:description>"
                 "<orvex:status>AUTHORITATIVE</orvex:status>"
                 "<orvex:reversibility>REVERSE_SAME_PARAMETERS</orvex:reversibility>"
                 "<orvex:epoch>2010.5</orvex:epoch>"
                 "<orvex:source_frame>A</orvex:source_frame>"
                 "<orvex:target_frame>B</orvex:target_frame>"
                 "<orvex:layout>CONSTANT</orvex:layout>"
                 "<orvex:precision_code_init>7</orvex:precision_code_init>"
                 "<orvex:values_unit>SECONDS</orvex:values_unit>"
                 "<orvex:init_values>1,2,3,1,0,0,1</orvex:init_values>"
                 "<orvex:values_number>7</orvex:values_number>"
                 "<orvex:crs_type>GEOCENTRIC</orvex:crs_type>"));
    OperationParameterList parameters;
    ReadFrameTransformation(&set, *element, parameters);
    ASSERT_EQ(set.geodeticTransformations.size(), 1u);
    const Transformation& t = set.geodeticTransformations.front();
    EXPECT_EQ(t.GetDescription(), "frame transformation");
    EXPECT_EQ(t.status, STATUS_AUTHORITATIVE);
    EXPECT_EQ(t.reversibility, REV_REVERSE_SAME_PARAMETERS);
    EXPECT_EQ(t.Epoch, 2010.5);
    EXPECT_EQ(t.GetSourceFrameId(), "A");
    EXPECT_EQ(t.GetTargetFrameId(), "B");
    EXPECT_EQ(t.Layout, LAYOUT_CONSTANT);
    EXPECT_EQ(t.PrecisionCodeInit, 7);
    // Without an orvex:data_file_name the name is this word, not an empty string. The grid test
    // below passes the same word to stand for no file.
    EXPECT_EQ(t.GetDataFileName(), "UNDEFINED");
    // The values unit and number are read before the values, whatever the element order.
    ASSERT_EQ(t.initValues.size(), 7u);
    EXPECT_EQ(t.initValues[0], 1.0);
    // The fourth value is a scale difference in parts per million, so 1 becomes 1e-6. The first
    // three values are kept as written.
    EXPECT_NEAR(t.initValues[3], 1e-6, 1e-20);                 // ppm
    // One arc second is pi / 648000 radians.
    EXPECT_NEAR(t.initValues[6], 4.84813681109536e-6, 1e-18);  // 1 arc second
    EXPECT_NEAR(t.WestBound, -5.0 * kDegree, 1e-15);
    // The spans are 10 + 5 = 15 and 52 - 41 = 11 degrees.
    EXPECT_NEAR(t.area, 15.0 * 11.0 * kDegree * kDegree, 1e-15);
}

TEST(CatalogueFrameTransformation, RefusesAValuesNumberNoTransformationHolds) {
    // The counts are kept as text so that the expected message can repeat them exactly. They cover
    // a number that is too large, a negative one, and one that would ask for an enormous list if
    // it were used as a size before being checked.
    for (const char* count : {"15", "-1", "2000000000"}) {
        SCOPED_TRACE(count);
        GeodeticSet set;
        Element element(FrameTransformation(
            "HUGE", std::string("<orvex:values_number>") + count +
                        "</orvex:values_number><orvex:init_values>1,2,3</orvex:init_values>"
                        "<orvex:crs_type>GEOCENTRIC</orvex:crs_type>"));
        OperationParameterList parameters;
        EXPECT_EQ(ThrownText([&] { ReadFrameTransformation(&set, *element, parameters); }),
                  std::string("HUGE: orvex:values_number ") + count + " invalid");
        // The CRS type is valid, so only the refused count keeps the transformation out of the
        // list.
        EXPECT_TRUE(set.geodeticTransformations.empty());
    }
}

// Transformations filed by CRS type; the ones the system does not use are dropped and logged.
TEST(CatalogueFrameTransformation, FiledByCrsTypeAndDroppedOnesAreLogged) {
    catalogue_test::ScratchDirectory scratch;
    const std::string logPath = scratch.Directory() + "run.log";
    GeodeticSet set;
    {
        // The log scope sits in an inner block so that it has ended before the file is opened for
        // reading below.
        RunLogScope log(logPath);
        // The empty string stands for an element without orvex:crs_type, and "geo" shows that a
        // shortened type is not accepted. The order of the types fixes the order of the log lines.
        for (const char* type : {"GEOCENTRIC", "GEOGRAPHIC", "VERTICAL", "PROJECTED", "", "geo"}) {
            const std::string item =
                *type == '\0' ? "" : std::string("<orvex:crs_type>") + type + "</orvex:crs_type>";
            Element element(FrameTransformation(std::string("T_") + type, item));
            OperationParameterList parameters;
            ReadFrameTransformation(&set, *element, parameters);
        }
    }
    // Of the six transformations, GEOCENTRIC and GEOGRAPHIC share this list, VERTICAL has its own,
    // and the other three are dropped without an exception.
    ASSERT_EQ(set.geodeticTransformations.size(), 2u);
    EXPECT_EQ(set.geodeticTransformations[0].id, "T_GEOCENTRIC");
    EXPECT_EQ(set.geodeticTransformations[1].id, "T_GEOGRAPHIC");
    ASSERT_EQ(set.verticalTransformations.size(), 1u);
    EXPECT_EQ(set.verticalTransformations[0].id, "T_VERTICAL");

    std::ifstream in(logPath);
    std::stringstream log;
    log << in.rdbuf();
    // The whole log is compared, so it also proves that the three filed transformations write
    // nothing. A missing type appears as an empty pair of quotes.
    EXPECT_EQ(log.str(), "T_PROJECTED" + TransformationDropped + "\"PROJECTED\"\nT_" +
                             TransformationDropped + "\"\"\nT_geo" + TransformationDropped +
                             "\"geo\"\n");
}

// A vertical grid of 3 x 3 nodes over 1..3 deg E, 44..46 deg N, with a sidecar that names other
// frames than the catalogue.
const char* const kTinyGrid =
    "1 3 44 46 1 1 2 0 1 0 0 tiny test grid\n"
    "1 2 3\n4 5 6\n7 8 9\n";
// Its frames clash with those of the catalogue and its epoch appears nowhere else, so the results
// show which source supplied each member.
const char* const kTinySidecar =
    "<GRID_HEADER><source_frame>SIDECAR_S</source_frame><target_frame>SIDECAR_T</target_frame>"
    "<source_epoch>2000</source_epoch></GRID_HEADER>";

// The domain of 0..20 by 40..50 degrees is wider than the tiny grid, so the final bounds tell
// whether the grid header replaced them. An empty frames text leaves both frame elements out.
std::string GridTransformation(const std::string& fileName, const std::string& frames) {
    return FrameTransformation(
        "G", Domain(0, 20, 40, 50) + frames + "<orvex:data_file_name>" + fileName +
                 "</orvex:data_file_name><orvex:file_type>Orvex ascii</orvex:file_type>"
                 "<orvex:node_frame_info>TARGET</orvex:node_frame_info>"
                 "<orvex:values_number>1</orvex:values_number>"
                 "<orvex:crs_type>VERTICAL</orvex:crs_type>");
}

TEST(CatalogueFrameTransformation, GridFileNamesAndHeaders) {
    catalogue_test::ScratchDirectory scratch;
    // The sidecar is found through the grid's own path, with the extension changed to .xml, so the
    // two names must match.
    scratch.Write("grids/tiny.tac", kTinyGrid);
    scratch.Write("grids/tiny.xml", kTinySidecar);
    const std::string frames =
        "<orvex:source_frame>S</orvex:source_frame>"
        "<orvex:target_frame>T</orvex:target_frame>";
    struct Case {
        const char* name;
        std::string directory;
        std::string fileName;
        std::string frames;
        std::string expectedPath;
        bool headerRead;
        const char* source;
        double sourceEpoch;
    };
    // The second row sets a directory that must not appear in the result; it relies on the scratch
    // directory being an absolute path. Frames given by the catalogue win over the sidecar's,
    // while the sidecar's epoch is kept in either case.
    const Case cases[] = {
        {"relative name in the catalogue's directory", scratch.Directory(), "grids/tiny.tac",
         frames, scratch.Directory() + "grids/tiny.tac", true, "S", 2000.0},
        {"absolute name used as it is", "/elsewhere/", scratch.Directory() + "grids/tiny.tac",
         frames, scratch.Directory() + "grids/tiny.tac", true, "S", 2000.0},
        {"the sidecar's frames stay when the catalogue gives none", scratch.Directory(),
         "grids/tiny.tac", "", scratch.Directory() + "grids/tiny.tac", true, "SIDECAR_S", 2000.0},
        {"missing grid: no header, the domain stays", scratch.Directory(), "grids/missing.tac",
         frames, scratch.Directory() + "grids/missing.tac", false, "S", 0.0},
        {"undefined name: not prefixed", scratch.Directory(), "UNDEFINED", frames, "UNDEFINED",
         false, "S", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeodeticSet set;
        // Must be set before the read, because the reader joins the directory and the file name
        // while it handles the element. The two are joined directly, so the directory ends with
        // its separator.
        set.metadataDirectory = c.directory;
        Element element(GridTransformation(c.fileName, c.frames));
        OperationParameterList parameters;
        ReadFrameTransformation(&set, *element, parameters);
        ASSERT_EQ(set.verticalTransformations.size(), 1u);
        const Transformation& t = set.verticalTransformations.front();
        EXPECT_EQ(t.GetDataFileName(), c.expectedPath);
        EXPECT_EQ(t.GetSourceFrameId(), c.source);
        EXPECT_EQ(t.sourceEpoch, c.sourceEpoch);
        if (c.headerRead) {
            // A step of 1 degree from 1 to 3 gives (3 - 1) / 1 + 1 = 3 columns, and 44 to 46 gives
            // 3 lines in the same way.
            EXPECT_EQ(t.N_col, 3);
            EXPECT_EQ(t.N_lines, 3);
            EXPECT_NEAR(t.WestBound, 1.0 * kDegree, 1e-15);
            EXPECT_NEAR(t.EastBound, 3.0 * kDegree, 1e-15);
            EXPECT_NEAR(t.SouthBound, 44.0 * kDegree, 1e-15);
            EXPECT_NEAR(t.NorthBound, 46.0 * kDegree, 1e-15);
            // The area is recomputed from the grid's bounds, 2 * 2 square degrees, and does not
            // keep the 200 of the catalogue's domain.
            EXPECT_NEAR(t.area, 4.0 * kDegree * kDegree, 1e-15);
        } else {
            // A missing grid file is tolerated: the transformation is still filed, with no nodes
            // and with the catalogue's domain of 20 * 10 square degrees.
            EXPECT_EQ(t.N_col, 0);
            EXPECT_NEAR(t.WestBound, 0.0, 1e-15);
            EXPECT_NEAR(t.EastBound, 20.0 * kDegree, 1e-15);
            EXPECT_NEAR(t.area, 200.0 * kDegree * kDegree, 1e-15);
        }
    }
}

TEST(CatalogueFrameTransformation, AnUnreadableGridEndsTheLoading) {
    catalogue_test::ScratchDirectory scratch;
    // The file exists but its header stops after three numbers. Unlike a missing file, this makes
    // the reader throw.
    scratch.Write("grids/broken.tac", "1 3 44\n");
    GeodeticSet set;
    set.metadataDirectory = scratch.Directory();
    Element element(GridTransformation("grids/broken.tac", ""));
    OperationParameterList parameters;
    const std::string text =
        ThrownText([&] { ReadFrameTransformation(&set, *element, parameters); });
    // Only the full path is looked for, so the rest of the message may change without breaking the
    // test.
    EXPECT_NE(text.find(scratch.Directory() + "grids/broken.tac"), std::string::npos) << text;
    EXPECT_TRUE(set.verticalTransformations.empty());
}

// Both path styles are recognised, with either letter case for the drive and either slash after
// it. "C:grid.tac" is relative to the current directory of that drive, so a drive letter without a
// slash is not enough. The empty string must give false as well.
TEST(CataloguePaths, AbsolutePaths) {
    EXPECT_TRUE(IsAbsolutePath("/data/grid.tac"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\grid.tac"));
    EXPECT_TRUE(IsAbsolutePath("C:\\data\\grid.tac"));
    EXPECT_TRUE(IsAbsolutePath("d:/grid.tac"));
    EXPECT_FALSE(IsAbsolutePath("grids/grid.tac"));
    EXPECT_FALSE(IsAbsolutePath("C:grid.tac"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

}  // namespace
