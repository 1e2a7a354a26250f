// Set-up of an operation: status codes, operation flags, working types, meridian shifts, epochs,
// ownership of the conversions and the description lines, on the fixture catalogue
// tests/data/catoperation/selection.xml and on the shipped sample catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/json.h"
#include "operations/catoperation.h"
#include "tests/operations/catalogue_support.h"
#include "tests/operations/catoperation_setup_support.h"

using setup_test::FixtureDirectory;
using setup_test::FixtureSet;
using setup_test::Ids;
using setup_test::Options;
using setup_test::SampleSet;

namespace {

// Longitude of the Paris meridian east of Greenwich, in radians. 2.5969213 gons times pi/200 is
// about 0.0407923 rad, or 2.33722917 degrees. The shift tests compare with it to 1e-15, so the
// literal must keep all its digits.
const double kParisLongitude = 2.5969213 * setup_test::kPi / 200.0;

// One run and the status it must end with. The name is only printed when a check fails.
struct StatusCase {
    const char* name;
    OptionsRecord options;
    int status;
};

// Builds the table for StatusCodes. Each record is passed to add by value, so a unit or epoch has
// to be set before the add call; a change made afterwards would not reach the table.
std::vector<StatusCase> StatusCases() {
    std::vector<StatusCase> cases;
    auto add = [&cases](const char* name, OptionsRecord options, int status) {
        cases.push_back({name, std::move(options), status});
    };
    add("joined frames", Options("AG", "", "LPH", "BG", "", "LPH"), OP_SUCCESS);
    // This row and the three after it fix the order of the lookups by giving several wrong ids at
    // once: source geodetic, target geodetic, source vertical, target vertical. Here three ids are
    // unknown and only the first one checked is reported.
    add("unknown source geodetic CRS, checked first",
        Options("NOPE", "NOPE", "LPH", "NOPE", "", "LPH"), OP_SOURCE_GEODETIC_CRS_NOT_FOUND);
    add("unknown target geodetic CRS before vertical CRSs",
        Options("AG", "NOPE", "LPH", "NOPE", "", "LPH"), OP_TARGET_GEODETIC_CRS_NOT_FOUND);
    add("unknown source vertical CRS", Options("AG", "NOPE", "LPH", "BG", "NOPE", "LPH"),
        OP_SOURCE_VERTICAL_CRS_NOT_FOUND);
    add("unknown target vertical CRS", Options("AG", "", "LPH", "BG", "NOPE", "LPH"),
        OP_TARGET_VERTICAL_CRS_NOT_FOUND);
    add("source without any CRS", Options("", "", "LPH", "BG", "", "LPH"),
        OP_SOURCE_FRAMES_UNINITIALIZED);
    // AUTHORITATIVE is accepted as a vertical id but supplies no frame, so a source that has
    // nothing else is still without any CRS. The status is the same as for two empty ids.
    add("source with the authoritative vertical id only",
        Options("", "AUTHORITATIVE", "LPH", "BG", "", "LPH"), OP_SOURCE_FRAMES_UNINITIALIZED);
    add("target without any CRS", Options("AG", "", "LPH", "", "", "LPH"),
        OP_TARGET_FRAMES_UNINITIALIZED);
    // The pair is joined by A_C_ROUGH, which the selection passes over unless the options name it.
    // FlagCases runs the same pair with geodeticTransfoId set and succeeds.
    add("only a ROUGH transformation joins the frames", Options("AG", "", "LPH", "CG", "", "LPH"),
        OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    // This row and the next use the same two frames in opposite directions. The transformation
    // serves BG to CG and must not be turned round for CG to BG.
    add("an irreversible transformation listed the other way",
        Options("CG", "", "LPH", "BG", "", "LPH"), OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    add("an irreversible transformation in its own direction",
        Options("BG", "", "LPH", "CG", "", "LPH"), OP_SUCCESS);
    add("vertical frames joined only through foreign nodes",
        Options("AG", "V2H", "LPH", "BG", "V3H", "LPHV"), OP_REQUIRED_VERTICAL_TRANSFO_NOT_FOUND);
    // The target height could come from the source side through GEOID_A_V1 or from the target side
    // through GEOID_B_V1, and FlagCases shows each of them chosen alone. With both possible the
    // set-up refuses instead of picking one.
    add("same vertical frame, height transformations on both sides",
        Options("AG", "V1H", "LPH", "BG", "V1H", "LPHV"), OP_AMBIGUOUS_VERTICAL_TRANSFORMATIONS);
    OptionsRecord inches = Options("ALCC", "", "ENH", "BG", "", "LPH");
    inches.source.linearUnit = "INCHES";
    add("projected source in inches", inches, OP_TYPE_AND_UNIT_INCOMPATIBLE);
    OptionsRecord degreesGeocentric = Options("AGEO", "", "XYZ", "BG", "", "LPH");
    // DEGREES is a valid name for an angular unit, but here it stands in the linear field, which
    // is the one that counts for geocentric coordinates.
    degreesGeocentric.source.linearUnit = "DEGREES";
    add("geocentric source in degrees", degreesGeocentric, OP_TYPE_AND_UNIT_INCOMPATIBLE);
    OptionsRecord noUnit = Options("AG", "", "LPH", "BG", "", "LPH");
    noUnit.source.angularUnit = "";
    add("geographic source without angular unit", noUnit, OP_TYPE_AND_UNIT_INCOMPATIBLE);
    OptionsRecord early = Options("KG", "", "LPH", "EG", "", "LPH");
    // The bounds of an epoch are open, so 1900.0 itself is refused, while EpochCheck below accepts
    // 1900.001. The other epoch is a valid 2015.0, which leaves the source as the only reason for
    // the status.
    early.source.epoch = 1900.0;
    early.target.epoch = 2015.0;
    add("source epoch on the open bound 1900", early, OP_SOURCE_EPOCH_INVALID);
    OptionsRecord late = Options("KG", "", "LPH", "EG", "", "LPH");
    late.source.epoch = 2015.0;
    late.target.epoch = 2100.0;
    add("target epoch on the open bound 2100", late, OP_TARGET_EPOCH_INVALID);
    OptionsRecord noEpoch = Options("KG", "", "LPH", "EG", "", "LPH");
    noEpoch.target.epoch = 2015.0;
    add("4D source without epoch", noEpoch, OP_SOURCE_EPOCH_INVALID);
    // K and E are joined by K_E, yet a run that also moves from 2015 to 2020 is refused. The same
    // pair with 2015 on both sides succeeds in
    // SameEpochBetweenTwoFramesCarriesTheFrameTransformation.
    OptionsRecord between = Options("KG", "", "LPH", "EG", "", "LPH");
    between.source.epoch = 2015.0;
    between.target.epoch = 2020.0;
    add("epoch change between two frames", between, OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    // Both sides are in the same frame, but an epoch change is only found within the key frame. KG
    // to KG with two different epochs succeeds in EpochChangeWithinTheKeyFrame.
    OptionsRecord outsideKey = Options("EG", "", "LPH", "EG", "", "LPH");
    outsideKey.source.epoch = 2015.0;
    outsideKey.target.epoch = 2020.0;
    add("epoch change outside the key frame", outsideKey, OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    // The transformation between K and A fixes the epoch at 2015, so the given 2020 is dropped.
    // The status reports the replacement and does not mean that the set-up stopped:
    // PredefinedEpochReplacesTheGivenOne finds the transformation flag set after it.
    OptionsRecord sourcePredefined = Options("KG", "", "LPH", "AG", "", "LPH");
    sourcePredefined.source.epoch = 2020.0;
    add("source epoch replaced by the transformation's", sourcePredefined,
        OP_SOURCE_EPOCH_PREDEFINED);
    OptionsRecord targetPredefined = Options("AG", "", "LPH", "KG", "", "LPH");
    targetPredefined.target.epoch = 2020.0;
    add("target epoch replaced by the transformation's", targetPredefined,
        OP_TARGET_EPOCH_PREDEFINED);
    OptionsRecord samePredefined = Options("KG", "", "LPH", "AG", "", "LPH");
    samePredefined.source.epoch = 2015.0;
    add("source epoch equal to the transformation's", samePredefined, OP_SUCCESS);
    // Two conditions meet here: 2020 is replaced by the epoch of the transformation, and inches do
    // not fit a geographic source. One status can be returned, and the refusal has to win, since a
    // caller may carry on after a replaced epoch.
    OptionsRecord predefinedInches = Options("KG", "", "LPH", "AG", "", "LPH");
    predefinedInches.source.epoch = 2020.0;
    predefinedInches.source.angularUnit = "INCHES";
    add("type and unit refusal replaces the epoch status", predefinedInches,
        OP_TYPE_AND_UNIT_INCOMPATIBLE);
    return cases;
}

// The status is available twice, as the result of Init and in errorCode, and both must agree. A
// new operation for each row keeps one case from influencing the next.
TEST(CatOperationSetup, StatusCodes) {
    for (const StatusCase& c : StatusCases()) {
        CatOperation operation;
        EXPECT_EQ(operation.Init(c.options, &FixtureSet()), c.status) << c.name;
        EXPECT_EQ(operation.errorCode, c.status) << c.name;
    }
}

TEST(CatOperationSetup, NoCatalogueIsAStatusNotACrash) {
    CatOperation operation;
    EXPECT_EQ(operation.Init(Options("AG", "", "LPH", "BG", "", "LPH"), nullptr),
              OP_SOURCE_FRAMES_UNINITIALIZED);
}

// A CRS that exists but has no frame is a fault of the catalogue and not of the options, so it is
// thrown as a std::string instead of being returned as a status. A handler for std::exception
// would not catch it.
TEST(CatOperationSetup, GeodeticCRSWithoutFrameThrows) {
    CatOperation operation;
    try {
        operation.Init(Options("NOFRAMEG", "", "LPH", "BG", "", "LPH"), &FixtureSet());
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "CatOperation constructor: NOFRAMEG: SourceGeodeticFrame NULL pointer");
    }
    try {
        // The same operation is set up again after the throw above. The source now has a frame, so
        // the check gets as far as the target and the message names that side.
        operation.Init(Options("AG", "", "LPH", "NOFRAMEG", "", "LPH"), &FixtureSet());
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_EQ(text, "CatOperation constructor: NOFRAMEG: TargetGeodeticFrame NULL pointer");
    }
}

// A catalogue whose objects name an ellipsoid, a prime meridian or a reference system it does not
// hold loads, but a run on such a CRS is refused before any grid is opened: its constants would
// be 0 (an ellipsoid of semi-major axis 0, longitudes from Greenwich in place of Paris). The
// legacy catalogue's system names the ellipsoid code 09, which no ELG line defines.
TEST(CatOperationSetup, MissingEllipsoidPrimeMeridianOrSystemIsRefused) {
    GeodeticSet dangling = setup_test::LoadCatalogue(FixtureDirectory() + "dangling.xml");
    // Holds the legacy text file that LoadCatalogue reads. Only ellipsoid 01 is defined there
    // while system 002 asks for 09, so LOST is the dangling system and GOOD the sound one.
    catalogue_test::ScratchDirectory scratch;
    GeodeticSet legacy =
        setup_test::LoadCatalogue(scratch.Write("lost.txt",
                                                "ORVEX V5\n"
                                                "ELG 01 6378137.0 0 298.257222101 0 GRS 1980\n"
                                                "LGO 01 02 0 Greenwich\n"
                                                "REG 001 01 01 3D GOOD Good system\n"
                                                "REG 002 09 01 3D LOST Lost ellipsoid\n"
                                                "ZNE 001 02 -10 40 10 55\n"
                                                "ZNE 002 02 -10 40 10 55\n"));
    struct Row {
        GeodeticSet* set;
        OptionsRecord options;
        const char* refusal;  // "" for a sound run
    };
    // The faulty CRS appears on the source side in some rows and on the target side in others, and
    // among geographic, geocentric and projected types. Each catalogue also has a GOODG to GOODG
    // row: dangling objects that a run does not use must not stop it.
    const Row rows[] = {
        {&dangling, Options("NOELLG", "", "LPH", "GOODG", "", "LPH"),
         "CatOperation constructor: NOELLG: ellipsoid NOPE not found"},
        {&dangling, Options("GOODG", "", "LPH", "NOELLGEO", "", "XYZ"),
         "CatOperation constructor: NOELLGEO: ellipsoid NOPE not found"},
        {&dangling, Options("NOPMG", "", "LPH", "GOODG", "", "LPH"),
         "CatOperation constructor: NOPMG: prime meridian PARIS not found"},
        {&dangling, Options("GOODG", "", "LPH", "LCCPM", "", "ENH"),
         "CatOperation constructor: LCCPM: prime meridian PARIS not found"},
        {&dangling, Options("NOSYSG", "", "LPH", "GOODG", "", "LPH"),
         "CatOperation constructor: NOSYSG: reference system NOSUCH not found"},
        {&dangling, Options("GOODG", "", "LPH", "GOODG", "", "LPH"), ""},
        {&legacy, Options("LOSTG", "", "LPH", "GOODG", "", "LPH"),
         "CatOperation constructor: LOSTG: ellipsoid ELG09 not found"},
        {&legacy, Options("GOODG", "", "LPH", "GOODG", "", "LPH"), ""},
    };
    for (const Row& row : rows) {
        // The refusal must not depend on how grids are to be loaded, so each row runs in both
        // modes.
        for (const char* loading : {"ARRAY", "BINARY"}) {
            SCOPED_TRACE(row.options.source.geodeticCRSid + " to " +
                         row.options.target.geodeticCRSid + ", " + loading);
            OptionsRecord options = row.options;
            options.gridLoading = loading;
            CatOperation operation;
            // Stays empty when Init returns, and holds the message when it throws. Comparing it
            // with the expected refusal therefore catches both a missing refusal and an unexpected
            // one, and the inner check of the status only counts when nothing is thrown.
            std::string thrown;
            try {
                EXPECT_EQ(operation.Init(options, row.set), 0);
            } catch (const std::string& text) {
                thrown = text;
            }
            EXPECT_EQ(thrown, row.refusal);
        }
    }
}

// The bits of `operationFlags` and the vectors that the selection fills, case by case.
struct FlagCase {
    const char* name;
    OptionsRecord options;
    // Compared as a whole value, so a bit too many fails just like a bit too few.
    int flags;
    // Ids in the order in which the selection must leave them; this and the three lists below are
    // compared element by element.
    std::vector<std::string> geodetic;
    std::vector<std::string> vertical;
    std::vector<std::string> sourceHeight;
    std::vector<std::string> targetHeight;
};

// In these rows 0x1 marks a geodetic transformation and 0x2 a vertical one. Each row with 0x2 also
// has exactly one higher bit saying where the height is converted: 0x4 between vertical frames
// without node frame, 0x8 and 0x10 with nodes in the source or target frame, 0x20 to 0x100 between
// ellipsoidal and vertical heights.
std::vector<FlagCase> FlagCases() {
    std::vector<FlagCase> cases;
    auto add = [&cases](const char* name, OptionsRecord options, int flags,
                        std::vector<std::string> geodetic, std::vector<std::string> vertical,
                        std::vector<std::string> sourceHeight,
                        std::vector<std::string> targetHeight) {
        cases.push_back({name, std::move(options), flags, std::move(geodetic), std::move(vertical),
                         std::move(sourceHeight), std::move(targetHeight)});
    };
    add("two matching geodetic transformations, both kept in catalogue order",
        Options("AG", "", "LPH", "BG", "", "LPH"), 0x1, {"A_B", "A_B_SMALL"}, {}, {}, {});
    add("same frame, no vertical CRS", Options("AG", "", "LPH", "AG", "", "LPH"), 0, {}, {}, {},
        {});
    // APG and AG differ in their prime meridian alone. That is handled by a longitude shift,
    // checked in WorkingTypesAndMeridianShifts, and must not set the transformation bit.
    add("same transformation frame (prime meridian only)",
        Options("APG", "", "LPH", "AG", "", "LPH"), 0, {}, {}, {}, {});
    OptionsRecord rough = Options("AG", "", "LPH", "CG", "", "LPH");
    rough.geodeticTransfoId = "A_C_ROUGH";
    add("a required transformation whatever its status", rough, 0x1, {"A_C_ROUGH"}, {}, {}, {});
    // The source has a vertical CRS, but the target format LP asks for no height, so there is
    // nothing to convert and no vertical transformation is looked for.
    add("same frame, target without height nor vertical CRS: no vertical selection",
        Options("AG", "V1H", "LPH", "AG", "", "LP"), 0, {}, {}, {}, {});
    add("two vertical frames, no node frame", Options("AG", "V1H", "LPH", "AG", "V2H", "LPHV"),
        0x2 | 0x4, {}, {"V1_V2"}, {}, {});
    // V1_V3_A has its nodes in frame A. Here A is the source, which gives 0x8; in the next row the
    // run is reversed, A is the target, and the same transformation gives 0x10.
    add("vertical nodes in the source transformation frame",
        Options("AG", "V1H", "LPH", "BG", "V3H", "LPHV"), 0x1 | 0x2 | 0x8, {"A_B", "A_B_SMALL"},
        {"V1_V3_A"}, {}, {});
    add("vertical nodes in the target transformation frame, applied inversely",
        Options("BG", "V3H", "LPH", "AG", "V1H", "LPHV"), 0x1 | 0x2 | 0x10, {"A_B", "A_B_SMALL"},
        {"V1_V3_A"}, {}, {});
    // The source height is ellipsoidal and the geoid GEOID_A_V1 is tied to frame A, so the height
    // is converted on the source side, before the change of frame. It is listed under sourceHeight
    // with bit 0x20.
    OptionsRecord sourceHeightToTarget = Options("AG", "", "LPH", "CG", "V1H", "LPHV");
    sourceHeightToTarget.geodeticTransfoId = "A_C_ROUGH";
    add("source ellipsoidal height to the target vertical frame", sourceHeightToTarget,
        0x1 | 0x2 | 0x20, {"A_C_ROUGH"}, {}, {"GEOID_A_V1"}, {});
    // The source format LP carries no height, so the conversion to V1 has to be made in the target
    // frame. That selects GEOID_B_V1 under targetHeight with bit 0x40.
    add("target ellipsoidal height to the target vertical frame (source without height)",
        Options("AG", "", "LP", "BG", "V1H", "LPV"), 0x1 | 0x2 | 0x40, {"A_B", "A_B_SMALL"}, {}, {},
        {"GEOID_B_V1"});
    OptionsRecord sourceVerticalToSource = Options("AG", "V1H", "LPV", "CG", "", "LPH");
    sourceVerticalToSource.geodeticTransfoId = "A_C_ROUGH";
    add("source vertical height to the source ellipsoidal height", sourceVerticalToSource,
        0x1 | 0x2 | 0x80, {"A_C_ROUGH"}, {}, {"GEOID_A_V1"}, {});
    // The previous row turned round. Frame A, which the geoid belongs to, is now the target, so
    // GEOID_A_V1 moves from the source list to the target list and the bit from 0x80 to 0x100.
    OptionsRecord sourceVerticalToTarget = Options("CG", "V1H", "LPV", "AG", "", "LPH");
    sourceVerticalToTarget.geodeticTransfoId = "A_C_ROUGH";
    add("source vertical height to the target ellipsoidal height", sourceVerticalToTarget,
        0x1 | 0x2 | 0x100, {"A_C_ROUGH"}, {}, {}, {"GEOID_A_V1"});
    // No particular frame is asked for, so the geoid is chosen from the geodetic frame alone.
    // Flags and ids are the same as when V1H is named.
    add("authoritative target vertical frame matches any vertical frame",
        Options("AG", "", "LP", "BG", "AUTHORITATIVE", "LPV"), 0x1 | 0x2 | 0x40,
        {"A_B", "A_B_SMALL"}, {}, {}, {"GEOID_B_V1"});
    OptionsRecord requiredVertical = Options("AG", "V2H", "LPV", "AG", "", "LPH");
    requiredVertical.verticalTransfoId = "GEOID_A_V2_ROUGH";
    add("a required vertical transformation whatever its status", requiredVertical, 0x2 | 0x80, {},
        {}, {"GEOID_A_V2_ROUGH"}, {});
    return cases;
}

TEST(CatOperationSetup, OperationFlagsAndSelectedTransformations) {
    for (const FlagCase& c : FlagCases()) {
        CatOperation operation;
        // The lists are only worth comparing after a successful set-up. A failure here ends the
        // whole test, so later rows are not run.
        ASSERT_EQ(operation.Init(c.options, &FixtureSet()), OP_SUCCESS) << c.name;
        EXPECT_EQ(operation.operationFlags, c.flags) << c.name;
        EXPECT_EQ(Ids(operation.geodeticTransfos), c.geodetic) << c.name;
        EXPECT_EQ(Ids(operation.verticalTransfos), c.vertical) << c.name;
        EXPECT_EQ(Ids(operation.sourceHeightTransfos), c.sourceHeight) << c.name;
        EXPECT_EQ(Ids(operation.targetHeightTransfos), c.targetHeight) << c.name;
    }
}

TEST(CatOperationSetup, RequiredVerticalTransformationIsTheOnlyCandidate) {
    // Without the required id the ROUGH height transformation is no candidate.
    CatOperation operation;
    // The run is the last one of FlagCases without its verticalTransfoId. The status changes from
    // success to a missing vertical transformation through that field alone.
    EXPECT_EQ(operation.Init(Options("AG", "V2H", "LPV", "AG", "", "LPH"), &FixtureSet()),
              OP_REQUIRED_VERTICAL_TRANSFO_NOT_FOUND);
}

TEST(CatOperationSetup, SideFlagsFollowFormatsAndVerticalCRSs) {
    CatOperation operation;
    // The source format has V but no H. The flags sourceWithoutHeight and targetWithoutHeight
    // speak of the ellipsoidal height, so the source counts as without height although it carries
    // one in V1.
    OptionsRecord options = Options("AG", "V1H", "LPV", "AG", "", "LPH");
    options.source.dataFileKind = KIND_BASIC;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    EXPECT_TRUE(operation.sourceWithoutHeight);
    EXPECT_FALSE(operation.targetWithoutHeight);
    EXPECT_FALSE(operation.noSourceVerticalCRS);
    EXPECT_TRUE(operation.noTargetVerticalCRS);
    EXPECT_NE(operation.sourceVerticalFrame, nullptr);
    EXPECT_EQ(operation.targetVerticalFrame, nullptr);

    // A KML or GPX side carries the height its run gives it the letters of: the ellipsoidal
    // height (LPH), or with a vertical CRS the height in it (LPV).
    for (const int kind : {KIND_KML, KIND_GPX}) {
        options.target.dataFileKind = kind;
        options.target.verticalCRSid = "AUTHORITATIVE";
        options.target.formatId = "LPH";
        ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
        EXPECT_FALSE(operation.targetWithoutHeight);
        EXPECT_FALSE(operation.noTargetVerticalCRS);
        // With AUTHORITATIVE the flag noTargetVerticalCRS is false while the pointer stays null.
        // Code that needs the CRS object must test the pointer and not rely on the flag.
        EXPECT_EQ(operation.targetVerticalCRS, nullptr);
        options.target.formatId = "LPV";
        ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
        EXPECT_TRUE(operation.targetWithoutHeight);
    }
}

TEST(CatOperationSetup, WorkingTypesAndMeridianShifts) {
    // A geodeticTransfoType or targetType of 0 means that the run has no geodetic transformation
    // and therefore no separate types after it. Shifts are in radians.
    struct Case {
        const char* name;
        OptionsRecord options;
        int transformationType;
        int geodeticTransfoType;
        int targetType;
        double sourceShift;
        double targetShift;
    };
    // Without a transformation a single shift covers both sides, source meridian minus target
    // meridian, and is kept in sourceShift: Paris to Greenwich gives +0.0408, Greenwich to Paris
    // gives -0.0408. With a transformation the target keeps its own shift, which is positive for
    // Paris. The sign therefore depends on the case.
    const Case cases[] = {
        {"geocentric transformation to a geographic target",
         Options("AG", "", "LPH", "BG", "", "LPH"), GEOCENTRIC, GEOCENTRIC, GEOGRAPHIC, 0.0, 0.0},
        {"no transformation: the target's type", Options("AG", "", "LPH", "AGEO", "", "XYZ"),
         GEOCENTRIC, 0, 0, 0.0, 0.0},
        {"source counted from Paris, same transformation frame",
         Options("APG", "", "LPH", "AG", "", "LPH"), GEOGRAPHIC, 0, 0, kParisLongitude, 0.0},
        {"target counted from Paris, same transformation frame",
         Options("AG", "", "LPH", "APG", "", "LPH"), GEOGRAPHIC, 0, 0, -kParisLongitude, 0.0},
        {"target counted from Paris, through a transformation",
         Options("BG", "", "LPH", "APG", "", "LPH"), GEOCENTRIC, GEOCENTRIC, GEOGRAPHIC, 0.0,
         kParisLongitude},
    };
    for (const Case& c : cases) {
        CatOperation operation;
        ASSERT_EQ(operation.Init(c.options, &FixtureSet()), OP_SUCCESS) << c.name;
        // The expected source type is read from the catalogue, so the rows need no column for it.
        EXPECT_EQ(operation.SourceCRStype,
                  FixtureSet().FindCRS(c.options.source.geodeticCRSid)->crsType)
            << c.name;
        EXPECT_EQ(operation.TransformationCRStype, c.transformationType) << c.name;
        EXPECT_EQ(operation.GeodeticTransfoCRStype, c.geodeticTransfoType) << c.name;
        EXPECT_EQ(operation.TargetCRStype, c.targetType) << c.name;
        EXPECT_NEAR(operation.sourceMeridianShift, c.sourceShift, 1e-15) << c.name;
        EXPECT_NEAR(operation.targetMeridianShift, c.targetShift, 1e-15) << c.name;
    }
}

TEST(CatOperationSetup, UnitsDeflectionAndConvergenceFromOptions) {
    // The letters C and S at the end of the target format ask for the meridian convergence and the
    // scale. The source format has neither, so only the target conversion may have
    // computeConvergenceScale set.
    OptionsRecord options = Options("AG", "", "LPH", "ALCC", "", "ENHCS");
    options.target.angularUnit = "GONS";
    options.printCSflag = 1;
    options.followUpTransfos = 1;
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    EXPECT_EQ(operation.sourceAngularUnit, DEGREES);
    EXPECT_EQ(operation.sourceLinearUnit, METERS);
    EXPECT_EQ(operation.targetAngularUnit, GONS);
    EXPECT_TRUE(operation.computeDeflection);
    EXPECT_EQ(operation.followUpTransfos, 1);
    ASSERT_NE(operation.targetConversion, nullptr);
    EXPECT_TRUE(operation.targetConversion->computeConvergenceScale);
    ASSERT_NE(operation.sourceConversion, nullptr);
    EXPECT_FALSE(operation.sourceConversion->computeConvergenceScale);
    EXPECT_EQ(operation.targetConversion->GetInitParamMethodId(), "PRCM013from2Dto2D");
    // The description is the JSON text of the complete options record, so it also reflects options
    // that have no effect on the chosen transformations.
    EXPECT_EQ(operation.description, OptionsToJson(&options));
}

TEST(CatOperationSetup, ProjectedSourceInInchesStillLoadsItsGrids) {
    OptionsRecord options = Options("ALCC", "", "ENH", "CG", "V1H", "LPHV");
    options.source.linearUnit = "INCHES";
    options.geodeticTransfoId = "A_C_ROUGH";
    CatOperation operation;
    // The unit refusal does not cut the set-up short. The selection is complete and the height
    // grid is loaded even though the status is an error, so a status other than success does not
    // mean an empty operation.
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_TYPE_AND_UNIT_INCOMPATIBLE);
    ASSERT_EQ(Ids(operation.sourceHeightTransfos), std::vector<std::string>{"GEOID_A_V1"});
    EXPECT_EQ(operation.sourceHeightTransfos[0].LoadingType, LOAD_ARRAY);
}

TEST(CatOperationSetup, GridLoadingModeFromTheOptions) {
    // The fixture catalogue and its grid in a scratch directory: BINARY writes the native
    // binary copy beside the grid.
    const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                            ("orvex_setup_loading_" + std::to_string(::getpid()));
    // Leftovers under the same process number would disturb the test twice: copy_file throws when
    // the destination exists, and an old geoid_a.tbc would satisfy the last check without having
    // been written by this run.
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    for (const char* name : {"selection.xml", "geoid_a.tac"}) {
        std::filesystem::copy_file(FixtureDirectory() + name, directory / name);
    }
    // Loaded from the scratch copy, so the grid is taken from there and the binary copy lands
    // there, not among the test data.
    GeodeticSet set = setup_test::LoadCatalogue((directory / "selection.xml").string());
    struct Case {
        const char* gridLoading;
        // Decides only when gridLoading is UNDEFINED: 0 gives ARRAY and 1 gives BINARY. A mode
        // given by name wins, as ARRAY with runTest 1 shows.
        int runTest;
        // Expected LoadingType, or -1 when the name must be refused. Names are compared with their
        // case, so binary is refused while BINARY is accepted.
        int mode;
    };
    // A name that holds no grid values (HEADER, XML) or names no mode is refused: a point run
    // could not interpolate.
    const Case cases[] = {
        {"UNDEFINED", 0, LOAD_ARRAY},
        {"UNDEFINED", 1, LOAD_BINARY},
        {"", 0, LOAD_ARRAY},
        {"ARRAY", 1, LOAD_ARRAY},
        {"BINARY", 0, LOAD_BINARY},
        {"NOT_A_MODE", 1, -1},
        {"HEADER", 1, -1},
        {"XML", 0, -1},
        {"binary", 0, -1},
    };
    for (const Case& c : cases) {
        OptionsRecord options = Options("AG", "V1H", "LPV", "AG", "", "LPH");
        options.gridLoading = c.gridLoading;
        options.runTest = c.runTest;
        CatOperation operation;
        // A refused name is thrown as text and not returned as a status. The message must repeat
        // the value as given, so that the user can find it on the command line.
        if (c.mode < 0) {
            try {
                operation.Init(options, &set);
                ADD_FAILURE() << "no error for " << c.gridLoading;
            } catch (const std::string& text) {
                EXPECT_EQ(text, "Invalid option or argument: --gridLoading=" +
                                    std::string(c.gridLoading) +
                                    " (one of: BINARY, ARRAY, UNDEFINED)");
            }
            continue;
        }
        ASSERT_EQ(operation.Init(options, &set), OP_SUCCESS) << c.gridLoading;
        ASSERT_EQ(operation.sourceHeightTransfos.size(), 1u) << c.gridLoading;
        EXPECT_EQ(operation.sourceHeightTransfos[0].LoadingType, c.mode)
            << c.gridLoading << " " << c.runTest;
    }
    // Written by the rows that load in BINARY mode; the scratch directory received only the
    // catalogue and the .tac grid. The check must come before the directory is removed.
    EXPECT_TRUE(std::filesystem::exists(directory / "geoid_a.tbc"));
    // With an error code remove_all does not throw, so a failed clean-up does not turn into a
    // failed test.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

TEST(CatOperationSetup, PredefinedEpochReplacesTheGivenOne) {
    OptionsRecord options = Options("KG", "", "LPH", "AG", "", "LPH");
    options.source.epoch = 2020.0;
    options.target.epoch = 2030.0;  // A is not 4D: its epoch is not used
    CatOperation operation;
    // Although the status is not success, the operation is ready: the epoch is replaced by 2015
    // and the transformation bit is set. Callers have to tell this status from the refusals.
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SOURCE_EPOCH_PREDEFINED);
    EXPECT_EQ(operation.sourceEpoch, 2015.0);
    EXPECT_EQ(operation.targetEpoch, 0.0);
    EXPECT_EQ(operation.operationFlags, 0x1);

    OptionsRecord reverse = Options("AG", "", "LPH", "KG", "", "LPH");
    reverse.target.epoch = 2020.0;
    // Uses the same operation again with the sides exchanged. The source epoch must go back to
    // 0.0; a 2015.0 left from the first run would show that Init does not clear its state.
    ASSERT_EQ(operation.Init(reverse, &FixtureSet()), OP_TARGET_EPOCH_PREDEFINED);
    EXPECT_EQ(operation.targetEpoch, 2015.0);
    EXPECT_EQ(operation.sourceEpoch, 0.0);
}

TEST(CatOperationSetup, EpochCheck) {
    struct Case {
        double epoch;
        int dimension;
        const char* result;
        // Value of the epoch after the call. In 4D it is left as given even when refused, so
        // 1900.0 stays 1900.0. For the other dimensions the result is empty and the epoch is set
        // to 0, so 2015.5 in 3D becomes 0.0.
        double after;
    };
    const Case cases[] = {
        {2015.5, DIM_4D, "4Dok", 2015.5},   {1900.0, DIM_4D, "4Dfail", 1900.0},
        {2100.0, DIM_4D, "4Dfail", 2100.0}, {1900.001, DIM_4D, "4Dok", 1900.001},
        {0.0, DIM_4D, "4Dfail", 0.0},       {std::nan(""), DIM_4D, "4Dfail", std::nan("")},
        {2015.5, DIM_3D, "", 0.0},          {1800.0, DIM_2D, "", 0.0},
        {2015.5, DIM_UNDEFINED, "", 0.0},
    };
    for (const Case& c : cases) {
        // CheckEpoch4D writes through the pointer, so it gets a copy and the row keeps its input
        // for the failure message.
        double epoch = c.epoch;
        EXPECT_EQ(CheckEpoch4D(&epoch, c.dimension), c.result) << c.epoch << " " << c.dimension;
        // NaN is not equal to itself, so the comparison in the other branch would fail even for
        // the right result.
        if (std::isnan(c.after)) {
            EXPECT_TRUE(std::isnan(epoch));
        } else {
            EXPECT_EQ(epoch, c.after) << c.epoch << " " << c.dimension;
        }
    }
}

TEST(CatOperationSetup, EqualEpochsInTheKeyFrameSelectNothing) {
    // The epoch change is tried first and declines; the ordinary selection then finds the same
    // frame on both sides and must leave no geodetic step behind.
    OptionsRecord options = Options("KG", "", "LPH", "KGEO", "", "XYZ");
    options.source.epoch = 2015.0;
    options.target.epoch = 2015.0;
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    EXPECT_EQ(operation.operationFlags, 0);
    EXPECT_TRUE(operation.geodeticTransfos.empty());
    // With no geodetic step the working type is the type of the target, here geocentric.
    EXPECT_EQ(operation.TransformationCRStype, GEOCENTRIC);
}

TEST(CatOperationSetup, EpochChangeWithinTheKeyFrame) {
    OptionsRecord options = Options("KG", "", "LPH", "KG", "", "LPH");
    options.source.epoch = 2010.0;
    options.target.epoch = 2020.0;
    options.boundaryFile = "plates.txt";
    // FixtureSet returns one object shared by the whole test program. The directory is changed on
    // a copy, so that other tests do not see it.
    GeodeticSet set = FixtureSet();
    set.metadataDirectory = FixtureDirectory();
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &set), OP_SUCCESS);
    EXPECT_EQ(operation.operationFlags, 0x1);
    // The order is part of the expectation, and several transformations are kept together: two
    // global entries and two plates. The geodetic list is thus not limited to one transformation
    // for an epoch change.
    ASSERT_EQ(Ids(operation.geodeticTransfos),
              (std::vector<std::string>{"GMM_K", "PMMEU", "PMMNA", "GMM_K_LATE"}));
    EXPECT_EQ(operation.sourceEpoch, 2010.0);
    EXPECT_EQ(operation.targetEpoch, 2020.0);
}

TEST(CatOperationSetup, SameEpochBetweenTwoFramesCarriesTheFrameTransformation) {
    OptionsRecord options = Options("KG", "", "LPH", "EG", "", "LPH");
    options.source.epoch = 2015.0;
    options.target.epoch = 2015.0;
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    ASSERT_EQ(Ids(operation.geodeticTransfos), std::vector<std::string>{"K_E"});
    const Transformation* catalogue = setup_test::CatalogueTransformation(FixtureSet(), "K_E");
    ASSERT_NE(catalogue, nullptr);
    // Read from the catalogue after Init. If the set-up had carried the parameters in the
    // catalogue itself instead of in its own copy, the comparison below would apply the rates
    // twice.
    const std::vector<double>& base = catalogue->initValues;
    const std::vector<double>& carried = operation.geodeticTransfos[0].initValues;
    ASSERT_EQ(carried.size(), 14u);
    // The 14 values are seven parameters followed by their seven yearly rates, so the rate of
    // value i is at i + 7. A parameter of 10 with a rate of 0.2 is carried five years to 11. The
    // 5.0 belongs to the run epoch 2015 and must change with it. The tolerance has an absolute
    // part for parameters near 0 and a relative part for large ones.
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(carried[i], base[i] + base[i + 7] * 5.0, 1e-15 + 1e-12 * std::fabs(base[i]))
            << i;
    }
}

