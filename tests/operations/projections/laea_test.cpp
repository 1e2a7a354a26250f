// Tests of the Lambert azimuthal equal-area projection against PROJ values and round trips.

#include "operations/projections/laea.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projection_fixture.h"

namespace {

constexpr double kA = 6378137.0;
constexpr double kE2 = 0.006694380022900787;  // GRS80

// K0 is passed as 0, which this projection accepts because it has no use for a scale factor,
// whereas ProjectionGLab refuses it. The convergence flag is on so that the zeros tested below
// cannot be put down to its being off.
Conversion Europe(double lon0 = 10.0, double lat0 = 52.0) {
    Conversion definition = MakeDefinition("LAEA", "PRCM015from2Dto2D", lon0, lat0, 0.0, 0.0, 0.0,
                                           4321000.0, 3210000.0);
    definition.computeConvergenceScale = true;
    return definition;
}

TEST(ProjectionLAEA, OriginAndPolesMapToTheFalseOrigin) {
    const ProjectionLAEA oblique(Europe(), kA, kE2);
    double E, N, C, S, lon, lat;
    ASSERT_EQ(oblique.Forward(10.0 * kDegree, 52.0 * kDegree, &E, &N, &C, &S), 0);
    EXPECT_NEAR(E, 4321000.0, 1e-9);
    EXPECT_NEAR(N, 3210000.0, 1e-9);
    ASSERT_EQ(oblique.Inverse(4321000.0, 3210000.0, &lon, &lat, &C, &S), 0);
    // The comparison is exact: at the false origin the inverse must return the origin itself. The
    // usual inverse formulas divide by the distance from that point, which is 0 here.
    EXPECT_EQ(lon, 10.0 * kDegree);
    EXPECT_EQ(lat, 52.0 * kDegree);

    for (double pole : {90.0, -90.0}) {
        const ProjectionLAEA polar(Europe(-30.0, pole), kA, kE2);
        // All meridians meet at the pole, so a longitude 105 degrees away from the central
        // meridian must still land on the false origin.
        ASSERT_EQ(polar.Forward(75.0 * kDegree, pole * kDegree, &E, &N, &C, &S), 0);
        EXPECT_NEAR(E, 4321000.0, 1e-9);
        EXPECT_NEAR(N, 3210000.0, 1e-9);
        ASSERT_EQ(polar.Inverse(4321000.0, 3210000.0, &lon, &lat, &C, &S), 0);
        EXPECT_EQ(lat, pole * kDegree);
        // The longitude 75 given to Forward cannot be recovered from the pole's image, so the
        // inverse answers with the central meridian.
        EXPECT_NEAR(lon, -30.0 * kDegree, 1e-15);
    }
}

TEST(ProjectionLAEA, NeverGivesConvergenceOrScaleError) {
    const ProjectionLAEA laea(Europe(), kA, kE2);
    ASSERT_TRUE(laea.computeConvergenceScale);
    // Starting from 1, C and S can reach 0 only if Forward writes them; they are set back to 1
    // before Inverse for the same reason.
    double E, N, C = 1, S = 1;
    ASSERT_EQ(laea.Forward(40.0 * kDegree, 60.0 * kDegree, &E, &N, &C, &S), 0);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(S, 0.0);
    C = S = 1;
    // E and N are passed by value and also receive the resulting longitude and latitude, so they
    // no longer hold metres after this call.
    ASSERT_EQ(laea.Inverse(E, N, &E, &N, &C, &S), 0);
    EXPECT_EQ(C, 0.0);
    EXPECT_EQ(S, 0.0);
}

TEST(ProjectionLAEA, PointsWithoutImageGiveAStatus) {
    const ProjectionLAEA oblique(Europe(), kA, kE2);
    double x, y, C, S;
    // The point opposite the origin, a latitude beyond the pole, numbers that are not numbers.
    EXPECT_EQ(oblique.Forward(-170.0 * kDegree, -52.0 * kDegree, &x, &y, &C, &S),
              OP_OUTSIDE_CRS_TYPE_DOMAIN);
    // 1.6 radians is just beyond the pole, at about 1.5708.
    EXPECT_EQ(oblique.Forward(0.0, 1.6, &x, &y, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    EXPECT_EQ(oblique.Inverse(std::nan(""), 0.0, &x, &y, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    // Outside the disc of radius 2 Rq.
    EXPECT_EQ(oblique.Inverse(4321000.0 + 2.1 * oblique.Rq, 3210000.0, &x, &y, &C, &S),
              OP_OUTSIDE_CRS_TYPE_DOMAIN);
    // The polar aspect is tried separately, with a point straight down the northing axis, so that
    // the limit of 2 Rq is checked there too.
    const ProjectionLAEA north(Europe(0.0, 90.0), kA, kE2);
    EXPECT_EQ(north.Inverse(4321000.0, 3210000.0 - 2.1 * north.Rq, &x, &y, &C, &S),
              OP_OUTSIDE_CRS_TYPE_DOMAIN);
}

TEST(ProjectionLAEA, InverseLongitudeIsReducedWhateverTheCentralMeridian) {
    const ProjectionLAEA pacific(Europe(170.0, 0.0), kA, kE2);
    double E, N, C, S, lon, lat;
    ASSERT_EQ(pacific.Forward(-170.0 * kDegree, 10.0 * kDegree, &E, &N, &C, &S), 0);
    ASSERT_EQ(pacific.Inverse(E, N, &lon, &lat, &C, &S), 0);
    // The point lies 20 degrees east of the central meridian. Adding gives 170 + 20 = 190, which
    // must come back as 190 - 360 = -170.
    EXPECT_NEAR(lon / kDegree, -170.0, 1e-10);
}

TEST(ProjectionLAEA, RoundTripsInEveryAspectOnTheEllipsoidAndTheSphere) {
    EXPECT_GT(ExpectRoundTrips(ProjectionLAEA(Europe(), kA, kE2), -60.0, 80.0, -30.0, 90.0), 0);
    EXPECT_GT(ExpectRoundTrips(ProjectionLAEA(Europe(0.0, 0.0), kA, kE2), -90.0, 90.0, -89.0, 89.0),
              0);
    // The grid stops at 60 degrees south because the opposite pole has no single image: it spreads
    // over the whole edge of the disc. The south polar case below mirrors this.
    EXPECT_GT(
        ExpectRoundTrips(ProjectionLAEA(Europe(0.0, 90.0), kA, kE2), -180.0, 180.0, -60.0, 90.0),
        0);
    EXPECT_GT(
        ExpectRoundTrips(ProjectionLAEA(Europe(0.0, -90.0), kA, kE2), -180.0, 180.0, -90.0, 60.0),
        0);
    // A sphere has e2 = 0, where the usual authalic latitude formula, which divides by the
    // eccentricity, would be 0 / 0.
    EXPECT_GT(ExpectRoundTrips(ProjectionLAEA(Europe(-100.0, 45.0), 6370997.0, 0.0), -170.0, -30.0,
                               -30.0, 90.0),
              0);
}

TEST(ProjectionLAEA, RefusesParametersWithoutMeaning) {
    // The squared eccentricity is a column of its own because one fault lies in the ellipsoid and
    // not in the definition: with e2 = 1 the polar semi-axis shrinks to 0.
    const struct {
        const char* what;
        Conversion definition;
        double e2;
        int fault;
    } cases[] = {
        {"latitude of origin beyond the pole", Europe(10.0, 100.0), kE2,
         CONV_FAULT_LATITUDE_BEYOND_POLE},
        {"a squared eccentricity of 1", Europe(), 1.0, CONV_FAULT_ELLIPSOID},
        {"a Lambert method",
         MakeDefinition("LAEA2", "PRCM013from2Dto2D", 3.0, 46.5, 44.0, 49.0, 0.0, 0.0, 0.0), kE2,
         CONV_FAULT_METHOD},
    };
    for (const auto& c : cases) {
        try {
            ProjectionLAEA projection(c.definition, kA, c.e2);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::string& message) {
            EXPECT_EQ(message, "Conversion " + c.definition.id + " (" +
                                   c.definition.initParamMethodId +
                                   "): " + ConversionFault[c.fault])
                << c.what;
        }
    }
}

}  // namespace
