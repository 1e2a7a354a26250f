// CatOperation::Operate and its geodetic and vertical steps: the statuses of the per-point
// failures, the vertical steps, the roads of the geodetic step (constant sets, translation grids
// with nodes on either side, NTv2 shifts), follow-up texts and output units. Expected values come
// from closed forms (the linear test grids, the synthetic height surface), round trips and the
// PROJ table of tests/data/operate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "model/records.h"
#include "operate_support.h"
#include "operations/catalogue/geodeticset.h"
#include "operations/catoperation.h"
#include "operations/grids/interpolation.h"
#include "operations/projections/geocentric.h"
#include "operations/transformation.h"

namespace {

using namespace operate_test;

constexpr double kGrs80A = 6378137.0;
constexpr double kGrs80E2 = 0.00669438002290;
constexpr double kClarkeA = 6378249.2;
const double kClarkeE2 = 1.0 - (6356515.0 / 6378249.2) * (6356515.0 / 6378249.2);

// The synthetic height surface of the sample grid, metres (lon, lat in degrees).
double SyntheticHeight(double lon, double lat) {
    return 40.0 + 0.5 * lon + 0.25 * (lat - 41.0) + 0.02 * lon * (lat - 41.0);
}
// The linear translation grid translations.tac (lon, lat in degrees).
void GridTranslations(double lon, double lat, double t[3]) {
    t[0] = -168.0 + 0.5 * lon;
    t[1] = -60.0 + 0.25 * (lat - 41.0);
    t[2] = 320.0 - 0.2 * lon + 0.1 * (lat - 41.0);
}

class OperateTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        set_ = new GeodeticSet(LoadCatalogue(OperateFixture("operate.xml")));
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    // A set-up operation; its status must be `expected`.
    static CatOperation Setup(const OptionsRecord& options, int expected = 0) {
        CatOperation operation;
        EXPECT_EQ(operation.Init(options, set_), expected) << OperateResult[operation.errorCode];
        return operation;
    }
    static GeodeticSet* set_;
};
GeodeticSet* OperateTest::set_ = nullptr;

TEST_F(OperateTest, PerPointFailuresReturnTheirStatus) {
    struct Row {
        const char* what;
        const char* source;
        const char* sourceFormat;
        const char* target;
        const char* targetFormat;
        int kind;
        double a, b, c;
        int status;
    };
    const Row rows[] = {
        {"latitude beyond the degree domain", "RGF93G", "LPH", "LAMB93", "ENH", POINT_KIND_LPH, 2.0,
         400.0, 0.0, OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"longitude 360 passes the domain, not the CRS", "RGF93G", "LPH", "LAMB93", "ENH",
         POINT_KIND_LPH, 360.0, 45.0, 0.0, OP_OUTSIDE_SOURCE_CRS},
        {"geocentre", "RGF93GEO", "XYZ", "NTFG", "LPH", POINT_KIND_XYZ, 0.0, 0.0, 0.0,
         OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"projected beyond its domain", "LAMB93", "ENH", "RGF93G", "LPH", POINT_KIND_ENH, 2e12,
         6.6e6, 0.0, OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"outside the target in the source frame", "NTFPG", "LPH", "LAMB2E", "ENH", POINT_KIND_LPH,
         6.66, 42.0, 0.0, OP_OUTSIDE_TARGET_CRS_IN_SOURCE_FRAME},
        {"outside the target in the target frame", "RGF93G", "LPH", "LAMB2E", "ENH", POINT_KIND_LPH,
         5.0, 41.5, 0.0, OP_OUTSIDE_TARGET_CRS_IN_TARGET_FRAME},
        // Lambert II etendu counts longitudes, and those of its validity area, from Paris.
        {"Brittany (3.69 W) lies in Lambert II etendu", "LAMB2E", "ENH", "LAMB93", "ENH",
         POINT_KIND_ENH, 152554.316, 2378555.372, 0.0, OP_SUCCESS},
        {"Corsica (9 E) does not", "LAMB2E", "ENH", "LAMB93", "ENH", POINT_KIND_ENH, 1143759.823,
         1800520.305, 0.0, OP_OUTSIDE_SOURCE_CRS},
        {"no geodetic transformation covers the point", "RGF93G", "LPH", "NTFG", "LPH",
         POINT_KIND_LPH, -8.0, 45.0, 0.0, OP_NO_GEODETIC_TRANSFO_FOR_POINT},
        {"a height beyond the vertical domain", "NTFG", "LPH", "RGF93G", "LPH", POINT_KIND_LPH,
         2.35, 48.85, 2e12, OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"a depth beyond it", "RGF93G", "LPH", "LAMB93", "ENH", POINT_KIND_LPH, 2.35, 48.85,
         -1.5e300, OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"a height at its limit", "RGF93G", "LPH", "LAMB93", "ENH", POINT_KIND_LPH, 2.35, 48.85,
         -1e12, OP_SUCCESS},
    };
    for (const Row& row : rows) {
        CatOperation operation =
            Setup(RunOptions(row.source, row.sourceFormat, row.target, row.targetFormat));
        PointRecord point = InputPoint(row.kind, row.a, row.b, row.c);
        EXPECT_EQ(operation.Operate(point), row.status) << row.what;
    }
}