TEST(CatOperationSetup, WithoutKeyFrameTheOrdinarySelectionRunsUnpropagated) {
    GeodeticSet set = FixtureSet();
    // Without a key frame the epoch selection does not apply. The epochs 2015 and 2020, which are
    // refused for this pair in StatusCases, now lead to K_E with the unchanged parameters of the
    // catalogue. The set is a copy, as the shared fixture needs its key frame in other tests.
    set.keyGeodeticFrameId.clear();
    OptionsRecord options = Options("KG", "", "LPH", "EG", "", "LPH");
    options.source.epoch = 2015.0;
    options.target.epoch = 2020.0;
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &set), OP_SUCCESS);
    ASSERT_EQ(Ids(operation.geodeticTransfos), std::vector<std::string>{"K_E"});
    EXPECT_EQ(operation.geodeticTransfos[0].initValues,
              setup_test::CatalogueTransformation(set, "K_E")->initValues);
}

TEST(CatOperationSetup, DifferentVerticalFramesAreJoinedAtAnEpochOfTwoFrames) {
    // The epoch selection leaves the vertical frames to the ordinary vertical selection: a
    // height must not pass from V1 to V2 unconverted.
    OptionsRecord options = Options("KG", "V1H", "LPV", "EG", "V2H", "LPV");
    options.source.epoch = 2015.0;
    options.target.epoch = 2015.0;
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    // 0x1 stands for K_E and 0x2 with 0x4 for the direct step between the vertical frames.
    EXPECT_EQ(operation.operationFlags, 0x1 | 0x2 | 0x4);
    EXPECT_EQ(Ids(operation.verticalTransfos), std::vector<std::string>{"V1_V2"});
}

