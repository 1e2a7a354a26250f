// Ellipsoids, meridians, frames, systems, CRSs and the operation base.
#include "model/geodesy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/names.h"

#if __has_include("operations/projections/conversion.h")
#include "operations/projections/conversion.h"
// Set only when the conversion header is found. The last CRS test is compiled under this macro
// because it creates a Conversion and sets its name, which needs the complete type; the other
// tests use Conversion at most as a pointer target and build without it.
#define ORVEX_HAVE_CONVERSION 1
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------------

TEST(GeodesyObjects, ResetsClearOwnAndBaseMembers) {
    // The objects in this test get values other than the reset state first, so a Reset that
    // forgets one of these members leaves a value that the checks below can see.
    Ellipsoid ellipsoid;
    ellipsoid.id = "GRS80";
    ellipsoid.semiMajorAxis = 6378137.0;
    ellipsoid.semiMinorAxis = 6356752.314;
    ellipsoid.squareEccentricity = 0.00669438;
    ellipsoid.inverseFlattening = 298.257222101;
    ellipsoid.Reset();
    EXPECT_EQ(ellipsoid.id, "");
    EXPECT_EQ(ellipsoid.semiMajorAxis, 0.0);
    EXPECT_EQ(ellipsoid.semiMinorAxis, 0.0);
    EXPECT_EQ(ellipsoid.squareEccentricity, 0.0);
    EXPECT_EQ(ellipsoid.inverseFlattening, 0.0);

    Meridian meridian;
    meridian.name = "Paris";
    meridian.greenwichLongitude = 0.04079234;
    meridian.Reset();
    EXPECT_EQ(meridian.name, "");
    EXPECT_EQ(meridian.greenwichLongitude, 0.0);

    GeodeticReferenceSystem system;
    system.dimension = DIM_4D;
    system.primeMeridianId = "GREENWICH";
    system.ellipsoidId = "GRS80";
    system.transformationFrameId = "RGF93";
    system.area = 1.0;
    system.Reset();
    EXPECT_EQ(system.dimension, 0);
    EXPECT_EQ(system.primeMeridianId, "");
    EXPECT_EQ(system.ellipsoidId, "");
    EXPECT_EQ(system.GetTransformationFrameId(), "");
    EXPECT_EQ(system.area, 0.0);

    GeodeticReferenceFrame frame;
    frame.id = "RGF93";
    frame.transformationFrameId = "RGF931";
    frame.referenceSystemId = "RGF93S";
    frame.semiMajorAxis = 6378137.0;
    frame.squareEccentricity = 0.0067;
    frame.semiMinorAxis = 6356752.3;
    frame.inverseFlattening = 298.26;
    frame.ellipsoidName = "GRS 1980";
    frame.primeMeridianLongitude = 0.04;
    frame.dimension = DIM_3D;
    // The linked system is a local variable of this test, so Reset may only drop the pointer. A
    // Reset that deleted the target would free stack memory.
    frame.system = &system;
    frame.SetGeographicCRSId("RGF93G");
    frame.linkedToKeyFrame = true;
    frame.WestBound = -0.1;
    frame.Reset();
    EXPECT_EQ(frame.id, "");
    EXPECT_EQ(frame.GetTransformationFrameId(), "");
    EXPECT_EQ(frame.GetReferenceSystemId(), "");
    EXPECT_EQ(frame.semiMajorAxis, 0.0);
    EXPECT_EQ(frame.squareEccentricity, 0.0);
    EXPECT_EQ(frame.semiMinorAxis, 0.0);
    EXPECT_EQ(frame.inverseFlattening, 0.0);
    EXPECT_EQ(frame.GetEllipsoidName(), "");
    EXPECT_EQ(frame.primeMeridianLongitude, 0.0);
    EXPECT_EQ(frame.dimension, 0);
    EXPECT_EQ(frame.system, nullptr);
    EXPECT_EQ(frame.GetGeographicCRSId(), "");
    EXPECT_FALSE(frame.linkedToKeyFrame);
    EXPECT_EQ(frame.WestBound, 0.0);

    VerticalReferenceSystem verticalSystem;
    VerticalReferenceFrame verticalFrame;
    verticalFrame.system = &verticalSystem;
    verticalFrame.referenceSystemId = "NGF";
    verticalFrame.Reset();
    EXPECT_EQ(verticalFrame.system, nullptr);
    EXPECT_EQ(verticalFrame.referenceSystemId, "");

    CRS crs;
    crs.id = "LAMB93";
    crs.crsType = PROJECTED;
    crs.SetReferenceFrameId("RGF93");
    crs.baseGeographicCRSId = "RGF93G";
    crs.definingConversionId = "LAMB93C";
    // The frame was reset above but still exists. The link is compared by address only, so its
    // content does not matter here.
    crs.frame = &frame;
    crs.NorthBound = 0.9;
    crs.Reset();
    EXPECT_EQ(crs.id, "");
    EXPECT_EQ(crs.crsType, 0);
    EXPECT_EQ(crs.GetReferenceFrameId(), "");
    EXPECT_EQ(crs.GetBaseGeographicCRSId(), "");
    EXPECT_EQ(crs.GetDefiningConversionId(), "");
    EXPECT_EQ(crs.frame, nullptr);
    EXPECT_EQ(crs.definingConversion, nullptr);
    EXPECT_EQ(crs.NorthBound, 0.0);

    Operation operation;
    operation.status = STATUS_ROUGH;
    operation.applicationDirection = REV_DIRECT;
    operation.reversibility = REV_REVERSE_SAME_METHOD;
    operation.id = "T1";
    operation.Reset();
    // Zero is the reset state of all three enumerated members, the same number that the undefined
    // names stand for in the setter tests.
    EXPECT_EQ(operation.status, 0);
    EXPECT_EQ(operation.applicationDirection, 0);
    EXPECT_EQ(operation.reversibility, 0);
    EXPECT_EQ(operation.id, "");
}