// Every value held in memory of the grid := `value`.
void FillGrid(Transformation& grid, double value) {
    GridValues& held = grid.OwnValues();
    for (auto& v : held.shortValues) v = static_cast<std::int16_t>(value);
    for (auto& v : held.intValues) v = static_cast<std::int32_t>(value);
    for (auto& v : held.floatValues) v = static_cast<float>(value);
    for (auto& v : held.doubleValues) v = value;
}

// A NaN or infinite grid node or constant fails the point: its result is never made of NaN or
// infinite numbers printed as a success. Nor is a result outside the domain of its CRS type: it
// fails as a source point of the target CRS would (X^2 + Y^2 + Z^2 within [4.0e13, 4.1e13]
// square metres, heights within +-1e12 m). The spoiled constants move the point by closed
// amounts: 100 km up the Z axis takes a point of France to a radius of about 6.44e6 m
// (4.15e13 square metres); 1e13 m offsets the heights.
TEST_F(OperateTest, ResultsThatAreNotFiniteOrOutsideTheirDomainFailThePoint) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    OptionsRecord toHeight = RunOptions("RGF93G", "LPH", "RGF93G", "LPV");
    toHeight.target.verticalCRSid = "SYNTHH";
    OptionsRecord between = RunOptions("RGF93G", "LPV", "RGF93G", "LPV");
    between.source.verticalCRSid = "SYNTHH";
    between.target.verticalCRSid = "TESTH";
    struct Row {
        const char* what;
        OptionsRecord options;
        std::function<void(CatOperation&)> spoil;
        int status;
    };
    const std::vector<Row> rows = {
        {"NaN height nodes", toHeight,
         [&](CatOperation& op) { FillGrid(op.sourceHeightTransfos.at(0), nan); },
         OP_RESULT_NOT_FINITE},
        {"infinite height nodes", toHeight,
         [&](CatOperation& op) { FillGrid(op.sourceHeightTransfos.at(0), -inf); },
         OP_RESULT_NOT_FINITE},
        {"an infinite translation", RunOptions("NTFG", "LPH", "RGF93G", "LPH"),
         [&](CatOperation& op) { op.geodeticTransfos.at(0).initValues.at(0) = inf; },
         OP_RESULT_NOT_FINITE},
        {"a NaN translation to a geocentric CRS", RunOptions("NTFG", "LPH", "RGF93GEO", "XYZ"),
         [&](CatOperation& op) { op.geodeticTransfos.at(0).initValues.at(2) = nan; },
         OP_RESULT_NOT_FINITE},
        {"an infinite translation to a projected CRS", RunOptions("NTFG", "LPH", "LAMB93", "ENH"),
         [&](CatOperation& op) { op.geodeticTransfos.at(0).initValues.at(1) = inf; },
         OP_RESULT_NOT_FINITE},
        {"an infinite offset between vertical frames", between,
         [&](CatOperation& op) { op.verticalTransfos.at(0).initValues.at(0) = inf; },
         OP_RESULT_NOT_FINITE},
        // Translations found by a fixed-point iteration, and read at the point.
        {"NaN translation nodes", RunOptions("NTFBG", "LPH", "RGF93G", "LPH"),
         [&](CatOperation& op) { FillGrid(op.geodeticTransfos.at(0), nan); }, OP_RESULT_NOT_FINITE},
        {"infinite translation nodes", RunOptions("RGF93G", "LPH", "NTFBG", "LPH"),
         [&](CatOperation& op) { FillGrid(op.geodeticTransfos.at(0), inf); }, OP_RESULT_NOT_FINITE},
        {"a geocentric result 100 km away", RunOptions("NTFG", "LPH", "RGF93GEO", "XYZ"),
         [](CatOperation& op) { op.geodeticTransfos.at(0).initValues.at(2) = 1e5; },
         OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"a geocentric result 100 m away", RunOptions("NTFG", "LPH", "RGF93GEO", "XYZ"),
         [](CatOperation& op) { op.geodeticTransfos.at(0).initValues.at(2) = 100.0; }, OP_SUCCESS},
        {"a projected result 1e13 m high", RunOptions("NTFG", "LPH", "LAMB93", "ENH"),
         [](CatOperation& op) {
             // Translations of 1.6e6 times the point's own position move it radially about
             // 1e13 m away, where its geodetic latitude is its geocentric one (48.66 degrees,
             // still in Lambert-93's area).
             double X, Y, Z;
             GeographicToGeocentric(kClarkeA, kClarkeE2, 2.35 * kDegree, 48.85 * kDegree, 100.0, &X,
                                    &Y, &Z);
             std::vector<double>& t = op.geodeticTransfos.at(0).initValues;
             t.at(0) = 1.6e6 * X;
             t.at(1) = 1.6e6 * Y;
             t.at(2) = 1.6e6 * Z;
         },
         OP_OUTSIDE_CRS_TYPE_DOMAIN},
        {"an offset of 1e13 m between vertical frames", between,
         [](CatOperation& op) { op.verticalTransfos.at(0).initValues.at(0) = 1e13; },
         OP_OUTSIDE_CRS_TYPE_DOMAIN},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CatOperation operation = Setup(row.options);
        ASSERT_NO_THROW(row.spoil(operation));
        PointRecord point = InputPoint(POINT_KIND_LPH, 2.35, 48.85, 100.0, 57.25);
        EXPECT_EQ(operation.Operate(point), row.status);
    }
}

