// Object identity, validity boxes, boundary polygons and boundary files.
#include "model/objects.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "model/geodesy.h"
#include "model/names.h"
#include "tests/line_ends.h"

namespace {

// Checks that objects keep and clear their names, that boxes and polygons decide whether a point
// is inside, and that boundary files turn into polygons or into an error naming the file. Shapes
// are written in degrees for reading and converted to radians by the helpers before they reach the
// code under test. Polygon coordinates travel as one flat list of longitude and latitude in turn.
// File tests use either stored data or scratch files built on the spot, and errors are caught as
// std::string, the type that is thrown.
constexpr double kPi = 3.141592653589793;
// Multiply degrees by this to get radians. Some tests compare results exactly, so expected values
// are formed as degrees * kDeg; another order, such as d * kPi / 180, can differ in the last bit.
constexpr double kDeg = kPi / 180.0;

// ORVEX_TEST_DATA_DIR is a directory given by the build, so the tests do not depend on the working
// directory.
std::string DataPath(const std::string& name) {
    return std::string(ORVEX_TEST_DATA_DIR) + "/boundary/" + name;
}

// A polygon from (lon, lat) pairs in degrees.
BoundaryPolygon PolygonDegrees(const std::vector<double>& degrees) {
    // Even indices are longitudes, odd ones latitudes: {0, 0, 1, 0} is two vertices. The list is
    // not checked for an even length, which lets a test pass an incomplete pair on purpose.
    BoundaryPolygon p;
    p.label = "T";
    for (double d : degrees) p.vertices.push_back(d * kDeg);
    return p;
}

// Writes `text` to a scratch file of the build tree and returns its path.
std::string ScratchFile(const std::string& name, const std::string& text) {
    // A file of the same name is overwritten, so a name can be reused once its earlier content has
    // been read. The stream is closed when the function returns, before the caller opens the path.
    const std::filesystem::path dir =
        std::filesystem::path(ORVEX_BINARY_DIR) / "test_scratch" / "boundary";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    // Binary mode keeps line ends as given. In text mode Windows would turn "\n" into "\r\n" and
    // spoil the line-end tests.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path.string();
}

// One vertex line: longitude in columns 2 to 13, latitude in columns 15 to 26.
std::string Vertex(double lon, double lat) {
    // A blank, 12 characters, a blank, 12 characters and the line feed make 27, well within the
    // buffer. Both fields are right-aligned with six decimals, so Vertex(1, 1) has five blanks
    // before each "1.000000". More than six decimals would be rounded away.
    char line[64];
    std::snprintf(line, sizeof line, " %12.6f %12.6f\n", lon, lat);
    return line;
}

// A concrete bearer whose address is all the test needs; it must outlive the objects that point to
// it.
class Bearer : public MessageBearer {
  public:
    void DisplayMessage(std::string text) override { message = text; }
};

// ---------------------------------------------------------------------------------------------
// OrvexObject
// ---------------------------------------------------------------------------------------------

TEST(OrvexObject, CopyKeepsIdentityAndBearerAndResetClearsThem) {
    // Declared before the object, so it is destroyed after it.
    Bearer bearer;
    OrvexObject object;
    object.name = "Lambert 93";
    object.id = object.idCopy = "LAMB93";
    object.epsgCode = "2154";
    object.messageBearer = &bearer;

    // Const, so the getters must be callable on a const object. The copy holds the address of the
    // same bearer, not a bearer of its own.
    const OrvexObject copy(object);
    EXPECT_EQ(copy.GetName(), "Lambert 93");
    EXPECT_EQ(copy.GetId(), "LAMB93");
    EXPECT_EQ(copy.idCopy, "LAMB93");
    EXPECT_EQ(copy.GetEpsgCode(), "2154");
    EXPECT_EQ(copy.messageBearer, &bearer);

    // Reset clears the pointer without deleting the bearer, which lives on the stack here.
    object.Reset();
    EXPECT_EQ(object.GetName(), "");
    EXPECT_EQ(object.GetId(), "");
    EXPECT_EQ(object.idCopy, "");
    EXPECT_EQ(object.GetEpsgCode(), "");
    EXPECT_EQ(object.messageBearer, nullptr);
}

// Two results come from the same gml:name elements. One without a code space supplies the name, if
// it is not empty; one whose code space is exactly "OGP" supplies the code, cut after its last
// colon, so "urn:ogc:def:crs:EPSG::2154" gives "2154". In both cases the first match wins. Names
// from other code spaces feed neither result, and an element called plain name is ignored.
TEST(OrvexObject, ReadGmlNamesTakesFirstPlainNameAndFirstOgpCode) {
    struct Case {
        const char* label;
        const char* xml;
        const char* name;
        const char* epsgCode;
    };
    const std::vector<Case> cases = {
        {"empty name skipped, OGP code after last colon",
         "<crs><gml:name/><gml:name>Lambert 93</gml:name>"
         "<gml:name codeSpace=\"OGP\">urn:ogc:def:crs:EPSG::2154</gml:name>"
         "<gml:name>RGF93 Lambert</gml:name></crs>",
         "Lambert 93", "2154"},
        {"first OGP code wins, other code spaces ignored",
         "<crs><gml:name codeSpace=\"IGNF\">LAMB93</gml:name>"
         "<gml:name codeSpace=\"OGP\">EPSG:2154</gml:name>"
         "<gml:name codeSpace=\"OGP\">EPSG:9999</gml:name></crs>",
         "", "2154"},
        {"code space as a child element",
         "<crs><gml:name><codeSpace>OGP</codeSpace>EPSG::2154</gml:name></crs>", "", "2154"},
        {"code without colon is taken whole",
         "<crs><gml:name codeSpace=\"OGP\">4171</gml:name><gml:name>RGF93</gml:name></crs>",
         "RGF93", "4171"},
        {"code space of another case is another code space",
         "<crs><gml:name codeSpace=\"ogp\">EPSG:1</gml:name></crs>", "", ""},
        {"no names", "<crs><name>x</name></crs>", "", ""},
    };
    for (const auto& c : cases) {
        tinyxml2::XMLDocument doc;
        // An assertion, because a document that failed to parse might have no root element to pass
        // on.
        ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS) << c.label;
        // A new object for each row, since values already set are kept and would hide the next
        // result.
        OrvexObject object;
        object.ReadGmlNames(doc.RootElement());
        EXPECT_EQ(object.name, c.name) << c.label;
        EXPECT_EQ(object.epsgCode, c.epsgCode) << c.label;
    }
}