TEST(GeodesyObjects, ResetThroughTheBaseIsTheDerivedReset) {
    CRS crs;
    crs.crsType = VERTICAL;
    crs.id = "NGF-IGN69";
    OrvexObject& base = crs;
    // The call goes through a reference to the base class, so crsType is cleared only if Reset is
    // virtual and the CRS version runs. A non-virtual Reset would leave crsType at VERTICAL.
    base.Reset();
    EXPECT_EQ(crs.crsType, 0);
    EXPECT_EQ(crs.id, "");
}

TEST(CRS, CopyRefersToTheSameLinkedObjects) {
    GeodeticReferenceFrame frame;
    CRS crs;
    crs.frame = &frame;
    // The address belongs to a frame and not to a conversion, so nothing may follow this pointer.
    // The test therefore also relies on the copy constructor taking over the address without
    // cloning the target, and on the CRS destructor not deleting it.
    crs.definingConversion = reinterpret_cast<Conversion*>(&frame);  // only compared
    crs.id = "LAMB93";
    const CRS copy(crs);
    EXPECT_EQ(copy.frame, &frame);
    EXPECT_EQ(copy.definingConversion, crs.definingConversion);
    EXPECT_EQ(copy.id, "LAMB93");
}

// ---------------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------------

TEST(GeodesySetters, SetKnownNamesAndLeaveUnknownNamesAlone) {
    // The rows of a table run one after another on the same object. For a name that is not
    // accepted, the expected value is what an earlier row left there, so reordering the rows
    // changes their meaning.
    struct Step {
        std::string text;
        int expected;  // the member after the call
    };
    // "4D" sets DIM_4D, and the empty text, "5D" and "4d" then leave it in place. "UNDEFINED" is
    // different: it is a known name, so it replaces DIM_2D with 0 and does not count as unknown
    // text.
    const std::vector<Step> dimensionSteps = {
        {"4D", DIM_4D}, {"", DIM_4D},     {"5D", DIM_4D}, {"4d", DIM_4D},
        {"2D", DIM_2D}, {"UNDEFINED", 0}, {"3D", DIM_3D},
    };
    ReferenceSystem system;
    system.dimension = DIM_3D;  // as the catalogue reader sets it before reading
    // An unknown text must keep the default set beforehand. If the setter stored 0 for it, a
    // reader that presets 3D would lose that default on bad input.
    SetDimensionFromText(system, "nonsense");
    EXPECT_EQ(system.dimension, DIM_3D);
    for (const auto& s : dimensionSteps) {
        SetDimensionFromText(system, s.text);
        EXPECT_EQ(system.dimension, s.expected) << "dimension " << s.text;
    }

    const std::vector<Step> statusSteps = {
        {"DERIVED", STATUS_DERIVED},
        {"derived", STATUS_DERIVED},
        {"", STATUS_DERIVED},
        {"AUTHORITATIVE", STATUS_AUTHORITATIVE},
        {"ROUGH", STATUS_ROUGH},
        {"ROUGH ", STATUS_ROUGH},
        {"UNDEFINED", STATUS_UNDEFINED},
    };
    Operation operation;
    for (const auto& s : statusSteps) {
        operation.SetStatus(s.text);
        EXPECT_EQ(operation.status, s.expected) << "status " << s.text;
    }

    // "DERIVED" is a status name and not a reversibility name, so the third row keeps the value
    // from the first two. A setter that looked in the wrong table would show up here.
    const std::vector<Step> reversibilitySteps = {
        {"REVERSE_SAME_METHOD", REV_REVERSE_SAME_METHOD},
        {"reverse_same_method", REV_REVERSE_SAME_METHOD},
        {"DERIVED", REV_REVERSE_SAME_METHOD},
        {"REVERSE_SAME_PARAMETERS", REV_REVERSE_SAME_PARAMETERS},
        {"DIRECT", REV_DIRECT},
    };
    for (const auto& s : reversibilitySteps) {
        operation.SetReversibility(s.text);
        EXPECT_EQ(operation.reversibility, s.expected) << "reversibility " << s.text;
    }
    // The direction uses the same names and is a member of its own.
    operation.SetDirection("REVERSE_SAME_PARAMETERS");
    // The reversibility was left at REV_DIRECT by the last row above, so finding the new value
    // here shows that the direction was stored in its own member.
    EXPECT_EQ(operation.applicationDirection, REV_REVERSE_SAME_PARAMETERS);
    operation.SetDirection("INVERSE");
    // "INVERSE" is not in the table, so the direction keeps the value of the call before it.
    EXPECT_EQ(operation.applicationDirection, REV_REVERSE_SAME_PARAMETERS);
    operation.SetDirection("DIRECT");
    EXPECT_EQ(operation.applicationDirection, REV_DIRECT);
    EXPECT_EQ(operation.reversibility, REV_DIRECT);
    // The status still holds what the last row of its own table gave it.
    EXPECT_EQ(operation.status, STATUS_UNDEFINED);
}