TEST_F(OperateTest, FailedPointsKeepTheirCoordinatesInTheTargetUnit) {
    // Outside the target in the source frame: L, P back in degrees. Both CRSs count longitudes
    // from Paris, so the meridian shift is 0.
    CatOperation paris = Setup(RunOptions("NTFPG", "LPH", "LAMB2E", "ENH"));
    PointRecord point = InputPoint(POINT_KIND_LPH, 6.66, 42.0, 0.0);
    ASSERT_EQ(paris.Operate(point), OP_OUTSIDE_TARGET_CRS_IN_SOURCE_FRAME);
    EXPECT_NEAR(point.L, 6.66, 1e-9);
    EXPECT_NEAR(point.P, 42.0, 1e-9);

    // The same point to the Greenwich geographic CRS of NTF: the Paris meridian is added.
    CatOperation greenwich = Setup(RunOptions("NTFPG", "LPH", "NTFG", "LPH"));
    point = InputPoint(POINT_KIND_LPH, 6.66, 42.0, 0.0);
    ASSERT_EQ(greenwich.Operate(point), 0);
    EXPECT_NEAR(point.L, 6.66 + 2.5969213 * 0.9, 1e-9);
    EXPECT_NEAR(point.P, 42.0, 1e-9);

    // Outside the target after the transformation: the transformed point, in degrees.
    CatOperation across = Setup(RunOptions("RGF93G", "LPH", "LAMB2E", "ENH"));
    point = InputPoint(POINT_KIND_LPH, 5.0, 41.5, 0.0);
    ASSERT_EQ(across.Operate(point), OP_OUTSIDE_TARGET_CRS_IN_TARGET_FRAME);
    // Moved by the translations and counted from Paris.
    EXPECT_NEAR(point.L, 5.0 - 2.5969213 * 0.9, 0.01);
    EXPECT_NEAR(point.P, 41.5, 0.01);
    EXPECT_NE(point.P, 41.5);
}

// Areas are plain boxes that may reach beyond 180 degrees; a longitude that a shift, a Helmert set
// or an inverse projection leaves outside the box but that one turn brings inside is delivered in
// the box's range (tests/data/antimeridian/across.xml). Expected values:
//   NTv2: cct -d 9 +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step
//     +proj=hgridshift +grids=nzgd2kgrid0005.gsb +step +proj=unitconvert +xy_in=rad +xy_out=deg
//     on "179.9999 -37 0" gives 180.000118237 -36.998227037, that is -179.999881763 in an area
//     of -180..180;
//   Helmert: cct -d 9 +proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=helmert +x=0
//     +y=-100 +z=0 +step +inv +proj=cart +ellps=GRS80 on "179.9995 -37 0" gives -179.999376552
//     -36.999999999, that is 180.000623448 in an area of 170..190;
//   TM180: cct -d 4 +proj=tmerc +lon_0=180 +k=0.9996 +x_0=500000 +y_0=10000000 +ellps=GRS80 on
//     "181 -40" (or "-179 -40") gives 585360.4618 5571763.9355, and cct -I the inverse.
TEST(Antimeridian, LongitudesTurnIntoTheAreaOfTheirCRS) {
    const std::string catalogue = std::string(ORVEX_TEST_DATA_DIR) + "/antimeridian/across.xml";
    const bool gridPresent = std::ifstream("/usr/share/proj/nzgd2kgrid0005.gsb").good();
    GeodeticSet set = LoadCatalogue(catalogue);
    struct Row {
        const char* what;
        const char* source;
        const char* sourceFormat;
        const char* target;
        const char* targetFormat;
        double a, b;
        double expectA, expectB, tolerance;
        bool needsGrid;
    };
    const Row rows[] = {
        {"an NTv2 shift east across 180", "NZGD49G", "LPH", "NZGD2000G", "LPH", 179.9999, -37.0,
         -179.999881763, -36.998227037, 1e-8, true},
        {"a Helmert set east across 180", "AG", "LPH", "BG", "LPH", 179.9995, -37.0, 180.000623448,
         -36.999999999, 1e-8, false},
        // The inverse projection gives -179; the projected CRS's area holds 181, the target's
        // -179.
        {"an inverse projection beyond 180", "TM180", "ENH", "NZGD2000G", "LPH", 585360.4618,
         5571763.9355, -179.0, -40.0, 1e-8, false},
        {"a projection of a point beyond 180", "NZGD2000G", "LPH", "TM180", "ENH", -179.0, -40.0,
         585360.4618, 5571763.9355, 1e-3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsGrid && !gridPresent) {
            std::cout << "skipped without /usr/share/proj/nzgd2kgrid0005.gsb: " << row.what << "\n";
            continue;
        }
        CatOperation operation;
        ASSERT_EQ(operation.Init(
                      RunOptions(row.source, row.sourceFormat, row.target, row.targetFormat), &set),
                  0)
            << OperateResult[operation.errorCode];
        const bool projectedSource = std::string(row.sourceFormat) == "ENH";
        PointRecord point =
            InputPoint(projectedSource ? POINT_KIND_ENH : POINT_KIND_LPH, row.a, row.b, 0.0);
        ASSERT_EQ(operation.Operate(point), 0);
        if (std::string(row.targetFormat) == "ENH") {
            EXPECT_NEAR(point.E, row.expectA, row.tolerance);
            EXPECT_NEAR(point.N, row.expectB, row.tolerance);
        } else {
            EXPECT_NEAR(point.L, row.expectA, row.tolerance);
            EXPECT_NEAR(point.P, row.expectB, row.tolerance);
        }
    }
    // A longitude the point was given is not turned: 181 lies outside the area of NZGD2000G.
    CatOperation given;
    ASSERT_EQ(given.Init(RunOptions("NZGD2000G", "LPH", "TM180", "ENH"), &set), 0);
    PointRecord point = InputPoint(POINT_KIND_LPH, 181.0, -40.0, 0.0);
    EXPECT_EQ(given.Operate(point), OP_OUTSIDE_SOURCE_CRS);
}