TEST(OrvexObject, ReadGmlNamesKeepsNamesAlreadySetAndAcceptsNull) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((std::string(ORVEX_TEST_DATA_DIR) + "/xml/gml_names.xml").c_str()),
              tinyxml2::XML_SUCCESS);
    // tinyxml2 does not resolve namespaces, so the element is found by its literal prefixed name.
    const tinyxml2::XMLElement* crs = doc.RootElement()->FirstChildElement("gml:ProjectedCRS");
    ASSERT_NE(crs, nullptr);

    // Shows that this element does supply both values; without that, the unchanged values of the
    // second object would prove nothing.
    OrvexObject fresh;
    fresh.ReadGmlNames(crs);
    EXPECT_EQ(fresh.name, "Lambert 93");
    EXPECT_EQ(fresh.epsgCode, "2154");

    OrvexObject named;
    named.name = "kept";
    named.epsgCode = "1";
    named.ReadGmlNames(crs);
    // A null element must be accepted and change nothing.
    named.ReadGmlNames(nullptr);
    EXPECT_EQ(named.name, "kept");
    EXPECT_EQ(named.epsgCode, "1");
}

// ---------------------------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------------------------

OrvexBoundedObject Box(double west, double east, double south, double north) {
    OrvexBoundedObject box;
    box.WestBound = west;
    box.EastBound = east;
    box.SouthBound = south;
    box.NorthBound = north;
    // Absolute, so swapped bounds also give a positive area. It has to be set here because
    // assigning the bounds does not compute it, and HasBox needs it.
    box.area = std::fabs((north - south) * (west - east));
    return box;
}

// Without a polygon flag the box decides, with closed intervals on both axes. The edge points use
// the same literals as the box, so they compare exactly equal. Points 1e-7 beyond an edge are
// outside, which rules out a tolerance of that size.
TEST(OrvexBoundedObject, IsInsideBoxIncludesItsEdges) {
    const OrvexBoundedObject box = Box(-0.1, 0.1, 0.7, 0.9);
    struct Case {
        double lon, lat;
        bool inside;
    };
    const std::vector<Case> cases = {
        {0.0, 0.8, true},         {0.1, 0.9, true},        {-0.1, 0.7, true},
        {0.1, 0.8, true},         {0.0, 0.9, true},        {0.1000001, 0.8, false},
        {-0.1000001, 0.8, false}, {0.0, 0.9000001, false}, {0.0, 0.6999999, false},
        {1.0, 2.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box.IsInside(c.lon, c.lat), c.inside) << c.lon << " " << c.lat;
    }
}