TEST(CatOperationSetup, RepeatedSetUpReleasesTheConversionsAndCopiesShareThem) {
    CatOperation operation;
    ASSERT_EQ(operation.Init(Options("AG", "", "LPH", "ALCC", "", "ENH"), &FixtureSet()),
              OP_SUCCESS);
    // A weak pointer watches the conversion without keeping it alive, so it can show when the last
    // owner lets go.
    std::weak_ptr<Conversion> firstTarget = operation.targetConversion;
    {
        // Copy and assignment share the conversions instead of duplicating them, so a change made
        // through one operation is seen by the others. The block ends the life of both copies
        // while the first operation still holds its conversions.
        CatOperation copy(operation);
        EXPECT_EQ(copy.targetConversion.get(), operation.targetConversion.get());
        EXPECT_EQ(Ids(copy.geodeticTransfos), Ids(operation.geodeticTransfos));
        CatOperation assigned;
        assigned = copy;
        EXPECT_EQ(assigned.sourceConversion.get(), operation.sourceConversion.get());
    }
    EXPECT_FALSE(firstTarget.expired());
    ASSERT_EQ(operation.Init(Options("AG", "", "LPH", "BG", "", "LPH"), &FixtureSet()), OP_SUCCESS);
    // The second Init must drop the old target conversion. It would not expire if another owner,
    // such as the catalogue, still held it.
    EXPECT_TRUE(firstTarget.expired());
    operation.Reset();
    EXPECT_EQ(operation.sourceConversion, nullptr);
    EXPECT_EQ(operation.targetConversion, nullptr);
}