TEST_F(OperateTest, SetupStatusFailsEveryPointUntouched) {
    OptionsRecord options = RunOptions("LAMB93", "ENH", "RGF93G", "LPH");
    options.source.linearUnit = MeasureUnit[INCHES];
    CatOperation operation = Setup(options, OP_TYPE_AND_UNIT_INCOMPATIBLE);
    PointRecord point = InputPoint(POINT_KIND_ENH, 651234.567, 6862345.678, 50.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(operation.Operate(point), OP_TYPE_AND_UNIT_INCOMPATIBLE);
        EXPECT_EQ(point.E, 651234.567);
        EXPECT_EQ(point.coordinateKind, POINT_KIND_ENH);
    }
}

TEST_F(OperateTest, GeocentricThroughGeocentricHelmertKeepsTheTransformedXYZ) {
    CatOperation operation = Setup(RunOptions("NTFGEO", "XYZ", "RGF93GEO", "XYZ"));
    PointRecord point = InputPoint(POINT_KIND_XYZ, 4201743.5, 189916.1, 4778746.2);
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_EQ(point.X, 4201743.5 - 168.0);
    EXPECT_EQ(point.Y, 189916.1 - 60.0);
    EXPECT_EQ(point.Z, 4778746.2 + 320.0);
    EXPECT_EQ(point.coordinateKind, POINT_KIND_XYZ);
    EXPECT_EQ(point.geodeticPrecisionCode, 5);
}

TEST_F(OperateTest, OutputUnitsAndHeights) {
    // Radians when the target unit is 0; the height dropped by a format without it.
    OptionsRecord options = RunOptions("LAMB93", "ENH", "RGF93G", "LP");
    options.target.angularUnit = "";
    CatOperation operation = Setup(options);
    PointRecord point = InputPoint(POINT_KIND_ENH, 651234.567, 6862345.678, 50.0);
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_NEAR(point.L, 2.3353407690 * kDegree, 1e-10);
    EXPECT_NEAR(point.P, 48.8592992980 * kDegree, 1e-10);
    EXPECT_EQ(point.H, 0.0);
    EXPECT_EQ(point.V, 0.0);

    // Convergence in the target unit (GONS) with the projected target.
    options = RunOptions("RGF93G", "LPH", "LAMB93", "ENHCS");
    options.target.angularUnit = MeasureUnit[GONS];
    options.printCSflag = 1;
    CatOperation projected = Setup(options);
    point = InputPoint(POINT_KIND_LPH, 2.3522, 48.8566, 50.0);
    ASSERT_EQ(projected.Operate(point), 0);
    EXPECT_NEAR(point.E, 652469.0227091359, 1e-3);
    // Lambert conformal conic: the convergence is (lambda0 - lambda) sin(phi0) for the cone
    // constant n = sin(phi0) of the secant cone; n of Lambert-93 is 0.7256077650.
    EXPECT_NEAR(point.C, (3.0 - 2.3522) * 0.7256077650 / 0.9, 1e-6);
}