// Boxes overlap when the longitude intervals and the latitude intervals both meet, and a shared
// end counts. Box(1.0001, 2, 0, 1) has the same latitudes as the first box, but 1.0001 is beyond
// 1, so it does not overlap.
TEST(OrvexBoundedObject, OverlapsWhenBothIntervalsMeet) {
    const OrvexBoundedObject a = Box(0.0, 1.0, 0.0, 1.0);
    struct Case {
        const char* label;
        OrvexBoundedObject other;
        bool overlaps;
    };
    const std::vector<Case> cases = {
        {"sharing the east edge", Box(1.0, 2.0, 0.0, 1.0), true},
        {"touching at a corner", Box(1.0, 2.0, 1.0, 2.0), true},
        {"inside", Box(0.2, 0.8, 0.2, 0.8), true},
        {"containing", Box(-1.0, 2.0, -1.0, 2.0), true},
        {"crossing", Box(0.5, 1.5, -0.5, 0.5), true},
        {"entirely east, same latitudes", Box(1.0001, 2.0, 0.0, 1.0), false},
        {"entirely east, covering latitudes", Box(1.5, 2.0, -5.0, 5.0), false},
        {"entirely south", Box(0.0, 1.0, -2.0, -0.1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.Overlaps(c.other), c.overlaps) << c.label;
        // The relation must be symmetric. The reversed call also tests the cases where the other
        // box lies west or north.
        EXPECT_EQ(c.other.Overlaps(a), c.overlaps) << c.label << " (reversed)";
    }
}

// Starts from a default object, whose bounds are zero. HasNoBounds treats values very near zero as
// unset: 1e-13 still counts as no bound, 0.5 does not. The two questions are independent, so an
// object can have bounds and yet no box.
TEST(OrvexBoundedObject, HasBoxAndHasNoBounds) {
    OrvexBoundedObject object;
    EXPECT_FALSE(object.HasBox());
    EXPECT_TRUE(object.HasNoBounds());
    object.NorthBound = 1e-13;
    EXPECT_TRUE(object.HasNoBounds());
    object.NorthBound = 0.5;
    EXPECT_FALSE(object.HasNoBounds());
    EXPECT_FALSE(object.HasBox());  // a bound without an area is no box
    EXPECT_TRUE(Box(0.0, 1.0, 0.0, 1.0).HasBox());
}

TEST(OrvexBoundedObject, SetUnitFromNameLeavesUnknownNamesAlone) {
    OrvexBoundedObject object;
    object.SetUnitFromName("DEGREES");
    EXPECT_EQ(object.boundsUnit, DEGREES);
    // Matching is exact: lower case, a trailing blank or a shortened name is unknown. The unit was
    // set to DEGREES first, so a fallback to an undefined unit would show.
    for (const char* unknown : {"degrees", "", "DEGREES ", "rad"}) {
        object.SetUnitFromName(unknown);
        EXPECT_EQ(object.boundsUnit, DEGREES) << unknown;
    }
    object.SetUnitFromName("RADIANS");
    EXPECT_EQ(object.boundsUnit, RADIANS);
    object.SetUnitFromName("UNDEFINED");
    EXPECT_EQ(object.boundsUnit, UNIT_UNDEFINED);
}

// Bounds are held in radians and converted to the requested unit. Trailing zeros are dropped but
// the point stays, so 41 degrees is written "41.". Only the exact word "JSON" among these calls
// switches to JSON; "json" gives the plain form.
TEST(OrvexBoundedObject, ValidityAreaTextPlainAndJson) {
    OrvexBoundedObject box = Box(-5.5 * kDeg, 10.0 * kDeg, 41.0 * kDeg, 51.5 * kDeg);
    box.id = "A";
    EXPECT_EQ(box.GetValidityAreaText(DEGREES, ""), "ID:A,W:-5.5,S:41.,E:10.,N:51.5");
    EXPECT_EQ(box.GetValidityAreaText(DEGREES, "json"), "ID:A,W:-5.5,S:41.,E:10.,N:51.5");
    EXPECT_EQ(box.GetValidityAreaText(DEGREES, "JSON"),
              "{\"ID\":\"A\",\"W\":\"-5.5\",\"S\":\"41.\",\"E\":\"10.\",\"N\":\"51.5\"}");
    // 100 gons are 90 degrees: -5.5 degrees is -6.1111... gons, written with 8 decimals.
    EXPECT_EQ(box.GetValidityAreaText(GONS, ""),
              "ID:A,W:-6.11111111,S:45.55555556,E:11.11111111,N:57.22222222");

    // An id that holds JSON's special characters still gives a valid object.
    box.id = "A\"B\\C";
    // Parsing throws on malformed text, so an unescaped quote or backslash in the id would fail
    // the test here. The bounds are JSON strings, not numbers: 51.5 degrees is 0.898844564...
    // radians, written "0.89884456".
    const auto parsed = nlohmann::json::parse(box.GetValidityAreaText(RADIANS, "JSON"));
    EXPECT_EQ(parsed["ID"], "A\"B\\C");
    EXPECT_EQ(parsed["N"], "0.89884456");
}

// The conversion error must reach the caller unchanged, with no partial text returned in its
// place.
TEST(OrvexBoundedObject, ValidityAreaTextPassesOnTheUnitError) {
    const OrvexBoundedObject box = Box(-0.1, 0.1, 0.7, 0.9);
    try {
        box.GetValidityAreaText(PPM, "");
        FAIL() << "no error for a unit without conversion";
    } catch (const std::string& error) {
        // rfind with position 0 can match only at the start, so this tests for a prefix. What
        // follows it, about the unit, is left open.
        EXPECT_EQ(error.rfind("UnitConvert: unimplemented unit ", 0), 0u) << error;
    }
}

// ---------------------------------------------------------------------------------------------
// Polygons
// ---------------------------------------------------------------------------------------------

TEST(IsInsidePolygon, RingOrientationClosureAndSize) {
    // The unit square in degrees, with the first vertex repeated at the end: five vertices, ten
    // numbers. The clockwise ring has the same corners in the opposite order, and the open ring
    // leaves out the repeated vertex.
    const std::vector<double> closedCcw = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    const std::vector<double> closedCw = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    const std::vector<double> openCcw = {0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        const char* label;
        std::vector<double> ring;  // degrees
        double lon, lat;           // degrees
        bool inside;
    };
    // Direction and closure are part of the contract: the same centre point is inside the
    // counter-clockwise closed ring but not inside the clockwise or the open one. Seen from the
    // centre, each side spans about 90 degrees, so three sides give 270 instead of a full turn.
    // Rings too short to enclose anything answer false. The polar ring closes at longitude 360
    // instead of 0, which must count as the same meridian.
    const std::vector<Case> cases = {
        {"closed counter-clockwise, centre", closedCcw, 0.5, 0.5, true},
        {"closed counter-clockwise, near a corner", closedCcw, 0.999, 0.001, true},
        {"closed counter-clockwise, just inside the south edge", closedCcw, 0.5, 1e-6, true},
        {"closed counter-clockwise, just outside the south edge", closedCcw, 0.5, -1e-6, false},
        {"closed counter-clockwise, just outside the east edge", closedCcw, 1.000001, 0.5, false},
        {"closed counter-clockwise, far outside", closedCcw, 5.0, 5.0, false},
        {"closed clockwise", closedCw, 0.5, 0.5, false},
        {"open ring (sum about -270)", openCcw, 0.5, 0.5, false},
        {"odd trailing number ignored", {0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 7}, 0.5, 0.5, true},
        {"one number", {0.5}, 0.5, 0.5, false},
        {"no number", {}, 0.5, 0.5, false},
        {"one vertex on the point's meridian", {0.5, 1.0}, 0.5, 0.5, false},
        {"large ring around the pole", {0, 80, 120, 80, 240, 80, 360, 80}, 45, 89, true},
    };
    for (const auto& c : cases) {
        // Both the point and the ring are converted, since the function works in radians
        // throughout.
        EXPECT_EQ(IsInsidePolygon(c.lon * kDeg, c.lat * kDeg, PolygonDegrees(c.ring)), c.inside)
            << c.label;
    }
}

// The box reaches about 57 degrees each way while the polygon is one degree wide, so a point at
// latitude -0.5 degrees is in the box but outside the polygon. It changes from inside to outside
// once the flag is set, which shows which shape answered.
TEST(OrvexBoundedObject, PolygonDecidesWhenFlagged) {
    OrvexBoundedObject object = Box(-1.0, 1.0, -1.0, 1.0);  // radians, holds the test points
    object.SetPolygon(PolygonDegrees({0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
    EXPECT_TRUE(object.IsInside(0.5 * kDeg, -0.5 * kDeg));  // the flag is the caller's
    object.hasPolygon = true;
    EXPECT_FALSE(object.IsInside(0.5 * kDeg, -0.5 * kDeg));
    EXPECT_TRUE(object.IsInside(0.5 * kDeg, 0.5 * kDeg));
    EXPECT_FALSE(object.IsInside(2.0, 2.0));

    // Flagged without a polygon: nothing is inside, not even the box.
    object.polygon.reset();
    // The same point was inside two steps earlier, so the missing polygon alone makes the
    // difference.
    EXPECT_FALSE(object.IsInside(0.5 * kDeg, 0.5 * kDeg));
}

// Follows one polygon through its owners. SetPolygon copies the caller's polygon once; copying an
// object or its bounds then shares that copy. The owner, the copy and the frame make three
// holders, which are released one at a time.
TEST(OrvexBoundedObject, PolygonIsSharedByCopiesAndFreedOnce) {
    // Deleting a derived object through a base pointer without a virtual destructor is undefined
    // behaviour, so this is settled at compile time.
    static_assert(std::has_virtual_destructor_v<OrvexObject>);
    static_assert(std::has_virtual_destructor_v<MessageBearer>);

    // A weak pointer observes without owning, so it expires exactly when the last holder lets go.
    // It is declared outside the block to be checked after the locals are gone.
    std::weak_ptr<const BoundaryPolygon> watch;
    {
        BoundaryPolygon source = PolygonDegrees({0, 0, 1, 0, 1, 1, 0, 1, 0, 0});
        auto owner = std::make_unique<CRS>();
        owner->SetPolygon(source);
        owner->hasPolygon = true;
        source.vertices.clear();  // the object holds its own copy
        ASSERT_NE(owner->polygon, nullptr);
        EXPECT_EQ(owner->polygon->vertices.size(), 10u);
        watch = owner->polygon;

        CRS copy(*owner);
        GeodeticReferenceFrame frame;
        // Bounds can be copied between different kinds of object, here from a CRS to a frame,
        // because both share the bounded base.
        frame.CopyBounds(*owner);
        // Pointers are compared, not contents: an equal but separate polygon would fail.
        EXPECT_EQ(copy.polygon, owner->polygon);
        EXPECT_EQ(frame.polygon, owner->polygon);
        EXPECT_TRUE(frame.hasPolygon);

        // Destroyed through a base pointer, then the copies in turn.
        std::unique_ptr<OrvexObject> base(owner.release());
        // release() has handed ownership to this base pointer, so owner is null from here on. Two
        // holders remain after this.
        base.reset();
        EXPECT_FALSE(watch.expired());
        EXPECT_TRUE(frame.IsInside(0.5 * kDeg, 0.5 * kDeg));
        // Reset drops this object's share, leaving the frame as the sole holder until the block
        // ends.
        copy.Reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

// CopyBounds takes over the geometry, unit, flag and polygon but leaves identity alone; Reset
// clears the identity as well. A bound member added later needs a check in both halves.
TEST(OrvexBoundedObject, CopyBoundsAndResetCoverEveryBoundMember) {
    // Four different values, so that two bounds swapped in the copy would be noticed.
    OrvexBoundedObject source = Box(0.1, 0.2, 0.3, 0.4);
    source.boundsUnit = RADIANS;
    source.hasPolygon = true;
    // One vertex is enough, as only the shared pointer is compared.
    source.SetPolygon(PolygonDegrees({0, 0}));
    source.id = "SRC";

    OrvexBoundedObject target;
    target.id = "TGT";
    target.CopyBounds(source);
    EXPECT_EQ(target.id, "TGT");
    EXPECT_EQ(target.WestBound, 0.1);
    EXPECT_EQ(target.EastBound, 0.2);
    EXPECT_EQ(target.SouthBound, 0.3);
    EXPECT_EQ(target.NorthBound, 0.4);
    EXPECT_EQ(target.area, source.area);
    EXPECT_EQ(target.boundsUnit, RADIANS);
    EXPECT_TRUE(target.hasPolygon);
    EXPECT_EQ(target.polygon, source.polygon);

    target.Reset();
    EXPECT_EQ(target.id, "");
    EXPECT_EQ(target.WestBound, 0.0);
    EXPECT_EQ(target.EastBound, 0.0);
    EXPECT_EQ(target.SouthBound, 0.0);
    EXPECT_EQ(target.NorthBound, 0.0);
    EXPECT_EQ(target.area, 0.0);
    EXPECT_EQ(target.boundsUnit, 0);
    EXPECT_FALSE(target.hasPolygon);
    EXPECT_EQ(target.polygon, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Boundary files
// ---------------------------------------------------------------------------------------------

TEST(ReadBoundaryFile, ReadsBlocksAndKeepsALastBlockWithoutEndLine) {
    std::vector<BoundaryPolygon> polygons(1);  // the reader appends
    ReadBoundaryFile(DataPath("two_blocks.txt"), polygons);
    // One polygon present before the call plus two read. An assertion, because the lines below
    // index into the vector.
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[1].label, "P1");
    EXPECT_EQ(polygons[2].label, "P2");
    ASSERT_EQ(polygons[1].vertices.size(), 10u);
    ASSERT_EQ(polygons[2].vertices.size(), 10u);
    // Index 2 is the longitude of the second vertex and index 5 the latitude of the third, so both
    // the order within a pair and the conversion to radians are checked.
    EXPECT_DOUBLE_EQ(polygons[1].vertices[2], 1.0 * kDeg);
    EXPECT_DOUBLE_EQ(polygons[2].vertices[5], 42.0 * kDeg);

    struct Case {
        double lon, lat;  // degrees
        bool inP1, inP2;
    };
    const std::vector<Case> cases = {
        {0.5, 0.5, true, false},
        {11.0, 41.0, false, true},
        {5.0, 20.0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsInsidePolygon(c.lon * kDeg, c.lat * kDeg, polygons[1]), c.inP1) << c.lon;
        EXPECT_EQ(IsInsidePolygon(c.lon * kDeg, c.lat * kDeg, polygons[2]), c.inP2) << c.lon;
    }
}

// A carriage return must not end up in the label, and blank lines after the last block must not
// start another polygon, hence the exact label and the count of one.
TEST(ReadBoundaryFile, CarriageReturnsAndTrailingBlankLinesDoNoHarm) {
    std::vector<BoundaryPolygon> polygons;
    ReadBoundaryFile(DataPath("crlf.txt"), polygons);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].label, "X");
    EXPECT_EQ(polygons[0].vertices.size(), 10u);
    EXPECT_TRUE(IsInsidePolygon(0.5 * kDeg, 0.5 * kDeg, polygons[0]));
}

TEST(ReadBoundaryFile, EmptyBlocksAndFieldForms) {
    // A block ended at once, an empty label, numbers with signs, exponents, a field filled to
    // its last column, and text beyond column 26.
    const std::string text = std::string("E1\n***\n\n") + Vertex(-1.5, -2.25) +
                             " +1.5e0       -2.25E+00\n" + " 123.45678901 -12.34567890 tail\n" +
                             "***\n";
    // The empty line after the first "***" is itself a label line, so the second block has an
    // empty label and then three vertices. In the second vertex line the longitude takes columns 2
    // to 7 and the latitude starts at column 15; the line ends at column 23, so a latitude field
    // need not be full.
    std::vector<BoundaryPolygon> polygons;
    ReadBoundaryFile(ScratchFile("forms.txt", text), polygons);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].label, "E1");
    // A block without vertices still yields a polygon, so the positions of later blocks do not
    // shift.
    EXPECT_TRUE(polygons[0].vertices.empty());
    EXPECT_EQ(polygons[1].label, "");
    // Three vertices of two numbers each.
    ASSERT_EQ(polygons[1].vertices.size(), 6u);
    EXPECT_DOUBLE_EQ(polygons[1].vertices[0], -1.5 * kDeg);
    EXPECT_DOUBLE_EQ(polygons[1].vertices[2], 1.5 * kDeg);
    EXPECT_DOUBLE_EQ(polygons[1].vertices[3], -2.25 * kDeg);
    EXPECT_DOUBLE_EQ(polygons[1].vertices[4], 123.45678901 * kDeg);
    EXPECT_DOUBLE_EQ(polygons[1].vertices[5], -12.3456789 * kDeg);
}

// Expects `ReadBoundaryFile` to throw a text that begins with `message` and holds `detail`, and
// to leave the vector as it was.
void ExpectBoundaryError(const std::string& path, const std::string& message,
                         const std::string& detail) {
    // Two entries beforehand, so that clearing the vector and appending a half-read polygon would
    // both be noticed.
    std::vector<BoundaryPolygon> polygons(2);
    try {
        ReadBoundaryFile(path, polygons);
        // A non-fatal failure, so the size check after the handler still runs.
        ADD_FAILURE() << "no error for " << path;
    } catch (const std::string& error) {
        // The message must come first; the detail, usually the path with a line number, may stand
        // anywhere in the text.
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        EXPECT_NE(error.find(detail), std::string::npos) << error;
    }
    EXPECT_EQ(polygons.size(), 2u) << path;
}

// Lines ended by LF, CR LF or a lone CR, in any mix, are the same lines with the same numbers.
TEST(ReadBoundaryFile, EveryKindOfLineEnd) {
    // The vertex lines without their line feed.
    const auto vertex = [](double lon, double lat) {
        // Vertex ends its line itself, but here the line ends are added later in the style under
        // test.
        std::string line = Vertex(lon, lat);
        line.pop_back();
        return line;
    };
    // The label line carries extra text, yet "AB" is the label expected, so what follows the blank
    // is dropped. The vertex (1, 1) stands on the fourth line, which the error check further down
    // relies on.
    const std::vector<std::string> lines = {
        "AB label", vertex(0, 0), vertex(1, 0),  vertex(1, 1),  vertex(0, 1), vertex(0, 0),
        "***",      "C2",         vertex(5, 45), vertex(6, 46), "***"};
    std::string lf;
    for (const std::string& line : lines) lf += line + "\n";
    struct EndsCase {
        line_ends::LineEnds ends;
        bool lastEnded;  // the last line has its line end
    };
    // The fields of each case give the style and whether the last line is ended. The last case
    // ends without a carriage return, so the closing "***" must be recognised at the very end of
    // the file.
    for (const EndsCase& c : {EndsCase{line_ends::LF, true}, EndsCase{line_ends::CRLF, true},
                              EndsCase{line_ends::CR, true}, EndsCase{line_ends::MIXED, true},
                              EndsCase{line_ends::CR, false}}) {
        SCOPED_TRACE(std::string(line_ends::LineEndsName(c.ends)) +
                     (c.lastEnded ? "" : ", none after the last line"));
        std::string text = line_ends::WithLineEnds(lf, c.ends);
        // Removes one character, which is a whole line end for a lone CR. A CR LF case would lose
        // just its LF.
        if (!c.lastEnded) text.pop_back();
        std::vector<BoundaryPolygon> polygons;
        ReadBoundaryFile(ScratchFile("ends.txt", text), polygons);
        ASSERT_EQ(polygons.size(), 2u);
        EXPECT_EQ(polygons[0].label, "AB");
        const std::vector<double> square = {0,        0, 1 * kDeg, 0, 1 * kDeg,
                                            1 * kDeg, 0, 1 * kDeg, 0, 0};
        // Compares exactly, so the reader must convert degrees to the same doubles as multiplying
        // by kDeg does.
        EXPECT_EQ(polygons[0].vertices, square);
        EXPECT_EQ(polygons[1].label, "C2");
        EXPECT_EQ(polygons[1].vertices,
                  (std::vector<double>{5 * kDeg, 45 * kDeg, 6 * kDeg, 46 * kDeg}));

        // A bad vertex line is named by the same number.
        std::string bad = text;
        const std::string corner = vertex(1, 1);
        // Replaces the text of the vertex alone and leaves its line end, so the line count stays
        // the same. A reader that counted CR LF as two lines, or a lone CR as none, would report
        // another number than 4.
        bad.replace(bad.find(corner), corner.size(), " east        north");
        const std::string path = ScratchFile("bad_ends.txt", bad);
        ExpectBoundaryError(path, ErrorCode[ERR_BAD_BOUNDARY_VERTEX_LINE], path + ":4");
    }
}

// Sorts failures into three kinds: the file cannot be opened, it ends too early, or a vertex line
// is bad. The first two name the path; the third adds a colon and the line number, counted from 1
// with the label line included.
TEST(ReadBoundaryFile, BadFilesNameTheFileAndTheLine) {
    // Expected texts come from the program's own message tables, so a change of wording there does
    // not break the test.
    const std::string badLine = ErrorCode[ERR_BAD_BOUNDARY_VERTEX_LINE];
    const std::string truncated = ErrorCode[ERR_TRUNCATED_BOUNDARY_FILE];
    const std::string missing = DataPath("no_such_file.txt");
    ExpectBoundaryError(missing, MessageFragment[FRAG_CANNOT_OPEN], missing);
    ExpectBoundaryError(DataPath("empty.txt"), truncated, DataPath("empty.txt"));
    ExpectBoundaryError(DataPath("label_only_end.txt"), truncated, DataPath("label_only_end.txt"));
    ExpectBoundaryError(DataPath("short_vertex.txt"), badLine, DataPath("short_vertex.txt") + ":3");
    ExpectBoundaryError(DataPath("garbage_vertex.txt"), badLine,
                        DataPath("garbage_vertex.txt") + ":4");
    // Only a regular file is read: a directory (like a pipe) cannot be opened as one.
    ExpectBoundaryError(ORVEX_TEST_DATA_DIR, MessageFragment[FRAG_CANNOT_OPEN],
                        ORVEX_TEST_DATA_DIR);

    struct Case {
        const char* label;
        std::string vertexLine;  // the third line of a block
    };
    // Fields are cut by column, not split at blanks. In the shifted row the longitude field still
    // holds "1.000", but the latitude field, columns 15 to 26, becomes "00     1.000", two
    // numbers, and is refused. Each field must be one finite number in range, with blanks around
    // it at most; a number that overflows is an error, not a limit value.
    const std::vector<Case> cases = {
        {"blank line inside a block", "\n"},
        {"14 characters, no latitude field", "     1.000000 \n"},
        {"longitude field without a number", "   abc         1.000000\n"},
        {"longitude field with trailing text", "     1.0x0000     1.000000\n"},
        {"latitude field with trailing text", "     1.000000     1.000,00\n"},
        {"fields shifted to the right", "        1.000000     1.000000\n"},
        {"nan", "          nan     1.000000\n"},
        {"infinity", "     1.000000          inf\n"},
        {"overflowing number", "       1e999     1.000000\n"},
        {"exponent without digits", "        1.0e     1.000000\n"},
        {"sign alone", "            -     1.000000\n"},
        {"point alone", "            .     1.000000\n"},
        {"latitude beyond a pole", "     1.000000    90.000001\n"},
        {"longitude beyond a turn", "   360.000001     1.000000\n"},
        {"latitude field with a stray character", "     1.000000     1.00 .\n"},
    };
    for (const auto& c : cases) {
        const std::string path = ScratchFile(
            "bad.txt", "PA\n" + Vertex(0.0, 0.0) + c.vertexLine + Vertex(1.0, 1.0) + "***\n");
        SCOPED_TRACE(c.label);
        ExpectBoundaryError(path, badLine, path + ":3");
    }

    // A file cut inside its last vertex line.
    const std::string cut = ScratchFile("cut.txt", "PA\n" + Vertex(0.0, 0.0) + "     1.00000");
    // The cut line has 12 characters and so no latitude field. It is reported as a bad line, not
    // as a truncated file, since the label and a full vertex came before it.
    ExpectBoundaryError(cut, badLine, cut + ":3");
}

// Both ends of each range are inclusive: 360 and 90 degrees are read, whereas 360.000001 and
// 90.000001 are refused by the test before this one. The text also has no closing "***", and the
// block is kept all the same.
TEST(ReadBoundaryFile, AcceptsTheLimitsOfTheCoordinateRanges) {
    const std::string path =
        ScratchFile("limits.txt", "LM\n" + Vertex(-360.0, -90.0) + Vertex(360.0, 90.0));
    std::vector<BoundaryPolygon> polygons;
    ReadBoundaryFile(path, polygons);
    ASSERT_EQ(polygons.size(), 1u);
    // Compared within a few units in the last place, because -90 * kDeg and -kPi / 2 may round
    // differently.
    EXPECT_DOUBLE_EQ(polygons[0].vertices[1], -kPi / 2);
    EXPECT_DOUBLE_EQ(polygons[0].vertices[2], 2 * kPi);
}

}  // namespace
