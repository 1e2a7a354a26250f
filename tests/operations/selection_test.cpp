// Selection of transformations and epoch changes: `MatchTransformationFrames`,
// `CatOperation::SelectTransformations` and `CatOperation::InitEpochTransformation`, on the
// fixture catalogue tests/data/catoperation/selection.xml.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "operations/catoperation.h"
#include "tests/operations/catoperation_setup_support.h"

using setup_test::CatalogueTransformation;
using setup_test::FixtureDirectory;
using setup_test::FixtureSet;
using setup_test::Ids;

namespace {

// The direction starts at 0, so a test can tell whether a match has written it.
Transformation Make(const std::string& source, const std::string& target, int reversibility,
                    int crsType, int nodeFrameInfo = NODEFRAME_UNDEFINED) {
    Transformation transformation;
    transformation.sourceFrameId = source;
    transformation.targetFrameId = target;
    transformation.reversibility = reversibility;
    transformation.crs_type = crsType;
    transformation.NodeFrameInfo = nodeFrameInfo;
    transformation.applicationDirection = 0;
    return transformation;
}

TEST(MatchTransformationFrames, DirectionsAndAuthoritativeSides) {
    // A row asks for the frames first and second. "AUTHORITATIVE" stands for any frame, but on one
    // side at most: with it on both sides nothing would tell the direction. So V1 to A, asked as A
    // to "AUTHORITATIVE", matches in reverse.
    struct Case {
        const char* name;
        Transformation transformation;
        const char* first;
        const char* second;
        // The filter works one way. Type 4 refuses a transformation that is not vertical, while
        // type 0 lets a vertical one through.
        int type;
        bool match;
        // A match stores the transformation's own reversibility code when it is used backwards,
        // and REV_DIRECT when used forwards. Without a match the 0 set by Make has to remain.
        int direction;
    };
    const Case cases[] = {
        {"direct", Make("A", "B", REV_DIRECT, GEOCENTRIC), "A", "B", 0, true, REV_DIRECT},
        {"reverse of a reversible one", Make("A", "B", REV_REVERSE_SAME_METHOD, GEOCENTRIC), "B",
         "A", 0, true, REV_REVERSE_SAME_METHOD},
        {"reverse, same parameters", Make("A", "B", REV_REVERSE_SAME_PARAMETERS, GEOCENTRIC), "B",
         "A", 0, true, REV_REVERSE_SAME_PARAMETERS},
        {"reverse of a direct-only one", Make("A", "B", REV_DIRECT, GEOCENTRIC), "B", "A", 0, false,
         0},
        {"other frames", Make("A", "B", REV_REVERSE_SAME_METHOD, GEOCENTRIC), "A", "C", 0, false,
         0},
        {"any first frame", Make("V1", "A", REV_DIRECT, VERTICAL), "AUTHORITATIVE", "A", 4, true,
         REV_DIRECT},
        {"any second frame", Make("V1", "A", REV_DIRECT, VERTICAL), "V1", "AUTHORITATIVE", 4, true,
         REV_DIRECT},
        {"any frame, reversed", Make("V1", "A", REV_REVERSE_SAME_PARAMETERS, VERTICAL), "A",
         "AUTHORITATIVE", 4, true, REV_REVERSE_SAME_PARAMETERS},
        {"any frame on both sides", Make("V1", "A", REV_REVERSE_SAME_PARAMETERS, VERTICAL),
         "AUTHORITATIVE", "AUTHORITATIVE", 4, false, 0},
        {"vertical type asked, geodetic transformation",
         Make("A", "B", REV_REVERSE_SAME_METHOD, GEOCENTRIC), "A", "B", 4, false, 0},
        {"geodetic type asked, vertical transformation", Make("V1", "V2", REV_DIRECT, VERTICAL),
         "V1", "V2", 0, true, REV_DIRECT},
        {"empty frame ids name nothing", Make("", "", REV_REVERSE_SAME_METHOD, GEOCENTRIC), "", "",
         0, false, 0},
    };
    for (const Case& c : cases) {
        // The function writes the direction into the record it is given, so each row works on a
        // copy of its own.
        Transformation transformation = c.transformation;
        // The marker text shows that a failed match leaves the caller's node frame alone.
        std::string node = "unchanged";
        EXPECT_EQ(MatchTransformationFrames(&transformation, c.first, c.second, &node, c.type),
                  c.match)
            << c.name;
        EXPECT_EQ(transformation.applicationDirection, c.direction) << c.name;
        if (!c.match) {
            EXPECT_EQ(node, "unchanged") << c.name;
        }
    }
}

TEST(MatchTransformationFrames, ReportsTheNodeFrame) {
    std::string node;
    Transformation target =
        Make("V1", "A", REV_REVERSE_SAME_PARAMETERS, VERTICAL, NODEFRAME_TARGET);
    // The node frame refers to the transformation as it is stored, not as it is asked for. V1 to A
    // is used backwards here, yet its target is still A.
    ASSERT_TRUE(MatchTransformationFrames(&target, "A", "V1", &node, 4));
    EXPECT_EQ(node, "A");
    Transformation other = Make("V1", "V3", REV_DIRECT, VERTICAL, NODEFRAME_OTHER);
    // With NODEFRAME_OTHER the frame is neither end of the transformation, so its id has to come
    // from NodeFrameId.
    other.NodeFrameId = "B";
    ASSERT_TRUE(MatchTransformationFrames(&other, "V1", "V3", &node, 4));
    EXPECT_EQ(node, "B");
    Transformation none = Make("V1", "V2", REV_DIRECT, VERTICAL);
    ASSERT_TRUE(MatchTransformationFrames(&none, "V1", "V2", &node, 4));
    // The string still held "B" from the previous match, so this also shows that an undefined node
    // frame clears it.
    EXPECT_EQ(node, "");
}

TEST(SelectTransformations, ForceSelectsWithinOneFrame) {
    CatOperation operation;
    // Equal frames need no geodetic step. Without the force flag, the last argument, the selection
    // succeeds with an empty list and no bit set.
    EXPECT_TRUE(
        operation.SelectTransformations("A", "A", "", "", FixtureSet(), LOAD_ARRAY, "", "", false));
    EXPECT_EQ(operation.operationFlags, 0);
    EXPECT_TRUE(operation.geodeticTransfos.empty());

    EXPECT_TRUE(
        operation.SelectTransformations("K", "K", "", "", FixtureSet(), LOAD_ARRAY, "", "", true));
    // Bit 0x1 stands for the geodetic step and 0x2 for the vertical one.
    EXPECT_EQ(operation.operationFlags, 0x1);
    // The grid models GMM_K and GMM_K_LATE stand around the plate models, so the list is not
    // grouped by kind.
    EXPECT_EQ(Ids(operation.geodeticTransfos),
              (std::vector<std::string>{"GMM_K", "PMMEU", "PMMNA", "GMM_K_LATE"}));

    // A new selection starts afresh.
    EXPECT_FALSE(
        operation.SelectTransformations("C", "C", "", "", FixtureSet(), LOAD_ARRAY, "", "", true));
    EXPECT_EQ(operation.errorCode, OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
    // The four transformations selected for K by the previous call must be gone even though this
    // call fails.
    EXPECT_TRUE(operation.geodeticTransfos.empty());
}

TEST(SelectTransformations, RequiredIdSelectsOnlyThatTransformation) {
    CatOperation operation;
    // A_B joins the same two frames, so without the required id more than one transformation would
    // be selected.
    ASSERT_TRUE(operation.SelectTransformations("A", "B", "", "", FixtureSet(), LOAD_ARRAY,
                                                "A_B_SMALL", "", false));
    EXPECT_EQ(Ids(operation.geodeticTransfos), std::vector<std::string>{"A_B_SMALL"});
    // A required id whose frames do not fit selects nothing.
    EXPECT_FALSE(operation.SelectTransformations("A", "B", "", "", FixtureSet(), LOAD_ARRAY,
                                                 "A_C_ROUGH", "", false));
    EXPECT_EQ(operation.errorCode, OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND);
}

TEST(SelectTransformations, SelectedCopiesCarryDirectionAndAreaTheCatalogueIsUnchanged) {
    const Transformation* catalogue = CatalogueTransformation(FixtureSet(), "A_B_SMALL");
    ASSERT_NE(catalogue, nullptr);
    // The direction is noted before the selection, which sets directions on its own copies.
    const int direction = catalogue->applicationDirection;
    CatOperation operation;
    ASSERT_TRUE(
        operation.SelectTransformations("B", "A", "", "", FixtureSet(), LOAD_ARRAY, "", "", false));
    ASSERT_EQ(Ids(operation.geodeticTransfos), (std::vector<std::string>{"A_B", "A_B_SMALL"}));
    const Transformation& small = operation.geodeticTransfos[1];
    // The transformation is stored from A to B and is asked for from B to A, so its copy has to
    // carry the reverse code.
    EXPECT_EQ(small.applicationDirection, REV_REVERSE_SAME_PARAMETERS);
    const double degree = setup_test::kPi / 180.0;
    // The area is the plain product of the two extents in radians, without a cosine of the
    // latitude: 0.0349 x 0.0349 = 0.001218.
    EXPECT_NEAR(small.area, 2.0 * degree * 2.0 * degree, 1e-12);
    EXPECT_EQ(catalogue->applicationDirection, direction);
}

TEST(SelectTransformations, VerticalSelectionNeedsAVerticalFrame) {
    CatOperation operation;
    // These switches are members of the operation and not arguments, so they are set before the
    // call. They keep their values for the second selection below.
    operation.targetWithoutHeight = false;
    operation.noTargetVerticalCRS = false;
    // No vertical frame at all: only the geodetic bit.
    ASSERT_TRUE(
        operation.SelectTransformations("A", "B", "", "", FixtureSet(), LOAD_ARRAY, "", "", false));
    EXPECT_EQ(operation.operationFlags, 0x1);
    // Two equal vertical frames without geodetic transformation: the vertical steps are enabled
    // but nothing joins a frame to itself, which is no failure.
    operation.sourceWithoutHeight = true;
    ASSERT_TRUE(operation.SelectTransformations("C", "C", "V2", "V2", FixtureSet(), LOAD_ARRAY, "",
                                                "", false));
    // The geodetic bit from the first selection must not linger: C to C without force needs no
    // geodetic step.
    EXPECT_EQ(operation.operationFlags, 0x2);
}

TEST(SelectTransformations, ForeignNodeFrameSkipsTheTransformation) {
    CatOperation operation;
    // V2 and V3 differ, so a vertical step is required. Once the transformation between them is
    // skipped the whole selection has to fail, although A and B can be joined. Going on would drop
    // the height change without notice.
    EXPECT_FALSE(operation.SelectTransformations("A", "B", "V2", "V3", FixtureSet(), LOAD_ARRAY, "",
                                                 "", false));
    EXPECT_EQ(operation.errorCode, OP_REQUIRED_VERTICAL_TRANSFO_NOT_FOUND);
    EXPECT_TRUE(operation.verticalTransfos.empty());
    // Required by id, it is skipped all the same.
    EXPECT_FALSE(operation.SelectTransformations("A", "B", "V2", "V3", FixtureSet(), LOAD_ARRAY, "",
                                                 "V2_V3_X", false));
}

TEST(SelectTransformations, GridsAreLoadedInTheRequestedMode) {
    CatOperation operation;
    // The source has a vertical frame but the target has none, so the height step is expected in
    // the list of the source side.
    operation.sourceWithoutHeight = true;
    operation.targetWithoutHeight = false;
    // One operation serves both modes, so the second pass also shows that the entry loaded by the
    // first is replaced and not added to.
    for (int mode : {LOAD_ARRAY, LOAD_HEADER}) {
        ASSERT_TRUE(
            operation.SelectTransformations("A", "A", "V1", "", FixtureSet(), mode, "", "", false));
        ASSERT_EQ(Ids(operation.sourceHeightTransfos), std::vector<std::string>{"GEOID_A_V1"});
        EXPECT_EQ(operation.sourceHeightTransfos[0].LoadingType, mode);
        // LOAD_ARRAY brings the node values into memory. LOAD_HEADER has to leave them empty, and
        // both sides of the comparison are then true.
        EXPECT_EQ(operation.sourceHeightTransfos[0].HeldValues().doubleValues.empty(),
                  mode != LOAD_ARRAY);
    }
}

TEST(SelectTransformations, GridLoadingFailuresPropagate) {
    // This is a copy of the catalogue, so that changing a grid file name below does not reach the
    // other tests.
    GeodeticSet set = FixtureSet();
    const std::string missing = FixtureDirectory() + "no_such_grid.tac";
    for (Transformation& transformation : set.verticalTransformations) {
        if (transformation.id == "GEOID_A_V1") {
            transformation.GridFile = missing;
        }
    }
    CatOperation operation;
    operation.sourceWithoutHeight = true;
    operation.targetWithoutHeight = false;
    try {
        // A grid that cannot be read is reported by a thrown string, not by a false result with an
        // error code. The text has to name the file.
        operation.SelectTransformations("A", "A", "V1", "", set, LOAD_ARRAY, "", "", false);
        FAIL() << "no error";
    } catch (const std::string& text) {
        EXPECT_NE(text.find(missing), std::string::npos) << text;
    }
}

// ---- epoch changes --------------------------------------------------------------------------

TEST(InitEpochTransformation, KeyFrameMotionModels) {
    GeodeticSet set = FixtureSet();
    CatOperation operation;
    // Source and target are the same frame at two epochs, so the models that describe motion
    // within K are what is selected.
    ASSERT_TRUE(
        operation.InitEpochTransformation("K", 2010.0, "K", 2022.5, set, "plates.txt", LOAD_ARRAY));
    ASSERT_EQ(Ids(operation.geodeticTransfos),
              (std::vector<std::string>{"GMM_K", "PMMEU", "PMMNA", "GMM_K_LATE"}));
    const double dt = 12.5;
    // Both grid motion models are scaled by dt, the one listed after the plate motion models as
    // well as the one before them.
    EXPECT_EQ(operation.geodeticTransfos[0].RATE_FACTOR, dt);
    // A grid of velocities cannot be turned into seven parameters, so the elapsed years go into
    // its factor instead.
    EXPECT_EQ(operation.geodeticTransfos[3].RATE_FACTOR, dt);
    // Each plate motion model: its seven parameters are rate x dt, and its own polygon.
    for (int index : {1, 2}) {
        const Transformation& model = operation.geodeticTransfos[index];
        const Transformation* catalogue = CatalogueTransformation(set, model.id);
        ASSERT_NE(catalogue, nullptr);
        for (int i = 0; i < 7; ++i) {
            // Elements 7 to 13 of the catalogue entry are the yearly rates of elements 0 to 6.
            // Only rate x 12.5 may remain here, because a change of epoch within one frame has no
            // constant part.
            EXPECT_NEAR(model.initValues[i], catalogue->initValues[i + 7] * dt, 1e-18) << model.id;
        }
        EXPECT_TRUE(model.hasPolygon);
        ASSERT_NE(model.polygon, nullptr);
        // The polygon's label is the model's id without its "PMM" prefix, so PMMEU needs the
        // polygon labelled EU.
        EXPECT_EQ("PMM" + model.polygon->label, model.id);
        // The polygon is attached to the selected copy and the catalogue entry stays without one.
        EXPECT_FALSE(catalogue->hasPolygon);
    }
    const double degree = setup_test::kPi / 180.0;
    // IsInside takes longitude and then latitude, in radians. 2 E 48 N lies in the first plate
    // only, 100 W 40 N in the second.
    EXPECT_TRUE(operation.geodeticTransfos[1].IsInside(2.0 * degree, 48.0 * degree));
    EXPECT_FALSE(operation.geodeticTransfos[1].IsInside(-100.0 * degree, 40.0 * degree));
    EXPECT_TRUE(operation.geodeticTransfos[2].IsInside(-100.0 * degree, 40.0 * degree));
}

// Two frames at one epoch: every frame transformation between them is carried from its own
// reference epoch to that epoch, the second one listed (a smaller area, another reference epoch)
// as well as the first, since a point may fall in either.
TEST(InitEpochTransformation, EveryFrameTransformationIsCarriedToTheEpoch) {
    GeodeticSet set = FixtureSet();
    const Transformation* first = CatalogueTransformation(set, "K_E");
    ASSERT_NE(first, nullptr);
    // The copy is taken before the push_back below, which may move the vector's elements and leave
    // the pointer dangling. The loop further down looks each entry up again for the same reason.
    Transformation second = *first;
    second.id = "K_E_SMALL";
    second.Epoch = 2000.0;
    second.WestBound /= 2.0;
    second.EastBound /= 2.0;
    set.geodeticTransformations.push_back(second);
    CatOperation operation;
    // An empty boundary file name is accepted here, because no plate motion model is selected and
    // so no polygon is needed.
    ASSERT_TRUE(operation.InitEpochTransformation("K", 2015.0, "E", 2015.0, set, "", LOAD_ARRAY));
    ASSERT_EQ(Ids(operation.geodeticTransfos), (std::vector<std::string>{"K_E", "K_E_SMALL"}));
    for (const Transformation& carried : operation.geodeticTransfos) {
        const Transformation* catalogue = CatalogueTransformation(set, carried.id);
        ASSERT_NE(catalogue, nullptr);
        const std::vector<double>& base = catalogue->initValues;
        ASSERT_EQ(carried.initValues.size(), 14u);
        // For K_E_SMALL, with its reference epoch 2000, this is 15 years, so each parameter has to
        // become base + 15 x rate. Using the first entry's epoch for both would go wrong here.
        const double years = 2015.0 - catalogue->Epoch;
        for (int i = 0; i < 7; ++i) {
            // The tolerance has a fixed part, so that a parameter whose base is zero is still
            // allowed its rounding.
            EXPECT_NEAR(carried.initValues[i], base[i] + base[i + 7] * years,
                        1e-15 + 1e-12 * std::fabs(base[i]))
                << carried.id << " " << i;
        }
    }
}

TEST(InitEpochTransformation, BoundaryFileFaults) {
    const std::string directory = FixtureDirectory();
    struct Case {
        const char* boundaryFile;
        std::string text;
    };
    // The file name is appended to the fixture directory, so an empty name leaves the bare
    // directory in the message. The last file can be read but covers only one of the two plate
    // models, and the message names the one left over.
    const Case cases[] = {
        {"", "Bad Boundary filename.: " + directory},
        {"missing.txt", "Bad Boundary filename.: " + directory + "missing.txt"},
        {"plates_eu_only.txt", "Bad Boundary filename.: " + directory +
                                   "plates_eu_only.txt: no polygon for plate motion model PMMNA"},
    };
    for (const Case& c : cases) {
        // A new operation per row keeps the state of a call that threw out of the next one.
        CatOperation operation;
        try {
            operation.InitEpochTransformation("K", 2010.0, "K", 2020.0, FixtureSet(),
                                              c.boundaryFile, LOAD_ARRAY);
            ADD_FAILURE() << "no error for '" << c.boundaryFile << "'";
        } catch (const std::string& text) {
            // The whole text is compared, so a change of wording in the message has to be made
            // here too.
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(InitEpochTransformation, CasesOfFramesAndEpochs) {
    struct Case {
        const char* name;
        const char* source;
        double sourceEpoch;
        const char* target;
        double targetEpoch;
        // False alone does not mean failure. With status 0 it tells the caller that there is no
        // epoch change to make, and only a non-zero status reports a missing transformation.
        bool result;
        int status;
        // The geodetic bit is set in every row, including those that find nothing.
        int flags;
    };
    // K to E fails with two epochs and succeeds with one, so what stops the former is the change
    // of epoch and not the join of the frames.
    const Case cases[] = {
        {"same frame, same epoch: left to the ordinary selection", "K", 2015.0, "K", 2015.0, false,
         0, 0x1},
        {"same frame outside the key frame", "E", 2015.0, "E", 2020.0, false,
         OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND, 0x1},
        {"two frames, two epochs: through the key frame", "K", 2015.0, "E", 2020.0, false,
         OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND, 0x1},
        {"two frames, one epoch", "K", 2015.0, "E", 2015.0, true, 0, 0x1},
        {"two frames not joined", "E", 2015.0, "A", 2015.0, false,
         OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND, 0x1},
    };
    for (const Case& c : cases) {
        CatOperation operation;
        EXPECT_EQ(
            operation.InitEpochTransformation(c.source, c.sourceEpoch, c.target, c.targetEpoch,
                                              FixtureSet(), "plates.txt", LOAD_ARRAY),
            c.result)
            << c.name;
        EXPECT_EQ(operation.errorCode, c.status) << c.name;
        EXPECT_EQ(operation.operationFlags, c.flags) << c.name;
    }
}

}  // namespace