TEST(CatOperationSetup, ResetRestoresTheEmptyOperation) {
    CatOperation operation;
    // Chosen so that Reset has something to undo: both sides have a vertical CRS and the target
    // format contains H, so three of the four side flags are false before the reset and must be
    // true after it.
    OptionsRecord options = Options("AG", "V1H", "LPV", "BG", "V3H", "LPHV");
    options.followUpTransfos = 1;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    operation.Reset();
    EXPECT_EQ(operation.operationFlags, 0);
    EXPECT_TRUE(operation.geodeticTransfos.empty());
    EXPECT_TRUE(operation.verticalTransfos.empty());
    EXPECT_EQ(operation.sourceGeodeticCRS, nullptr);
    EXPECT_EQ(operation.sourceVerticalFrame, nullptr);
    EXPECT_TRUE(operation.sourceWithoutHeight && operation.targetWithoutHeight &&
                operation.noSourceVerticalCRS && operation.noTargetVerticalCRS);
    EXPECT_EQ(operation.description, "");
    EXPECT_EQ(operation.followUpTransfos, 1);  // kept
}

TEST(CatOperationSetup, MessageBearerReachesTheLoadedTransformations) {
    struct Recorder : MessageBearer {
        void DisplayMessage(std::string text) override { message = text; }
    } recorder;
    // The bearer is a local object and the operation and its transformations keep a bare pointer
    // to it. Setting it on a copy avoids leaving a dangling pointer in the shared catalogue, and
    // recorder is declared first so that it outlives its users.
    GeodeticSet set = FixtureSet();
    set.messageBearer = &recorder;
    CatOperation operation;
    // First without the required id: the frames A and C have no other candidate than the ROUGH
    // one, so the run is refused. The second set-up names it and can load the height grid.
    ASSERT_EQ(operation.Init(Options("AG", "V1H", "LPV", "CG", "", "LPH"), &set),
              OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    OptionsRecord options = Options("AG", "V1H", "LPV", "CG", "", "LPH");
    options.geodeticTransfoId = "A_C_ROUGH";
    ASSERT_EQ(operation.Init(options, &set), OP_SUCCESS);
    EXPECT_EQ(operation.messageBearer, &recorder);
    ASSERT_EQ(operation.sourceHeightTransfos.size(), 1u);
    EXPECT_EQ(operation.sourceHeightTransfos[0].messageBearer, &recorder);
}

// ---- description lines ----------------------------------------------------------------------

TEST(CatOperationDescribe, BlocksByPart) {
    // The target vertical frame is reached from the target frame by a set of constants, whose
    // grid file name keeps its default.
    OptionsRecord options = Options("AG", "", "LP", "BG", "V1H", "LPV");
    options.source.pathname = "in.txt";
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    const std::string sourceCRS = FixtureSet().FindCRS("AG")->Describe();
    const std::string targetCRS = FixtureSet().FindCRS("BG")->Describe();
    const std::string verticalCRS = FixtureSet().FindCRS("V1H")->Describe();
    // The code line joins the geodetic and the vertical id with a dot. The dot stays when there is
    // no vertical CRS, which gives AG. for the source and BG.V1H for the target.
    const std::string sourceBlock =
        "*!SOURCE: in.txt\n*!CODE: AG.\n" + sourceCRS + "*!UNIT: decimal degrees\n";
    const std::string targetBody = "*!CODE: BG.V1H\n" + targetCRS + "*!UNIT: decimal degrees\n" +
                                   verticalCRS + "*!VERTICAL GRID: UNDEFINED \n";
    EXPECT_EQ(operation.Describe(options, "all"), sourceBlock + "*!\n*!TARGET:\n" + targetBody);
    EXPECT_EQ(operation.Describe(options, "source"), sourceBlock);
    EXPECT_EQ(operation.Describe(options, "target"), "*!\n*!TARGET:\n" + targetBody);
    // The via parts describe an intermediate step of a chain. via_source prints the source under a
    // VIA heading and then the target; via_target prints the source and then the target under VIA.
    // The path follows VIA: without a space, unlike SOURCE:, and the texts are compared exactly.
    EXPECT_EQ(operation.Describe(options, "via_source"),
              "*!\n*!VIA:in.txt\n*!CODE: AG.\n" + sourceCRS + "*!UNIT: decimal degrees\n" +
                  "*!\n*!TARGET:\n" + targetBody);
    EXPECT_EQ(operation.Describe(options, "via_target"), sourceBlock + "*!\n*!VIA:\n" + targetBody);
    EXPECT_EQ(operation.Describe(options, "nothing"), "");
}

TEST(CatOperationDescribe, GridNamesEpochsFormatsAndConvergenceUnit) {
    OptionsRecord options = Options("AG", "V1H", "LPV", "CG", "", "LPH");
    options.geodeticTransfoId = "A_C_ROUGH";
    CatOperation operation;
    ASSERT_EQ(operation.Init(options, &FixtureSet()), OP_SUCCESS);
    // Each grid name is followed by a blank, which also ends up before the line break of the
    // VERTICAL GRID line.
    EXPECT_EQ(operation.DescribeTransformations(), "geoid_a ");
    EXPECT_NE(operation.Describe(options, "target").find("*!VERTICAL GRID: geoid_a \n"),
              std::string::npos);
    // Changed after Init and without a new set-up. Describe takes the vertical id from the options
    // it is given, so the grid line disappears although the operation still holds the grid.
    options.target.verticalCRSid = "AUTHORITATIVE";
    EXPECT_EQ(operation.Describe(options, "target").find("VERTICAL GRID"), std::string::npos);

    OptionsRecord epochs = Options("KG", "", "LPH", "ALCC", "", "ENHC");
    // Equal to the epoch that the transformation fixes, so the set-up ends with success and not
    // with the predefined status. The epoch is printed as 2015. with a dot and no decimals.
    epochs.source.epoch = 2015.0;
    epochs.source.dataFileKind = KIND_KML;
    epochs.target.angularUnit = "GONS";
    ASSERT_EQ(operation.Init(epochs, &FixtureSet()), OP_SUCCESS);
    const std::string text = operation.Describe(epochs, "all");
    EXPECT_NE(text.find("*!FORMAT: KML\n"), std::string::npos);
    EXPECT_NE(text.find("*!EPOCH: 2015.\n"), std::string::npos);
    EXPECT_NE(text.find("*!UNIT(Meridian Convergence): gons\n"), std::string::npos) << text;
}

TEST(CatOperationDescribe, TransformationsUsed) {
    CatOperation operation;
    ASSERT_EQ(operation.Init(Options("AG", "V1H", "LPV", "BG", "V3H", "LPV"), &FixtureSet()),
              OP_SUCCESS);
    EXPECT_EQ(operation.GetTransformationsUsed(), "");
    // The text is made from followUpValues, which is empty after the set-up. Values are given to
    // the second geodetic transformation only, so A_B is left out of the result and A_B_SMALL
    // appears. The index relies on the catalogue order checked in FlagCases.
    operation.geodeticTransfos[1].followUpValues = "1 2 3 ";
    operation.verticalTransfos[0].followUpValues = "0.25\n";
    // The two kinds are laid out differently: a geodetic transformation has its values in brackets
    // on the same line, a vertical one has them on the line after its id.
    EXPECT_EQ(operation.GetTransformationsUsed(), "A_B_SMALL ( 1 2 3  ) V1_V3_A\n0.25\n");
}

// ---- the shipped sample catalogue -----------------------------------------------------------

TEST(CatOperationSample, SelectionOnTheSampleCatalogue) {
    struct Case {
        const char* name;
        OptionsRecord options;
        int status;
        // The bit 0x1 says that a geodetic transformation is needed, not that one was found. RGF93
        // to NTF therefore expects 0x1 together with an empty list, while the unknown target stops
        // before the selection and leaves 0.
        int flags;
        std::vector<std::string> geodetic;
        // Compared only when a transformation was selected; the 0 in the other rows is a filler.
        int direction;
    };
    OptionsRecord inches = Options("LAMB93", "", "ENH", "WGS84G", "", "LPH");
    inches.source.linearUnit = "INCHES";
    const Case cases[] = {
        {"RGF93 to WGS 84, direct",
         Options("RGF93G", "", "LPH", "WGS84G", "", "LPH"),
         0,
         0x1,
         {"RGF93_WGS84"},
         REV_DIRECT},
        {"WGS 84 to NTF, inverse",
         Options("WGS84G", "", "LPH", "NTFG", "", "LPH"),
         0,
         0x1,
         {"NTF_WGS84"},
         REV_REVERSE_SAME_PARAMETERS},
        {"RGF93 to NTF are not joined directly",
         Options("RGF93G", "", "LPH", "NTFG", "", "LPH"),
         OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND,
         0x1,
         {},
         0},
        {"NTF (Paris) to NTF, same transformation frame",
         Options("NTFPG", "", "LPH", "NTFG", "", "LPH"),
         0,
         0,
         {},
         0},
        {"Lambert-93 in inches",
         inches,
         OP_TYPE_AND_UNIT_INCOMPATIBLE,
         0x1,
         {"RGF93_WGS84"},
         REV_DIRECT},
        {"unknown target",
         Options("RGF93G", "", "LPH", "EPSG:9999", "", "LPH"),
         OP_TARGET_GEODETIC_CRS_NOT_FOUND,
         0,
         {},
         0},
    };
    for (const Case& c : cases) {
        CatOperation operation;
        EXPECT_EQ(operation.Init(c.options, &SampleSet()), c.status) << c.name;
        EXPECT_EQ(operation.operationFlags, c.flags) << c.name;
        EXPECT_EQ(Ids(operation.geodeticTransfos), c.geodetic) << c.name;
        if (!operation.geodeticTransfos.empty()) {
            EXPECT_EQ(operation.geodeticTransfos[0].applicationDirection, c.direction) << c.name;
        }
    }
}

TEST(CatOperationSample, EpsgCodesAndThePrimeMeridianOfParis) {
    CatOperation operation;
    ASSERT_EQ(operation.Init(Options("EPSG:4807", "", "LPH", "EPSG:4275", "", "LPH"), &SampleSet()),
              OP_SUCCESS);
    // An EPSG code finds the same catalogue object as the id. Comparing pointers works because
    // SampleSet returns the same set each time and the operation refers to its CRSs without
    // copying them.
    EXPECT_EQ(operation.sourceGeodeticCRS, SampleSet().FindCRS("NTFPG"));
    EXPECT_NEAR(operation.sourceMeridianShift, kParisLongitude, 1e-15);
    EXPECT_EQ(operation.targetMeridianShift, 0.0);
}

TEST(CatOperationSample, FramesWithoutTransformationFrameAreNotTakenAsOne) {
    // RGF93 and NTF whose systems name no transformation frame: without a transformation between
    // the two frames themselves the run cannot be set up; the same frame needs none.
    GeodeticSet set = SampleSet();
    // Two empty names are equal as strings, so a plain comparison would take RGF93 and NTF for one
    // frame and run without any transformation. The ids are cleared on a copy of the sample
    // catalogue.
    for (GeodeticReferenceFrame& frame : set.geodeticFrames) {
        if (frame.GetId() == "RGF93" || frame.GetId() == "NTF") frame.transformationFrameId = "";
    }
    CatOperation operation;
    EXPECT_EQ(operation.Init(Options("RGF93G", "", "LPH", "NTFG", "", "LPH"), &set),
              OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    EXPECT_EQ(operation.Init(Options("RGF93G", "", "LPH", "LAMB93", "", "ENH"), &set), OP_SUCCESS);
}

TEST(CatOperationSample, SyntheticHeightGridLoadedAtSetUp) {
    const Transformation* catalogue =
        setup_test::CatalogueTransformation(SampleSet(), "SYNTH_GRID");
    ASSERT_NE(catalogue, nullptr);
    // Noted before Init, because the pointer leads into the shared catalogue and would show any
    // change made by the set-up.
    const int catalogueLoading = catalogue->LoadingType;
    const int catalogueDirection = catalogue->applicationDirection;
    CatOperation operation;
    ASSERT_EQ(operation.Init(Options("RGF93G", "SYNTHH", "LPV", "WGS84G", "", "LPH"), &SampleSet()),
              OP_SUCCESS);
    EXPECT_EQ(operation.operationFlags, 0x1 | 0x2 | 0x80);
    ASSERT_EQ(Ids(operation.sourceHeightTransfos), std::vector<std::string>{"SYNTH_GRID"});
    const Transformation& grid = operation.sourceHeightTransfos[0];
    EXPECT_EQ(grid.LoadingType, LOAD_ARRAY);
    // Matched from the vertical frame: applied in its own direction, h = H + N.
    EXPECT_EQ(grid.applicationDirection, REV_DIRECT);
    EXPECT_GT(grid.area, 0.0);
    // The catalogue keeps its own transformation as it was.
    EXPECT_EQ(catalogue->LoadingType, catalogueLoading);
    // Gives the check before it its weight: if the catalogue entry were already in array mode,
    // equal values would not prove that the grid was loaded into a copy.
    EXPECT_NE(catalogue->LoadingType, LOAD_ARRAY);
    EXPECT_EQ(catalogue->applicationDirection, catalogueDirection);
}

}  // namespace