TEST_F(OperateTest, VerticalStepsFromEllipsoidalHeightsAndBetweenVerticalFrames) {
    // Ellipsoidal height to the synthetic vertical CRS: H = h - N.
    OptionsRecord options = RunOptions("RGF93G", "LPH", "RGF93G", "LPV");
    options.target.verticalCRSid = "SYNTHH";
    options.printCSflag = 1;
    CatOperation toHeight = Setup(options);
    ASSERT_NE(toHeight.operationFlags & FLAG_SOURCE_HEIGHT_TO_TARGET_VERTICAL, 0);
    PointRecord point = InputPoint(POINT_KIND_LPH, 2.35, 48.85, 100.0);
    ASSERT_EQ(toHeight.Operate(point), 0);
    EXPECT_NEAR(point.V, 100.0 - SyntheticHeight(2.35, 48.85), 1e-9);
    EXPECT_EQ(point.verticalInfo, "SYNTHV");
    EXPECT_NE(point.gridInfo.find("synthetic_height.tac"), std::string::npos);
    // The deflection of the vertical: the slopes of the surface across the grid cell that holds
    // the point (those at its centre, 2.5 E 48.5 N) over the metres of a degree, north (radius
    // of curvature in the meridian) and east (in the prime vertical), in arc seconds. The grid's
    // sign convention is its own; the magnitudes are those of the surface.
    const double phi = 48.85 * kDegree;
    const double w = 1.0 - kGrs80E2 * std::sin(phi) * std::sin(phi);
    const double meridianRadius = kGrs80A * (1.0 - kGrs80E2) / (w * std::sqrt(w));
    const double primeVerticalRadius = kGrs80A / std::sqrt(w);
    const double north = (0.25 + 0.02 * 2.5) / (meridianRadius * kDegree) / kArcSecond;
    const double east =
        (0.5 + 0.02 * (48.5 - 41.0)) / (primeVerticalRadius * std::cos(phi) * kDegree) / kArcSecond;
    EXPECT_NEAR(std::fabs(point.deflectionXi), north, 1e-3 * north);
    EXPECT_NEAR(std::fabs(point.deflectionEta), east, 1e-3 * east);

    // And back: a height in the synthetic vertical CRS to the ellipsoidal height h = H + N, on
    // the same side (source vertical to source frame) and across a geodetic transformation
    // (source vertical to target frame).
    for (const char* target : {"RGF93G", "WGS84G"}) {
        OptionsRecord back = RunOptions("RGF93G", "LPV", target, "LPH");
        back.source.verticalCRSid = "SYNTHH";
        CatOperation toEllipsoid = Setup(back);
        ASSERT_EQ(toEllipsoid.errorCode, 0) << target;
        point = InputPoint(POINT_KIND_LPH, 2.35, 48.85, 0.0, 57.25);
        ASSERT_EQ(toEllipsoid.Operate(point), 0) << target;
        // WGS 84 heights differ from GRS 1980 ones by a fraction of a millimetre (the two
        // ellipsoids' semi-minor axes differ by 0.1 mm).
        EXPECT_NEAR(point.H, 57.25 + SyntheticHeight(2.35, 48.85), 1e-3) << target;
    }

    // Outside the grid's extent but inside the CRS: no vertical transformation for the point.
    point = InputPoint(POINT_KIND_LPH, -7.0, 45.0, 100.0);
    EXPECT_EQ(toHeight.Operate(point), OP_NO_VERTICAL_TRANSFO_FOR_POINT);

    // A node holding the unknown-value marker fails the interpolation.
    CatOperation unknown = Setup(options);
    ASSERT_EQ(unknown.sourceHeightTransfos.size(), 1u);
    unknown.sourceHeightTransfos[0].VALUE_UNK = SyntheticHeight(2.0, 48.0);
    point = InputPoint(POINT_KIND_LPH, 2.5, 48.5, 100.0);
    EXPECT_EQ(unknown.Operate(point), OP_INTERPOLATION_FAILED);

    // Between the two vertical frames, a constant offset of 0.5 m (precision code 7).
    options = RunOptions("RGF93G", "LPV", "RGF93G", "LPV");
    options.source.verticalCRSid = "SYNTHH";
    options.target.verticalCRSid = "TESTH";
    CatOperation between = Setup(options);
    ASSERT_NE(between.operationFlags & FLAG_VERTICAL_FRAME_TO_FRAME, 0);
    point = InputPoint(POINT_KIND_LPH, 2.35, 48.85, 0.0, 57.25);
    ASSERT_EQ(between.Operate(point), 0);
    EXPECT_DOUBLE_EQ(point.V, 57.75);
    EXPECT_EQ(point.verticalPrecisionCode, 7);
}

TEST_F(OperateTest, FollowUpTextsHoldTheValuesOfTheLastPoint) {
    OptionsRecord options = RunOptions("NTFBG", "LPH", "RGF93G", "LPH");
    options.followUpTransfos = 1;
    CatOperation operation = Setup(options);
    for (const double lon : {1.25, 4.75}) {
        PointRecord point = InputPoint(POINT_KIND_LPH, lon, 47.5, 80.0);
        ASSERT_EQ(operation.Operate(point), 0);
        const std::string used = operation.GetTransformationsUsed();
        ASSERT_EQ(used.rfind("NTFB_RGF93 ( ", 0), 0u) << used;
        std::istringstream values(used.substr(13));
        double t[3];
        values >> t[0] >> t[1] >> t[2];
        // The shifts at the arriving point, which lies within a few metres of the input.
        double expected[3];
        GridTranslations(point.L, point.P, expected);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(t[i], expected[i], 1e-3) << lon;
        EXPECT_EQ(used.find(" ( ", 13), std::string::npos) << "one point's values only";
    }
}

