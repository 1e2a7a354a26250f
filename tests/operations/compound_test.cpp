// CompoundOperation: the direct operation, the chain through the key geodetic frame (with the
// epoch leg when the legs end at different epochs), the statuses that end a run, the combined
// precision codes and flags, and the list of the transformations used.
#include "operations/compound.h"

#include <gtest/gtest.h>

#include <string>

#include "model/names.h"
#include "model/records.h"
#include "operate_support.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catoperation.h"
#include "operations/grids/interpolation.h"

namespace {

using namespace operate_test;

TEST(CompoundOperation, DirectOperationIsOneLeg) {
    GeodeticSet set = LoadCatalogue(OperateFixture("operate.xml"));
    OptionsRecord options = RunOptions("NTFPG", "LPH", "LAMB93", "ENH");
    options.followUpTransfos = 1;
    CompoundOperation operation(options, &set);
    ASSERT_EQ(operation.status, 0);
    EXPECT_TRUE(operation.isDirect);
    EXPECT_FALSE(operation.epochLegUsed);
    EXPECT_EQ(operation.description.rfind("*!", 0), 0u);
    EXPECT_EQ(operation.GetDescription(), operation.Describe(options, "all"));
    EXPECT_EQ(operation.operationFlags & FLAG_GEODETIC, FLAG_GEODETIC);

    PointRecord point = InputPoint(POINT_KIND_LPH, -0.35, 47.25, 120.0);
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_EQ(point.operationFlags, operation.operationFlags);
    EXPECT_EQ(point.geodeticPrecisionCode, 5);
    EXPECT_EQ(operation.TargetCRStype, PROJECTED);
    EXPECT_EQ(operation.targetConversion, operation.firstLeg.targetConversion.get());
    // The direct list has no prefix.
    EXPECT_EQ(operation.GetTransformationsUsed().rfind("NTF_RGF93 ( -168 -60 320 ", 0), 0u)
        << operation.GetTransformationsUsed();
    EXPECT_EQ(operation.GetCatOperation().SourceCRStype, GEOGRAPHIC);
}

TEST(CompoundOperation, ChainThroughTheKeyFrameCombinesPrecisionsAndFlags) {
    // The sample catalogue joins NTF and RGF93 to WGS 84 only.
    GeodeticSet set = LoadCatalogue(SampleCatalogue());
    OptionsRecord options = RunOptions("LAMB2E", "IENH", "LAMB93", "IENH");
    options.source.angularUnit = MeasureUnit[GONS];
    options.followUpTransfos = 1;
    CompoundOperation operation(options, &set);
    ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
    EXPECT_FALSE(operation.isDirect);
    EXPECT_FALSE(operation.epochLegUsed);
    // The key-frame side is geographic degrees in WGS 84, whatever the run's units.
    EXPECT_EQ(operation.firstLeg.TargetCRStype, GEOGRAPHIC);
    EXPECT_EQ(operation.firstLeg.targetAngularUnit, DEGREES);
    EXPECT_EQ(operation.lastLeg.SourceCRStype, GEOGRAPHIC);
    EXPECT_EQ(operation.lastLeg.sourceAngularUnit, DEGREES);
    EXPECT_FALSE(operation.lastLeg.sourceWithoutHeight);
    // The chain's points carry the geodetic flag of its legs.
    EXPECT_NE(operation.operationFlags & FLAG_GEODETIC, 0);
    EXPECT_NE(operation.description.find("*!VIA:"), std::string::npos) << operation.description;

    PointRecord point = InputPoint(POINT_KIND_ENH, 632543.21, 2428765.43, 100.0);
    point.id = "a point id longer than the short-string buffer";
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_EQ(point.id, "a point id longer than the short-string buffer");
    EXPECT_NEAR(point.E, 683839.2502405331, 1e-3);  // PROJ row lamb2e_to_lamb93
    EXPECT_NEAR(point.N, 6861841.0270705651, 1e-3);
    EXPECT_NE(point.operationFlags & FLAG_GEODETIC, 0);
    // 2 m (code 5) and 1 m (code 10): sqrt(5) = 2.24 m, code 6 (5 m).
    EXPECT_EQ(point.geodeticPrecisionCode, 6);
    EXPECT_EQ(operation.targetConversion, operation.lastLeg.targetConversion.get());

    const std::string used = operation.GetTransformationsUsed();
    EXPECT_EQ(used.rfind(TransfosUsedPrefix + "NTF_WGS84 ( ", 0), 0u) << used;
    EXPECT_NE(used.find("RGF93_WGS84 ( "), std::string::npos) << used;
}

TEST(CompoundOperation, ChainWithoutTransformationsListsNothing) {
    GeodeticSet set = LoadCatalogue(SampleCatalogue());
    CompoundOperation operation(RunOptions("LAMB2E", "ENH", "LAMB93", "ENH"), &set);
    ASSERT_EQ(operation.status, 0);
    PointRecord point = InputPoint(POINT_KIND_ENH, 632543.21, 2428765.43, 100.0);
    ASSERT_EQ(operation.Operate(point), 0);
    // Without follow-up the legs record no values.
    EXPECT_EQ(operation.GetTransformationsUsed(), "");
}

TEST(CompoundOperation, StatusesThatNoChainAnswers) {
    struct Row {
        const char* what;
        std::string catalogue;
        bool clearKeyFrame;
        const char* source;
        const char* target;
        int status;
    };
    const Row rows[] = {
        {"NTF is joined to no frame the key frame reaches", OperateFixture("operate.xml"), false,
         "NTFG", "WGS84G", OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND},
        {"no key frame", SampleCatalogue(), true, "NTFPG", "RGF93G",
         OP_REQUIRED_GEODETIC_TRANSFO_NOT_FOUND},
        {"unknown target CRS", SampleCatalogue(), false, "NTFPG", "NOSUCHCRS",
         OP_TARGET_GEODETIC_CRS_NOT_FOUND},
    };
    for (const Row& row : rows) {
        GeodeticSet set = LoadCatalogue(row.catalogue);
        if (row.clearKeyFrame) set.keyGeodeticFrameId.clear();
        CompoundOperation operation(RunOptions(row.source, "LPH", row.target, "LPH"), &set);
        EXPECT_EQ(operation.status, row.status) << row.what;
        EXPECT_TRUE(operation.isDirect) << row.what;
        PointRecord point = InputPoint(POINT_KIND_LPH, 1.0, 47.0, 0.0);
        EXPECT_EQ(operation.Operate(point), row.status) << row.what;
        EXPECT_EQ(point.L, 1.0) << row.what;
    }
}

TEST(CompoundOperation, EpochLegBetweenTheLegsOfDifferentEpochs) {
    GeodeticSet set = LoadCatalogue(OperateFixture("epochs.xml"));
    OptionsRecord options = RunOptions("ETRFGEO", "XYZ", "ITRFGEO", "XYZ");
    options.source.epoch = 2015.5;
    options.target.epoch = 2020.0;
    options.boundaryFile = "plates.txt";
    options.followUpTransfos = 1;
    CompoundOperation operation(options, &set);
    ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
    EXPECT_FALSE(operation.isDirect);
    ASSERT_TRUE(operation.epochLegUsed);
    EXPECT_EQ(operation.epochLeg.sourceEpoch, 2015.5);
    EXPECT_EQ(operation.epochLeg.targetEpoch, 2020.0);

    PointRecord point = InputPoint(POINT_KIND_XYZ, 4201575.5, 189856.1, 4779066.2);
    ASSERT_EQ(operation.Operate(point), 0);
    // PROJ row etrfgeo_2015_5_to_itrfgeo_2020.
    EXPECT_NEAR(point.X, 4201575.703775, 1e-3);
    EXPECT_NEAR(point.Y, 189855.934216, 1e-3);
    EXPECT_NEAR(point.Z, 4779066.035994, 1e-3);
    // 1 cm (code 8) then 2 cm (code 7): 2.24 cm, code 1 (5 cm).
    EXPECT_EQ(point.geodeticPrecisionCode, 1);
    const std::string used = operation.GetTransformationsUsed();
    const std::size_t first = used.find("ETRF_ITRF ( ");
    const std::size_t middle = used.find("PMMEU ( ");
    ASSERT_NE(first, std::string::npos) << used;
    ASSERT_NE(middle, std::string::npos) << used;
    EXPECT_LT(first, middle);

    // Equal epochs: the direct 14-parameter operation at that epoch, no chain.
    options.target.epoch = 2015.5;
    CompoundOperation direct(options, &set);
    ASSERT_EQ(direct.status, 0) << OperateResult[direct.status];
    EXPECT_TRUE(direct.isDirect);
}

TEST(CompoundOperation, EpochReplacedInTheFirstLegStartsTheEpochLeg) {
    // LOCAL is 3D; its translations reach ITRF at their epoch 2010, which replaces the run's
    // 2015.5 in the first leg (status 23). The chain absorbs it: the epoch leg carries ITRF from
    // 2010 to 2015.5 and the last leg goes to ETRF at 2015.5.
    GeodeticSet set = LoadCatalogue(OperateFixture("epochs.xml"));
    OptionsRecord options = RunOptions("LOCALGEO", "XYZ", "ETRFGEO", "XYZ");
    options.target.epoch = 2015.5;
    options.boundaryFile = "plates.txt";
    CompoundOperation operation(options, &set);
    ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
    EXPECT_FALSE(operation.isDirect);
    EXPECT_EQ(operation.firstLeg.errorCode, 0);
    EXPECT_EQ(operation.firstLeg.targetEpoch, 2010.0);
    ASSERT_TRUE(operation.epochLegUsed);
    EXPECT_EQ(operation.epochLeg.sourceEpoch, 2010.0);
    EXPECT_EQ(operation.epochLeg.targetEpoch, 2015.5);
    EXPECT_EQ(operation.lastLeg.sourceEpoch, 2015.5);

    // Without the boundary file the plate motion model cannot be bounded.
    options.boundaryFile.clear();
    EXPECT_THROW(CompoundOperation(options, &set), std::string);
}

// chain4d.xml: 3D frames joined to the 4D key frame ITRF (values against PROJ in
// end_to_end_test.cpp). Each leg takes the key frame's epoch from its own transformations.
TEST(CompoundOperation, ChainBetween3DFramesThroughA4DKeyFrame) {
    GeodeticSet set = LoadCatalogue(OperateFixture("chain4d.xml"));
    struct Row {
        const char* what;
        const char* source;
        const char* target;
        int status;
        double firstLegEnd;   // the key frame's epoch at the end of the first leg
        double lastLegStart;  // and at the start of the last leg
    };
    const Row rows[] = {
        {"the last leg takes the first leg's epoch", "LOCALG", "STATG", 0, 2010.0, 2010.0},
        {"the first leg takes the last leg's epoch", "STATG", "MOVEG", 0, 2015.0, 2015.0},
        {"static sets on both legs meet without an epoch", "STATG", "FREEG", 0, 0.0, 0.0},
        {"two epochs, joined by the plate motion", "LOCALG", "MOVEG", 0, 2010.0, 2015.0},
        {"one leg's sets at two epochs", "CONFG", "STATG", OP_TARGET_EPOCH_INVALID, 0.0, 0.0},
        {"an epoch before 1900", "OLDG", "STATG", OP_TARGET_EPOCH_INVALID, 0.0, 0.0},
        {"the same, on the last leg", "STATG", "OLDG", OP_TARGET_EPOCH_INVALID, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        OptionsRecord options = RunOptions(row.source, "LPH", row.target, "LPH");
        options.boundaryFile = "plates.txt";
        CompoundOperation operation(options, &set);
        ASSERT_EQ(operation.status, row.status)
            << row.what << ": " << OperateResult[operation.status];
        PointRecord point = InputPoint(POINT_KIND_LPH, 2.5, 48.8, 100.0);
        EXPECT_EQ(operation.Operate(point), row.status) << row.what;
        if (row.status != 0) continue;
        EXPECT_FALSE(operation.isDirect) << row.what;
        EXPECT_EQ(operation.firstLeg.sourceEpoch, 0.0) << row.what;
        EXPECT_EQ(operation.firstLeg.targetEpoch, row.firstLegEnd) << row.what;
        EXPECT_EQ(operation.lastLeg.sourceEpoch, row.lastLegStart) << row.what;
        EXPECT_EQ(operation.lastLeg.targetEpoch, 0.0) << row.what;
        EXPECT_EQ(operation.epochLegUsed, row.firstLegEnd != row.lastLegStart) << row.what;
        // A key frame without an epoch writes no epoch line.
        EXPECT_EQ(operation.description.find("EPOCH: 0.000"), std::string::npos)
            << row.what << "\n"
            << operation.description;
    }
}

// Heights from V1 to V2 on the 3D frame STAT: the offset V1_V2 (0.25 m, no validity area) has
// its nodes in the key frame, so the run goes through ITRF and back; the position returns to
// itself (a set and its exact inverse) and the height takes the offset.
TEST(CompoundOperation, VerticalChangeOnA3DFrameThroughA4DKeyFrame) {
    GeodeticSet set = LoadCatalogue(OperateFixture("chain4d.xml"));
    OptionsRecord options = RunOptions("STATG", "LPV", "STATG", "LPV");
    options.source.verticalCRSid = "V1H";
    options.target.verticalCRSid = "V2H";
    CompoundOperation operation(options, &set);
    ASSERT_EQ(operation.status, 0) << OperateResult[operation.status];
    EXPECT_FALSE(operation.isDirect);
    PointRecord point = InputPoint(POINT_KIND_LPH, 2.5, 48.8, 0.0, 100.0);
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_NEAR(point.L, 2.5, 1e-9);
    EXPECT_NEAR(point.P, 48.8, 1e-9);
    EXPECT_NEAR(point.V, 100.25, 1e-4);
}

TEST(CompoundOperation, ResetEmptiesTheOperation) {
    GeodeticSet set = LoadCatalogue(OperateFixture("operate.xml"));
    CompoundOperation operation(RunOptions("NTFPG", "LPH", "LAMB93", "ENH"), &set);
    ASSERT_EQ(operation.status, 0);
    operation.Reset();
    EXPECT_EQ(operation.status, 0);
    EXPECT_TRUE(operation.isDirect);
    EXPECT_TRUE(operation.description.empty());
    EXPECT_EQ(operation.operationFlags, 0);
    EXPECT_EQ(operation.targetConversion, nullptr);
    EXPECT_TRUE(operation.firstLeg.geodeticTransfos.empty());
}

TEST(CompoundOperation, PrecisionCodesCombineByRootSumSquare) {
    struct Row {
        int a, b, combined;
    };
    // 0.02 and 0.01 m give 0.0224 m (code 1, 0.05 m); 0.1 and 0.1 m give 0.141 m (code 3).
    const Row rows[] = {{7, 8, 1}, {2, 2, 3}, {5, 10, 6}, {8, 8, 7}};
    for (const Row& row : rows) {
        EXPECT_EQ(CombinePrecisionCodes(row.a, row.b), row.combined) << row.a << " " << row.b;
    }
}

}  // namespace
