// Tests of the south polar stereographic projection against PROJ values and round trips.

#include "operations/projections/polar_stereographic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projection_fixture.h"

namespace {

// Tests three ways of fixing the same south polar projection: by a conformal sphere, by a scale
// factor at the pole and by a standard parallel. A small builder makes the definitions, with
// convergence and scale switched on, and the tests then compare grid positions, C and S with
// values known in closed form. One test calls the convergence and scale function directly for an
// oblique centre. Round trips and refused parameters close the file.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.0066943799901413165;  // WGS84

// The method name serves as the id too, so it appears twice in the error messages. K0 is passed as
// 0 where the method takes its scale from a parallel.
Conversion Stereo(const char* method, double lon0, double lat0, double k0) {
    Conversion definition =
        MakeDefinition(method, method, lon0, lat0, 0.0, 0.0, k0, 300000.0, 200000.0);
    definition.computeConvergenceScale = true;
    return definition;
}

TEST(ProjectionSouthPolarStereographic, ScaleFactorCaseMapsThePoleToTheFalseOrigin) {
    const ProjectionSouthPolarStereographic ups(Stereo("PRCM094from2Dto2D", 0.0, 0.0, 0.994), kA,
                                                kE2);
    double E, N, C, S, lon, lat;
    // Longitude 25 is arbitrary: at the pole the radius is 0, and any meridian must lead to the
    // false origin.
    ASSERT_EQ(ups.Forward(25.0 * kDegree, -kHalfPi, &E, &N, &C, &S), 0);
    EXPECT_NEAR(E, 300000.0, 1e-9);
    EXPECT_NEAR(N, 200000.0, 1e-9);
    // S is in parts per million, so a scale factor of 0.994 at the pole reads as -6000.
    EXPECT_NEAR(S, (0.994 - 1.0) * 1000000.0, 1e-6);
    ASSERT_EQ(ups.Inverse(300000.0, 200000.0, &lon, &lat, &C, &S), 0);
    EXPECT_NEAR(lat, -kHalfPi, 1e-15);
    // The pole has no longitude of its own; the expected 0 is also the central meridian of this
    // definition.
    EXPECT_EQ(lon, 0.0);
}

TEST(ProjectionSouthPolarStereographic, StandardParallelCaseIsTrueToScaleOnItsParallel) {
    const ProjectionSouthPolarStereographic stereo(Stereo("PRCM095from2Dto2D", 140.0, -67.0, 0.0),
                                                   kA, kE2);
    double E, N, C, S;
    // Unlike in the scale factor case, the false origin belongs to the point at LAMBDA0 and PHI0,
    // not to the pole.
    ASSERT_EQ(stereo.Forward(140.0 * kDegree, -67.0 * kDegree, &E, &N, &C, &S), 0);
    EXPECT_NEAR(E, 300000.0, 1e-9);  // the false origin lies on the standard parallel
    EXPECT_NEAR(N, 200000.0, 1e-9);
    // Scale depends on latitude alone in the polar aspect, so it must be true right round the
    // parallel and not only at the central meridian. The tolerance is 1e-14 in the scale factor.
    for (double lon : {-180.0, -100.0, 0.0, 37.5, 140.0, 179.0}) {
        ASSERT_EQ(stereo.Forward(lon * kDegree, -67.0 * kDegree, &E, &N, &C, &S), 0);
        EXPECT_NEAR(S, 0.0, 1e-8) << lon;
    }
}

TEST(ProjectionSouthPolarStereographic, ConvergenceIsTheLongitudeDifference) {
    // Grid north points from the pole along the central meridian; at 30 degrees east of it true
    // north (away from the south pole) is turned 30 degrees clockwise from grid north.
    for (const char* method : {"PRCM094from2Dto2D", "PRCM095from2Dto2D"}) {
        // Both methods get the same latitude and scale factor, though they use them differently,
        // because the convergence must depend on neither.
        const ProjectionSouthPolarStereographic stereo(Stereo(method, 10.0, -71.0, 0.994), kA, kE2);
        for (double dLon : {-150.0, -30.0, 0.0, 30.0, 120.0}) {
            double E, N, C, S;
            ASSERT_EQ(stereo.Forward((10.0 + dLon) * kDegree, -75.0 * kDegree, &E, &N, &C, &S), 0);
            // The sign is the reverse of the northern cone's: longitude 40 with the central
            // meridian at 10 gives +30. It agrees with the conic rule -n times the difference when
            // n = -1.
            EXPECT_NEAR(C / kDegree, dLon, 1e-12) << method << " " << dLon;
        }
    }
}

TEST(StereoConvergenceScale, ObliqueAspectOnTheSphereIsTheClosedForm) {
    // Stereographic projection of the unit-scale sphere centred on latitude 30:
    // k = 2 / (1 + sin phiC sin phi + cos phiC cos phi cos lambda).
    const double phiC = 30.0 * kDegree;
    for (double lon : {-60.0, -10.0, 0.0, 45.0}) {
        for (double lat : {-20.0, 10.0, 30.0, 70.0}) {
            const double lambda = lon * kDegree, phi = lat * kDegree;
            double C, S;
            StereoConvergenceScale(1.0, lambda, phi, 0.0, 0.0, 1.0, 1.0, 0.0, phiC, &C, &S);
            // At the centre itself, lambda = 0 and phi = 30, the denominator is 1 + sin^2 + cos^2
            // = 2 and k is 1. The grid keeps away from the antipode, where the denominator
            // vanishes.
            const double k = 2.0 / (1.0 + std::sin(phiC) * std::sin(phi) +
                                    std::cos(phiC) * std::cos(phi) * std::cos(lambda));
            EXPECT_NEAR(1.0 + S / 1000000.0, k, 1e-12) << lon << " " << lat;
        }
    }
}

TEST(ProjectionSouthPolarStereographic, FarSideOfTheCentralMeridianComesBack) {
    // A point straight below the pole on the grid (E = xs, N < ys) lies on the meridian opposite
    // the central meridian.
    const ProjectionSouthPolarStereographic stereo(Stereo("PRCM094from2Dto2D", 0.0, 0.0, 0.994), kA,
                                                   kE2);
    double lon, lat, C, S;
    ASSERT_EQ(stereo.Inverse(stereo.xs, stereo.ys - 500000.0, &lon, &lat, &C, &S), 0);
    // Must be +pi exactly: -pi is the same meridian but lies outside the half-open range (-pi,
    // pi].
    EXPECT_EQ(lon, kPi);
    ASSERT_EQ(stereo.Inverse(stereo.xs, stereo.ys + 500000.0, &lon, &lat, &C, &S), 0);
    EXPECT_EQ(lon, 0.0);
    // 500 km on the grid is about 4.5 degrees from the pole, so the latitude is near -85.5.
    EXPECT_LT(lat, -85.0 * kDegree);
}

// The north pole is the centre of projection and goes to infinity. A latitude of -1.6 lies beyond
// the south pole at about -1.5708, and a NaN easting must give the same status.
TEST(ProjectionSouthPolarStereographic, NorthPoleHasNoImage) {
    const ProjectionSouthPolarStereographic stereo(Stereo("PRCM095from2Dto2D", 0.0, -71.0, 0.0), kA,
                                                   kE2);
    double E, N, C, S;
    EXPECT_EQ(stereo.Forward(0.0, kHalfPi, &E, &N, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    EXPECT_EQ(stereo.Forward(0.0, -1.6, &E, &N, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    EXPECT_EQ(stereo.Inverse(std::nan(""), 0.0, &E, &N, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
}

TEST(ProjectionSouthPolarStereographic, RoundTripsInEachCase) {
    const ProjectionSouthPolarStereographic sphereCase(
        Stereo("PRCM093from2Dto2D", 140.0, -67.0, 0.99), kA, kE2);
    // Makes sure that the conformal sphere case runs with a real power; with an exponent of 1 the
    // round trip below would not exercise it.
    EXPECT_NE(sphereCase.exponent, 1.0);
    // The south pole is part of the box. Its longitude cannot come back, but the helper weighs
    // longitude errors by cos(lat), which is almost 0 there.
    EXPECT_GT(ExpectRoundTrips(sphereCase, -180.0, 180.0, -90.0, -30.0), 0);
    EXPECT_GT(ExpectRoundTrips(ProjectionSouthPolarStereographic(
                                   Stereo("PRCM094from2Dto2D", 0.0, 0.0, 0.994), kA, kE2),
                               -180.0, 180.0, -90.0, 20.0),
              0);
    EXPECT_GT(ExpectRoundTrips(ProjectionSouthPolarStereographic(
                                   Stereo("PRCM095from2Dto2D", -45.0, -71.0, 0.0), kA, kE2),
                               -180.0, 180.0, -90.0, 20.0),
              0);
}

// What is required depends on the method: the scale factor case accepts PHI0 = 0 but needs K0, the
// standard parallel case is the other way round, and the conformal sphere case needs both. A
// standard parallel at the pole has radius 0 and cannot fix a scale.
TEST(ProjectionSouthPolarStereographic, RefusesParametersWithoutMeaning) {
    const struct {
        const char* what;
        Conversion definition;
        int fault;
    } cases[] = {
        {"scale factor case without scale factor", Stereo("PRCM094from2Dto2D", 0.0, 0.0, 0.0),
         CONV_FAULT_SCALE_FACTOR},
        {"conformal sphere case without scale factor", Stereo("PRCM093from2Dto2D", 0.0, -70.0, 0.0),
         CONV_FAULT_SCALE_FACTOR},
        {"conformal sphere case at the pole", Stereo("PRCM093from2Dto2D", 0.0, -90.0, 1.0),
         CONV_FAULT_LATITUDE_OF_ORIGIN},
        {"standard parallel at the pole", Stereo("PRCM095from2Dto2D", 0.0, -90.0, 0.0),
         CONV_FAULT_LATITUDE_OF_ORIGIN},
        {"a transverse Mercator method", Stereo("PRCM020from2Dto2D", 0.0, 0.0, 1.0),
         CONV_FAULT_METHOD},
    };
    for (const auto& c : cases) {
        try {
            ProjectionSouthPolarStereographic projection(c.definition, kA, kE2);
            // Getting here means that the constructor accepted the row; the loop still goes on to
            // the others.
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