// The initial values given with a translation grid whose nodes lie in the target frame seed its
// fixed-point iteration and nothing else: with none, with the grid's mean translations and with
// values far from them, a point moves by the grid's translations at the point it arrives at (the
// closed form of translations.tac); initial values that put the first estimate beyond the grid
// fail the point. Initial values given with a height grid change no height.
TEST_F(OperateTest, InitialValuesOfAGridOnlySeedItsIteration) {
    struct Row {
        const char* initialValues;
        int status;
    };
    const Row rows[] = {
        {"", OP_SUCCESS},      {"-168,-60,320", OP_SUCCESS},         {"1.5,-2.5,3.5", OP_SUCCESS},
        {"0,0,0", OP_SUCCESS}, {"2e6,0,0", OP_INTERPOLATION_FAILED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("initial values '") + row.initialValues + "'");
        GeodeticSet seeded = *set_;
        for (Transformation& t : seeded.geodeticTransformations) {
            if (t.id == "NTFB_RGF93") t.SetInitValues(row.initialValues);
        }
        CatOperation operation;
        ASSERT_EQ(operation.Init(RunOptions("NTFBG", "LPH", "RGF93GEO", "XYZ"), &seeded), 0);
        for (const auto& [lon, lat] : {std::pair{1.25, 47.5}, {4.75, 46.1}, {-1.5, 48.9}}) {
            PointRecord point = InputPoint(POINT_KIND_LPH, lon, lat, 80.0);
            ASSERT_EQ(operation.Operate(point), row.status) << lon;
            if (row.status != OP_SUCCESS) continue;
            double X = 0, Y = 0, Z = 0;
            GeographicToGeocentric(kClarkeA, kClarkeE2, lon * kDegree, lat * kDegree, 80.0, &X, &Y,
                                   &Z);
            double arrivalLon = 0, arrivalLat = 0, h = 0;
            GeocentricToGeographic(point.X, point.Y, point.Z, kGrs80A, kGrs80E2, &arrivalLon,
                                   &arrivalLat, &h);
            double t[3];
            GridTranslations(arrivalLon / kDegree, arrivalLat / kDegree, t);
            EXPECT_NEAR(point.X - X, t[0], 1e-4) << lon;
            EXPECT_NEAR(point.Y - Y, t[1], 1e-4) << lon;
            EXPECT_NEAR(point.Z - Z, t[2], 1e-4) << lon;
        }
    }

    // Ellipsoidal height to the synthetic vertical CRS: H = h - N whatever initial values the
    // height grid is given.
    OptionsRecord toHeight = RunOptions("RGF93G", "LPH", "RGF93G", "LPV");
    toHeight.target.verticalCRSid = "SYNTHH";
    for (const char* initialValues : {"", "0.5", "-3"}) {
        SCOPED_TRACE(std::string("height grid, initial values '") + initialValues + "'");
        GeodeticSet seeded = *set_;
        for (Transformation& t : seeded.verticalTransformations) {
            if (t.id == "SYNTH_GRID") t.SetInitValues(initialValues);
        }
        CatOperation operation;
        ASSERT_EQ(operation.Init(toHeight, &seeded), 0);
        PointRecord point = InputPoint(POINT_KIND_LPH, 2.35, 48.85, 100.0);
        ASSERT_EQ(operation.Operate(point), 0);
        EXPECT_NEAR(point.V, 100.0 - SyntheticHeight(2.35, 48.85), 1e-9);
    }
}

TEST_F(OperateTest, ConstantSetOnAGeographicFrameComputesTheResult) {
    // The NTF to RGF93 translations declared to work on geographic coordinates give the same
    // result as the geocentric set (PROJ row ntfpg_to_lamb93).
    GeodeticSet geographic = *set_;
    for (Transformation& t : geographic.geodeticTransformations) {
        if (t.id == "NTF_RGF93") t.crs_type = GEOGRAPHIC;
    }
    CatOperation operation;
    ASSERT_EQ(operation.Init(RunOptions("NTFPG", "LPH", "LAMB93", "ENH"), &geographic), 0);
    ASSERT_EQ(operation.TransformationCRStype, GEOGRAPHIC);
    PointRecord point = InputPoint(POINT_KIND_LPH, -0.35, 47.25, 120.0);
    ASSERT_EQ(operation.Operate(point), 0);
    EXPECT_NEAR(point.E, 623347.1834440504, 1e-3);
    EXPECT_NEAR(point.N, 6683784.8204859821, 1e-3);
}

// ---- the geodetic step on transformations built here ----------------------------------------

Transformation GridTransformation(const std::string& file, int nodeFrameInfo, int direction) {
    Transformation t;
    t.id = "TEST_GRID";
    t.SetDataFileName(OperateFixture(file));
    t.SetFileType("Orvex ascii");
    t.NodeFrameInfo = nodeFrameInfo;
    t.crs_type = GEOCENTRIC;
    try {
        t.LoadGrid(LOAD_ARRAY);
    } catch (const std::string& text) {
        ADD_FAILURE() << text;
    }
    t.applicationDirection = direction;
    t.MAJOR_F = kClarkeA;
    t.SQ_EXC_F = kClarkeE2;
    t.MAJOR_T = kGrs80A;
    t.SQ_EXC_T = kGrs80E2;
    t.area = 1.0;
    return t;
}