TEST(Operation, IsReversibleOnlyForTheReverseValues) {
    struct Case {
        int reversibility;
        bool reversible;
    };
    // The four values split into two groups: undefined and direct give false, and the two reverse
    // values give true. A plain test for a non-zero value would be wrong, because REV_DIRECT must
    // also give false.
    const std::vector<Case> cases = {
        {REV_UNDEFINED, false},
        {REV_DIRECT, false},
        {REV_REVERSE_SAME_METHOD, true},
        {REV_REVERSE_SAME_PARAMETERS, true},
    };
    for (const auto& c : cases) {
        Operation operation;
        operation.reversibility = c.reversibility;
        EXPECT_EQ(operation.IsReversible(), c.reversible) << c.reversibility;
    }
}

// ---------------------------------------------------------------------------------------------
// CRS look-up and description
// ---------------------------------------------------------------------------------------------

TEST(CRS, MatchesIdByIdAndByAuthorityCodes) {
    CRS crs;
    crs.id = "RGF93G";
    crs.epsgCode = "4171";
    // The second object shows that an empty epsgCode does not match a request whose code part is
    // empty, while its id still works with and without the prefix.
    CRS noCode;  // a CRS without EPSG code
    noCode.id = "LOCAL";

    struct Case {
        std::string id;
        bool matchesCrs;
        bool matchesNoCode;
    };
    // A text without prefix is compared with the id, and so is the rest after "ZAVF:" or "zavf:".
    // The rest after "EPSG:", "epsg:" or the urn form is compared with epsgCode. So "EPSG:4171"
    // matches, while "ZAVF:4171" fails because 4171 is not the id, and a bare "4171" fails for the
    // same reason. The case of the id counts, and the mixed spelling "Epsg:" is not accepted.
    const std::vector<Case> cases = {
        {"RGF93G", true, false},
        {"ZAVF:RGF93G", true, false},
        {"zavf:RGF93G", true, false},
        {"EPSG:4171", true, false},
        {"epsg:4171", true, false},
        {"urn:ogc:def:crs:EPSG::4171", true, false},
        {"rgf93g", false, false},
        {"4171", false, false},
        {"ZAVF:4171", false, false},
        {"EPSG:RGF93G", false, false},
        {"Epsg:4171", false, false},
        {"ZAVF:LOCAL", false, true},
        {"LOCAL", false, true},
        // An empty code designates nothing.
        {"EPSG:", false, false},
        {"urn:ogc:def:crs:EPSG::", false, false},
        {"ZAVF:", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        // MatchesId returns the address of the object itself on a match and null otherwise, so the
        // result serves both as the answer and as the found CRS.
        EXPECT_EQ(crs.MatchesId(c.id), c.matchesCrs ? &crs : nullptr) << c.id;
        EXPECT_EQ(noCode.MatchesId(c.id), c.matchesNoCode ? &noCode : nullptr) << c.id;
    }

    CRS unnamed;  // neither id nor code
    // Here the id and the code are both empty, so a plain comparison would find the empty text
    // equal to them. The look-up has to reject an empty request before it compares.
    EXPECT_EQ(unnamed.MatchesId(""), nullptr);
    EXPECT_EQ(unnamed.MatchesId("ZAVF:"), nullptr);
    EXPECT_EQ(unnamed.MatchesId("EPSG:"), nullptr);
    // The look-up must also be callable on a const CRS and give the same address.
    const CRS& constant = crs;
    EXPECT_EQ(constant.MatchesId("EPSG:4171"), &crs);
}

TEST(CRS, DescribeGivesTheLinesOfEachType) {
    GeodeticReferenceFrame geodetic;
    geodetic.name = "RGF93";
    geodetic.ellipsoidName = "GRS 1980";
    VerticalReferenceFrame vertical;
    vertical.name = "NGF-IGN 1969";
    struct Case {
        int crsType;
        // The member has the base type so that one table can hold both kinds of frame. The
        // ellipsoid name, which is set on the geodetic frame, must therefore be reached through a
        // base pointer.
        ReferenceFrame* frame;
        std::string lines;
    };
    // The type decides which lines appear. A vertical CRS gives its frame line only, the three
    // others add a coordinates line, geographic and projected add the ellipsoid, and projected
    // alone adds the projection. With a null frame the same labels remain and only the values
    // after them are empty.
    const std::vector<Case> cases = {
        {VERTICAL, &vertical, "*!VERTICAL FRAME: NGF-IGN 1969\n"},
        {GEOCENTRIC, &geodetic, "*!GEODETIC FRAME: RGF93\n*!COORDINATES: geocentric\n"},
        {GEOGRAPHIC, &geodetic,
         "*!GEODETIC FRAME: RGF93\n*!COORDINATES: geographic\n*!ELLIPSOID: GRS 1980\n"},
        {PROJECTED, &geodetic,
         "*!GEODETIC FRAME: RGF93\n*!COORDINATES: projected\n*!ELLIPSOID: GRS 1980\n"
         "*!PROJECTION: Lambert 93\n"},
        // Missing links give empty values, never a crash.
        {PROJECTED, nullptr,
         "*!GEODETIC FRAME: \n*!COORDINATES: projected\n*!ELLIPSOID: \n"
         "*!PROJECTION: Lambert 93\n"},
        {VERTICAL, nullptr, "*!VERTICAL FRAME: \n"},
    };
    for (const auto& c : cases) {
        CRS crs;
        crs.crsType = c.crsType;
        crs.frame = c.frame;
        // The projection name is passed in for all types but appears only in the projected texts.
        // Passing it as an argument lets this test run without a Conversion object.
        EXPECT_EQ(crs.DescribeWith("Lambert 93"), c.lines) << c.crsType;
    }
}

#ifdef ORVEX_HAVE_CONVERSION
TEST(CRS, DescribeNamesTheLinkedConversion) {
    GeodeticReferenceFrame geodetic;
    geodetic.name = "RGF93";
    geodetic.ellipsoidName = "GRS 1980";
    Conversion conversion;
    conversion.name = "Lambert 93";
    CRS crs;
    crs.crsType = PROJECTED;
    crs.frame = &geodetic;
    // Describe takes the projection name from the linked conversion, and the result equals that of
    // DescribeWith given the same name.
    crs.definingConversion = &conversion;
    EXPECT_EQ(crs.Describe(),
              "*!GEODETIC FRAME: RGF93\n*!COORDINATES: projected\n*!ELLIPSOID: GRS 1980\n"
              "*!PROJECTION: Lambert 93\n");
    // Without a conversion the projection line stays, with its label, the blank after the colon
    // and the line end, so the number of lines does not depend on the link.
    crs.definingConversion = nullptr;
    EXPECT_EQ(crs.Describe(),
              "*!GEODETIC FRAME: RGF93\n*!COORDINATES: projected\n*!ELLIPSOID: GRS 1980\n"
              "*!PROJECTION: \n");
}
#endif

}  // namespace
