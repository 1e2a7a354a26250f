// Tests of the transverse Mercator projection against PROJ values and round trips.

#include "operations/projections/tmerc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projection_fixture.h"

namespace {

// The length unit is the metre. kE2 is the squared eccentricity f(2 - f), with f =
// 1/298.257223563.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;  // WGS84

// The zeros before the scale factor are the latitude of origin and two standard parallels, which
// this method has no use for.
Conversion Utm(double centralMeridian, double falseNorthing = 0.0) {
    return MakeDefinition("UTM", "PRCM030from2Dto2D", centralMeridian, 0.0, 0.0, 0.0, 0.9996,
                          500000.0, falseNorthing);
}

TEST(TMercCoefficients, AreOneAndZerosOnTheSphereAndShareTheRectifyingRadius) {
    double M[5], F[5], I[5];
    MeridianArcCoefficients(0.0, M);
    TMercForwardCoefficients(0.0, F);
    TMercInverseCoefficients(0.0, I);
    // Exact equality is asked on purpose: with zero eccentricity a correction term has nothing to
    // contribute, not even a rounding error.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(M[k], k == 0 ? 1.0 : 0.0);
        EXPECT_EQ(F[k], k == 0 ? 1.0 : 0.0);
        EXPECT_EQ(I[k], k == 0 ? 1.0 : 0.0);
    }
    MeridianArcCoefficients(kE2, M);
    TMercForwardCoefficients(kE2, F);
    TMercInverseCoefficients(kE2, I);
    // The first coefficient scales the ellipsoid's axis to the rectifying radius. It must be bit
    // for bit the same in all three series, or the arc, the forward and the inverse computation
    // would work at slightly different scales. At the pole the periodic terms vanish, so the
    // quarter meridian depends on this coefficient alone.
    EXPECT_EQ(M[0], F[0]);
    EXPECT_EQ(M[0], I[0]);
    // The quarter meridian of WGS84 is 10001965.729 m.
    EXPECT_NEAR(kA * M[0] * kHalfPi, 10001965.729, 1e-3);
}

TEST(TMercForward, OnTheSphereIsTheClosedForm) {
    const double R = 6371000.0, k0 = 0.9999;
    for (double dLon : {-8.0, 0.0, 3.0, 20.0}) {
        for (double lat : {-70.0, -10.0, 0.0, 45.0, 80.0}) {
            const double dLambda = dLon * kDegree, phi = lat * kDegree;
            double E, N;
            ASSERT_EQ(TMercForward(0.0, R * k0, 100.0, 200.0, 0.0, dLambda, phi, &E, &N), 0);
            // At 45 N on the central meridian, for instance, atanh(0) leaves E = 100, and N = 200
            // + 6370362.9 x pi/4, about 5003471 m.
            EXPECT_NEAR(E, 100.0 + R * k0 * std::atanh(std::cos(phi) * std::sin(dLambda)), 1e-7);
            EXPECT_NEAR(N, 200.0 + R * k0 * std::atan2(std::tan(phi), std::cos(dLambda)), 1e-7);
        }
    }
}

TEST(ProjectionTMerc, OriginIsTheFalseOrigin) {
    const Conversion definition = MakeDefinition("BNG", "PRCM020from2Dto2D", -2.0, 49.0, 0.0, 0.0,
                                                 0.9996012717, 400000.0, -100000.0);
    // The origin lies at 49 N, so the scaled arc from the equator to 49 N has to be taken off the
    // northing for the false northing to come out here.
    const ProjectionTMerc grid(definition, 6377563.396, 0.0066705397616);
    double E, N, C, S;
    ASSERT_EQ(grid.Forward(-2.0 * kDegree, 49.0 * kDegree, &E, &N, &C, &S), 0);
    EXPECT_NEAR(E, 400000.0, 1e-9);
    // The meridian arc and the forward series agree to their order: a micrometre.
    EXPECT_NEAR(N, -100000.0, 1e-6);
}

TEST(ProjectionTMerc, ConvergenceAndScaleOnAndOffTheCentralMeridian) {
    Conversion definition = Utm(3.0);
    // The flag is set before the projection is built from the definition.
    definition.computeConvergenceScale = true;
    const ProjectionTMerc utm(definition, kA, kE2);
    double E, N, C, S;
    for (double lat : {-80.0, -30.0, 0.0, 45.0, 84.0}) {
        ASSERT_EQ(utm.Forward(3.0 * kDegree, lat * kDegree, &E, &N, &C, &S), 0);
        EXPECT_NEAR(C, 0.0, 1e-15);
        // The scale comes out as parts per million of deviation from 1, so 0.9996 gives -400.
        EXPECT_NEAR(S, (0.9996 - 1.0) * 1000000.0, 1e-6);
        // E and N are both input and output of this call. Afterwards they hold longitude and
        // latitude, and the next pass computes them anew.
        ASSERT_EQ(utm.Inverse(E, N, &E, &N, &C, &S), 0);
        EXPECT_NEAR(C, 0.0, 1e-12);
        EXPECT_NEAR(S, -400.0, 1e-6);
    }
    // True north from grid north: negative east of the central meridian in the north, positive
    // in the south, the opposite west of it.
    const struct {
        double lon, lat, sign;
    } sides[] = {{6.0, 45.0, -1.0}, {0.0, 45.0, 1.0}, {6.0, -45.0, 1.0}, {0.0, -45.0, -1.0}};
    for (const auto& side : sides) {
        ASSERT_EQ(utm.Forward(side.lon * kDegree, side.lat * kDegree, &E, &N, &C, &S), 0);
        // Multiplying by the expected sign turns both directions into one test for a positive
        // value. C is in radians, hence the division by kDegree below.
        EXPECT_GT(side.sign * C, 0.0) << side.lon << " " << side.lat;
        // About dlambda sin phi: 2.1 degrees at 3 degrees from the central meridian and 45 N.
        EXPECT_NEAR(std::fabs(C) / kDegree, 2.1223, 1e-4);
    }
}