struct Geodetic {
    double L, P, H, X, Y, Z;
};

Geodetic OnEllipsoid(double lonDeg, double latDeg, double h, double a, double e2) {
    Geodetic g{lonDeg * kDegree, latDeg * kDegree, h, 0, 0, 0};
    GeographicToGeocentric(a, e2, g.L, g.P, h, &g.X, &g.Y, &g.Z);
    return g;
}

int Apply(CatOperation& op, std::vector<Transformation>& transfos, const Geodetic& in,
          Geodetic* out, int* code) {
    return op.ApplyGeodeticTransformation(in.L, in.P, in.H, in.X, in.Y, in.Z, &out->L, &out->P,
                                          &out->H, &out->X, &out->Y, &out->Z, transfos, code, 0);
}

TEST(GeodeticStep, TranslationGridWithTargetNodesIsAFixedPointAndReverses) {
    CatOperation op;
    std::vector<Transformation> forward{
        GridTransformation("translations.tac", NODEFRAME_TARGET, REV_DIRECT)};
    const Geodetic in = OnEllipsoid(2.4, 48.9, 150.0, kClarkeA, kClarkeE2);
    Geodetic out{};
    int code = 0;
    ASSERT_EQ(Apply(op, forward, in, &out, &code), 0);
    // The shifts are those of the grid at the arriving point (GRS80).
    double lon = 0, lat = 0, h = 0;
    GeocentricToGeographic(out.X, out.Y, out.Z, kGrs80A, kGrs80E2, &lon, &lat, &h);
    double t[3];
    GridTranslations(lon / kDegree, lat / kDegree, t);
    EXPECT_NEAR(out.X - in.X, t[0], 1e-6);
    EXPECT_NEAR(out.Y - in.Y, t[1], 1e-6);
    EXPECT_NEAR(out.Z - in.Z, t[2], 1e-6);
    // The geographic outputs are those of the geocentric ones.
    EXPECT_NEAR(out.L, lon, 1e-12);
    EXPECT_NEAR(out.P, lat, 1e-12);
    EXPECT_NEAR(out.H, h, 1e-6);

    // The reverse application (nodes in the frame the point comes from) returns to the start.
    std::vector<Transformation> reverse{
        GridTransformation("translations.tac", NODEFRAME_TARGET, REV_REVERSE_SAME_PARAMETERS)};
    Geodetic back{};
    ASSERT_EQ(Apply(op, reverse, out, &back, &code), 0);
    EXPECT_NEAR(back.X, in.X, 1e-6);
    EXPECT_NEAR(back.Y, in.Y, 1e-6);
    EXPECT_NEAR(back.Z, in.Z, 1e-6);
}

TEST(GeodeticStep, TranslationGridWithSourceNodesIsComputed) {
    CatOperation op;
    std::vector<Transformation> forward{
        GridTransformation("translations.tac", NODEFRAME_SOURCE, REV_DIRECT)};
    const Geodetic in = OnEllipsoid(-1.3, 44.2, 20.0, kClarkeA, kClarkeE2);
    Geodetic out{};
    int code = 0;
    ASSERT_EQ(Apply(op, forward, in, &out, &code), 0);
    double t[3];
    GridTranslations(-1.3, 44.2, t);
    EXPECT_NEAR(out.X, in.X + t[0], 1e-6);
    EXPECT_NEAR(out.Y, in.Y + t[1], 1e-6);
    EXPECT_NEAR(out.Z, in.Z + t[2], 1e-6);
    double lon = 0, lat = 0, h = 0;
    GeocentricToGeographic(out.X, out.Y, out.Z, kGrs80A, kGrs80E2, &lon, &lat, &h);
    EXPECT_NEAR(out.L, lon, 1e-12);
    EXPECT_NEAR(out.H, h, 1e-6);

    // In reverse the nodes lie in the frame the point arrives in: the round trip closes.
    std::vector<Transformation> reverse{
        GridTransformation("translations.tac", NODEFRAME_SOURCE, REV_REVERSE_SAME_PARAMETERS)};
    Geodetic back{};
    ASSERT_EQ(Apply(op, reverse, out, &back, &code), 0);
    EXPECT_NEAR(back.X, in.X, 1e-6);
    EXPECT_NEAR(back.Y, in.Y, 1e-6);
    EXPECT_NEAR(back.Z, in.Z, 1e-6);
}

