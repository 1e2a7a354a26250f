// Tests of the functions of latitude against closed forms.

#include "operations/projections/latitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the isometric latitude, its inverse, the grand normal and the longitude reduction as
// plain functions of radians. The forward function is held to a second, direct formula, and its
// results are then fed to the inverse, so an error in the forward function can show in both tests.
// Exact comparison is kept for results that must come out unrounded, such as the poles.
constexpr double kDegree = 0.017453292519943295;
constexpr double kWgs84E2 = 0.0066943799901413165;

// The isometric latitude as its textbook form writes it.
double TextbookIsometric(double phi, double e2) {
    const double e = std::sqrt(e2);
    const double s = std::sin(phi);
    // With e2 = 0 the second term is zero and the sphere's form remains.
    return std::log(std::tan(kQuarterPi + phi / 2.0)) +
           (e / 2.0) * std::log((1.0 - e * s) / (1.0 + e * s));
}

TEST(IsometricLatitude, IsTheTextbookFunction) {
    EXPECT_EQ(IsometricLatitude(0.0, kWgs84E2), 0.0);
    for (double e2 : {0.0, kWgs84E2, 0.5}) {
        // Stops a degree short of the poles, where the tangent tends to 0 or grows without bound
        // and its logarithm with it.
        for (double degrees = -89.0; degrees <= 89.0; degrees += 1.0) {
            const double phi = degrees * kDegree;
            EXPECT_NEAR(IsometricLatitude(phi, e2), TextbookIsometric(phi, e2), 1e-12)
                << e2 << " " << degrees;
            EXPECT_EQ(IsometricLatitude(-phi, e2), -IsometricLatitude(phi, e2));
        }
    }
}

TEST(LatitudeFromIsometric, InvertsTheIsometricLatitude) {
    for (double e2 : {0.0, kWgs84E2, 0.0068034876462998994, 0.3}) {
        for (double degrees = -89.999; degrees < 90.0; degrees += 0.7) {
            const double phi = degrees * kDegree;
            EXPECT_NEAR(LatitudeFromIsometric(IsometricLatitude(phi, e2), e2), phi, 1e-12)
                << e2 << " " << degrees;
        }
    }
}

TEST(LatitudeFromIsometric, GivesThePolesAndReportsNoConvergence) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(LatitudeFromIsometric(infinity, kWgs84E2), kHalfPi);
    EXPECT_EQ(LatitudeFromIsometric(-infinity, kWgs84E2), -kHalfPi);
    // kHalfPi is itself rounded, so the forward value may be large rather than infinite; the way
    // back is allowed a few units in the last place.
    EXPECT_NEAR(LatitudeFromIsometric(IsometricLatitude(kHalfPi, kWgs84E2), kWgs84E2), kHalfPi,
                1e-15);
    // An input that is not a number ends at the iteration cap with a NaN, never a loop.
    EXPECT_TRUE(std::isnan(LatitudeFromIsometric(std::nan(""), kWgs84E2)));
    EXPECT_TRUE(std::isnan(LatitudeFromIsometric(std::nan(""), 0.0)));
}

TEST(GrandNormal, IsThePrimeVerticalRadius) {
    EXPECT_EQ(GrandNormal(0.0, 6378137.0, kWgs84E2), 6378137.0);
    // At the pole sin phi is 1, which leaves a / sqrt(1 - e2), about 6399593.6 m.
    EXPECT_NEAR(GrandNormal(kHalfPi, 6378137.0, kWgs84E2), 6378137.0 / std::sqrt(1.0 - kWgs84E2),
                1e-9);
}

TEST(NormalizeLongitude, ReducesToOneTurn) {
    const struct {
        double in, out;
    } cases[] = {{0.0, 0.0},
                 {1.0, 1.0},
                 {kPi, kPi},
                 {-kPi, kPi},
                 {1.5 * kPi, -0.5 * kPi},
                 {-1.5 * kPi, 0.5 * kPi},
                 {kTwoPi + 0.25, 0.25},
                 {-kTwoPi - 0.25, -0.25},
                 {7.0 * kPi, kPi},
                 {-3.0 * kPi, kPi}};
    for (const auto& c : cases) {
        EXPECT_NEAR(NormalizeLongitude(c.in), c.out, 1e-14) << c.in;
        // The range is half open: -pi must become pi, while 1.5 pi loses a turn and gives -0.5 pi.
        EXPECT_GT(NormalizeLongitude(c.in), -kPi) << c.in;
        EXPECT_LE(NormalizeLongitude(c.in), kPi) << c.in;
    }
    // An infinite longitude must stay infinite; std::remainder alone would turn it into a NaN.
    EXPECT_TRUE(std::isinf(NormalizeLongitude(std::numeric_limits<double>::infinity())));
}

}  // namespace