TEST(ProjectionTMerc, InverseLongitudeIsReducedWhateverTheCentralMeridian) {
    // Zone 60 (central meridian 177 E): a point at 178 W is 5 degrees east of it and comes back as
    // -178, not 182.
    const ProjectionTMerc utm(Utm(177.0), kA, kE2);
    double E, N, C, S, lon, lat;
    // The plain difference -178 - 177 is -355 degrees. It has to be reduced to +5 for the point to
    // fall east of the false easting.
    ASSERT_EQ(utm.Forward(-178.0 * kDegree, 10.0 * kDegree, &E, &N, &C, &S), 0);
    EXPECT_GT(E, 500000.0);
    ASSERT_EQ(utm.Inverse(E, N, &lon, &lat, &C, &S), 0);
    EXPECT_NEAR(lon / kDegree, -178.0, 1e-10);
    // The longitudes run from 171 to 183 and so cross the 180 degree meridian. The count 81 is 9 x
    // 9, the full grid.
    EXPECT_EQ(ExpectRoundTrips(utm, 171.0, -177.0 + 360.0, -80.0, 84.0, 9), 81);
}

TEST(ProjectionTMerc, PolesAndPointsWithoutImage) {
    const ProjectionTMerc utm(Utm(3.0), kA, kE2);
    double E, N, C, S, lon, lat;
    // All meridians meet at the pole, so a longitude 37 degrees off the central one still gives
    // the false easting.
    ASSERT_EQ(utm.Forward(40.0 * kDegree, kHalfPi, &E, &N, &C, &S), 0);
    EXPECT_NEAR(E, 500000.0, 1e-6);
    EXPECT_NEAR(N, 0.9996 * 10001965.729, 1e-3);
    ASSERT_EQ(utm.Inverse(E, N, &lon, &lat, &C, &S), 0);
    // The longitude is not compared, since it has no meaning at the pole.
    EXPECT_NEAR(lat, kHalfPi, 1e-12);
    // 90 degrees from the central meridian on the equator is at infinity.
    EXPECT_EQ(utm.Forward(93.0 * kDegree, 0.0, &E, &N, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    // 1.6 radians is just beyond the pole, at about 1.5708.
    EXPECT_EQ(utm.Forward(0.0, 1.6, &E, &N, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    EXPECT_EQ(utm.Inverse(std::nan(""), 0.0, &lon, &lat, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
}

TEST(ProjectionTMerc, RoundTripsOverItsDomain) {
    const ProjectionTMerc utm(Utm(3.0), kA, kE2);
    EXPECT_GT(ExpectRoundTrips(utm, -3.0, 9.0, -84.0, 84.0, 31), 0);
    // The false northing of 10000000 m keeps the northings positive south of the equator.
    const ProjectionTMerc south(Utm(-45.0, 10000000.0), kA, kE2);
    EXPECT_GT(ExpectRoundTrips(south, -51.0, -39.0, -80.0, 0.0), 0);
}

TEST(ProjectionTMerc, RefusesParametersWithoutMeaning) {
    const struct {
        const char* what;
        Conversion definition;
        // This is an index into ConversionFault, from which the expected message takes its ending.
        int fault;
    } cases[] = {
        {"no scale factor",
         MakeDefinition("TM0", "PRCM020from2Dto2D", 3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0),
         CONV_FAULT_SCALE_FACTOR},
        {"negative scale factor",
         MakeDefinition("TM1", "PRCM030from2Dto2D", 3.0, 0.0, 0.0, 0.0, -0.9996, 0.0, 0.0),
         CONV_FAULT_SCALE_FACTOR},
        {"latitude of origin beyond the pole",
         MakeDefinition("TM2", "PRCM030from2Dto2D", 3.0, 95.0, 0.0, 0.0, 0.9996, 0.0, 0.0),
         CONV_FAULT_LATITUDE_BEYOND_POLE},
        {"a Lambert method",
         MakeDefinition("TM3", "PRCM013from2Dto2D", 3.0, 46.5, 44.0, 49.0, 0.0, 0.0, 0.0),
         CONV_FAULT_METHOD},
    };
    for (const auto& c : cases) {
        try {
            ProjectionTMerc projection(c.definition, kA, kE2);
            // The constructor itself has to throw. ADD_FAILURE records the miss and lets the
            // remaining cases run.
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