// The linear shifts of arc_sec_shifts.tac read as an NTv2 grid: forward, the shifts at the point
// are added; in reverse, the result is the source point whose forward shifts land on the point,
// the solution of the two linear equations
//   lat + (1.5 + 0.1 lon) / 3600 = inLat,   lon - (-2 + 0.05 (lat - 41)) / 3600 = inLon
// (degrees), not the point moved back by the shifts read at the point itself.
TEST(GeodeticStep, NTv2ShiftsCarryTheHeight) {
    CatOperation op;
    for (const int direction : {REV_DIRECT, REV_REVERSE_SAME_PARAMETERS}) {
        std::vector<Transformation> grid{
            GridTransformation("arcsec_shifts.tac", NODEFRAME_SOURCE, direction)};
        grid[0].GridType = GRID_NTV2_ASCII;
        grid[0].crs_type = GEOGRAPHIC;
        const Geodetic in = OnEllipsoid(3.5, 46.25, 321.5, kClarkeA, kClarkeE2);
        Geodetic out{};
        int code = 0;
        ASSERT_EQ(Apply(op, grid, in, &out, &code), 0);
        if (direction == REV_DIRECT) {
            const double dlat = 1.5 + 0.1 * 3.5;
            const double dlonWest = -2.0 + 0.05 * (46.25 - 41.0);
            EXPECT_NEAR(out.L, in.L - dlonWest * kArcSecond, 1e-12);
            EXPECT_NEAR(out.P, in.P + dlat * kArcSecond, 1e-12);
        } else {
            // lat + a lon = c1 and lon - b lat = c2, degrees.
            const double a = 0.1 / 3600.0;
            const double b = 0.05 / 3600.0;
            const double c1 = 46.25 - 1.5 / 3600.0;
            const double c2 = 3.5 - (2.0 + 0.05 * 41.0) / 3600.0;
            const double lat = (c1 - a * c2) / (1.0 + a * b);
            const double lon = c2 + b * lat;
            EXPECT_NEAR(out.L, lon * kDegree, 1e-13);
            EXPECT_NEAR(out.P, lat * kDegree, 1e-13);
        }
        EXPECT_EQ(out.H, 321.5);
    }
}

TEST(GeodeticStep, UnusableSetsFailThePoint) {
    CatOperation op;
    const Geodetic in = OnEllipsoid(2.0, 47.0, 0.0, kClarkeA, kClarkeE2);
    Geodetic out{};
    int code = 0;
    // A grid of two values cannot give three translations.
    std::vector<Transformation> twoValues{
        GridTransformation("arcsec_shifts.tac", NODEFRAME_TARGET, REV_DIRECT)};
    EXPECT_EQ(Apply(op, twoValues, in, &out, &code), OP_INTERPOLATION_FAILED);

    // A geographic grid that is not NTv2, nodes in the source frame: no shift to apply.
    std::vector<Transformation> geographic{
        GridTransformation("translations.tac", NODEFRAME_SOURCE, REV_DIRECT)};
    geographic[0].crs_type = GEOGRAPHIC;
    EXPECT_EQ(Apply(op, geographic, in, &out, &code), OP_NO_GEODETIC_TRANSFO_FOR_POINT);

    // A constant set of five values is no geodetic set.
    Transformation five;
    five.Layout = LAYOUT_CONSTANT;
    five.N_val = 5;
    five.initValues = {1, 2, 3, 4, 5};
    five.applicationDirection = REV_DIRECT;
    five.WestBound = -1;
    five.EastBound = 1;
    five.SouthBound = -1;
    five.NorthBound = 1;
    five.area = 4;
    std::vector<Transformation> constants{five};
    EXPECT_EQ(Apply(op, constants, in, &out, &code), OP_NO_GEODETIC_TRANSFO_FOR_POINT);

    // Nor is a constant vertical set of two values.
    constants[0].N_val = 2;
    constants[0].initValues = {1, 2};
    PointRecord point = InputPoint(POINT_KIND_LPH, in.L, in.P, 0.0, 10.0);
    double height = -1.0;
    int request = 0;
    EXPECT_EQ(op.ApplyVerticalTransformation(point, 10.0, &height, constants, &request, 0),
              OP_NO_VERTICAL_TRANSFO_FOR_POINT);
    EXPECT_EQ(height, -1.0);
}

TEST(GeodeticStep, PlateMotionModelKeepsTheEllipsoidalHeight) {
    CatOperation op;
    Transformation pmm;
    pmm.id = "PMMEU";
    pmm.Layout = LAYOUT_CONSTANT;
    pmm.N_val = 7;
    // A rotation of 1e-7 rad about Z: about 0.4 m at these longitudes.
    pmm.initValues = {0, 0, 0, 0, 0, 0, 1e-7};
    pmm.applicationDirection = REV_DIRECT;
    pmm.MAJOR_F = pmm.MAJOR_T = kGrs80A;
    pmm.SQ_EXC_F = pmm.SQ_EXC_T = kGrs80E2;
    pmm.WestBound = -1;
    pmm.EastBound = 1;
    pmm.SouthBound = -1;
    pmm.NorthBound = 1.5;
    pmm.area = 5;
    std::vector<Transformation> models{pmm};
    const Geodetic in = OnEllipsoid(10.0, 50.0, 250.0, kGrs80A, kGrs80E2);
    Geodetic out{};
    int code = 0;
    ASSERT_EQ(Apply(op, models, in, &out, &code), 0);
    EXPECT_EQ(out.H, 250.0);
    EXPECT_NEAR(out.L, in.L + 1e-7, 1e-12);
    EXPECT_NEAR(out.P, in.P, 1e-12);
    double lon = 0, lat = 0, h = 0;
    GeocentricToGeographic(out.X, out.Y, out.Z, kGrs80A, kGrs80E2, &lon, &lat, &h);
    EXPECT_NEAR(h, 250.0, 1e-6);
}

}  // namespace
