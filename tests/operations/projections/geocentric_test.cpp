// Tests of geocentric and geographic conversions, rotations and vertical models.

#include "operations/projections/geocentric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "operations/projections/latitude.h"

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.006694380022900787;  // GRS80
const double kB = kA * std::sqrt(1.0 - kE2);

TEST(GeocentricToGeographic, RoundTripsGeographicPoints) {
    for (double h : {-10000.0, -50.0, 0.0, 1000.0, 10000.0}) {
        for (double lat = -90.0; lat <= 90.0; lat += 7.5) {
            for (double lon = -180.0; lon <= 180.0; lon += 22.5) {
                double X, Y, Z, lonBack, latBack, hBack;
                GeographicToGeocentric(kA, kE2, lon * kDegree, lat * kDegree, h, &X, &Y, &Z);
                GeocentricToGeographic(X, Y, Z, kA, kE2, &lonBack, &latBack, &hBack);
                SCOPED_TRACE(std::to_string(lon) + " " + std::to_string(lat) + " " +
                             std::to_string(h));
                // The one pass of Bowring's formula leaves up to 1.6 micrometres in latitude.
                EXPECT_NEAR((latBack - lat * kDegree) * kA, 0.0, 2e-6);
                EXPECT_NEAR(hBack, h, 5e-9);
                EXPECT_GT(lonBack, -kPi);
                EXPECT_LE(lonBack, kPi);
                if (std::fabs(lat) < 90.0) {
                    EXPECT_NEAR(std::remainder(lonBack - lon * kDegree, kTwoPi) * kA *
                                    std::cos(lat * kDegree),
                                0.0, 5e-9);
                }
            }
        }
    }
}

// PROJ's geocentric coordinates of points from 10 km below the ellipsoid to 10 000 km above it and
// from pole to pole (tests/data/projections/geocentric_heights.txt, written by
// make_geocentric_heights.sh with cct +proj=cart, to the micrometre).
struct GeocentricRow {
    double lon, lat, h, X, Y, Z;
};

std::vector<GeocentricRow> GeocentricHeights() {
    std::ifstream in(std::string(ORVEX_TEST_DATA_DIR) + "/projections/geocentric_heights.txt");
    std::vector<GeocentricRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GeocentricRow row{};
        if (fields >> row.lon >> row.lat >> row.h >> row.X >> row.Y >> row.Z) rows.push_back(row);
    }
    return rows;
}

TEST(GeocentricToGeographic, MatchesProjFromBelowTheEllipsoidToTenThousandKilometres) {
    const std::vector<GeocentricRow> rows = GeocentricHeights();
    ASSERT_EQ(rows.size(), 912u);
    // The one pass leaves up to 1.6 micrometres in latitude; PROJ's coordinates are rounded to
    // the micrometre.
    constexpr double kMetres = 3e-6;
    for (const GeocentricRow& r : rows) {
        SCOPED_TRACE(std::to_string(r.lon) + " " + std::to_string(r.lat) + " " +
                     std::to_string(r.h));
        double lon, lat, h;
        GeocentricToGeographic(r.X, r.Y, r.Z, kA, kE2, &lon, &lat, &h);
        EXPECT_NEAR((lat - r.lat * kDegree) * kA, 0.0, kMetres);
        EXPECT_NEAR(h, r.h, kMetres);
        EXPECT_GT(lon, -kPi);
        EXPECT_LE(lon, kPi);
        // The longitude as an arc of the point's own parallel (none on the axis).
        const double p = std::hypot(r.X, r.Y);
        if (p > 0.0) {
            EXPECT_NEAR(std::remainder(lon - r.lon * kDegree, kTwoPi) * p, 0.0, kMetres);
        }
        // The forward conversion of the same point.
        double X, Y, Z;
        GeographicToGeocentric(kA, kE2, r.lon * kDegree, r.lat * kDegree, r.h, &X, &Y, &Z);
        EXPECT_NEAR(X, r.X, 1e-6);
        EXPECT_NEAR(Y, r.Y, 1e-6);
        EXPECT_NEAR(Z, r.Z, 1e-6);
    }
}

TEST(GeocentricToGeographic, PolarAxisAntimeridianAndGeocentreGiveNumbers) {
    double lon, lat, h;
    for (double Z : {kB + 100.0, -(kB + 100.0), kB - 50.0}) {
        GeocentricToGeographic(0.0, 0.0, Z, kA, kE2, &lon, &lat, &h);
        EXPECT_EQ(lon, 0.0);
        EXPECT_EQ(lat, std::copysign(kHalfPi, Z));
        EXPECT_NEAR(h, std::fabs(Z) - kB, 1e-9);
    }
    // 180 degrees: X < 0 and Y = +0 or -0, where p + X is 0.
    for (double Y : {0.0, -0.0}) {
        GeocentricToGeographic(-kA - 10.0, Y, 0.0, kA, kE2, &lon, &lat, &h);
        EXPECT_EQ(lon, kPi);
        EXPECT_EQ(lat, 0.0);
        EXPECT_NEAR(h, 10.0, 1e-9);
    }
    GeocentricToGeographic(0.0, 0.0, 0.0, kA, kE2, &lon, &lat, &h);
    EXPECT_FALSE(std::isnan(lon) || std::isnan(lat) || std::isnan(h));
}

// Points whose squares leave the range of doubles keep their angles and their height: the result
// of a huge scale is seen as huge, never as a point at the geocentre (h = -a). Closed form: seen
// from that far the ellipsoid is a point, so that lambda = atan2(Y, X), phi = atan2(Z, p) with
// p = sqrt(X^2 + Y^2), and h = sqrt(p^2 + Z^2), to the precision of the doubles.
TEST(GeocentricToGeographic, FarPointsKeepTheirDirectionAndDistance) {
    const struct {
        double X, Y, Z;
    } rows[] = {
        {4.5e300, 2.0e299, 4.6e300},    // a 1e300-ppm scale of a point in France
        {-3.0e307, 1.0e307, -2.0e307},  // squares beyond the largest double
        {1.0e200, -1.0e200, 0.0},       // on the equator
        {1.0e155, 0.0, 1.0e155},        // squares just beyond 1e308
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.X) + " " + std::to_string(row.Y) + " " +
                     std::to_string(row.Z));
        double lon, lat, h;
        GeocentricToGeographic(row.X, row.Y, row.Z, kA, kE2, &lon, &lat, &h);
        // Distances by scaled components, so that the reference itself does not overflow.
        const double unit = std::fmax(std::fabs(row.X), std::fabs(row.Z));
        const double x = row.X / unit, y = row.Y / unit, z = row.Z / unit;
        const double p = std::sqrt(x * x + y * y);
        EXPECT_NEAR(lon, std::atan2(y, x), 1e-15);
        EXPECT_NEAR(lat, std::atan2(z, p), 1e-15);
        EXPECT_NEAR(h / unit, std::sqrt(p * p + z * z), 1e-14);
    }
    // The height of a point beyond the largest double is infinite; its angles are those of its
    // direction (45 degrees east, atan(1 / sqrt 2) north).
    double lon, lat, h;
    GeocentricToGeographic(1.5e308, 1.5e308, 1.5e308, kA, kE2, &lon, &lat, &h);
    EXPECT_NEAR(lon, kPi / 4.0, 1e-15);
    EXPECT_NEAR(lat, std::atan(1.0 / std::sqrt(2.0)), 1e-15);
    EXPECT_EQ(h, std::numeric_limits<double>::infinity());
    // Within 1e-150 m of the geocentre the longitude is still that of the point, and the height
    // is -a plus the distance along the equator.
    GeocentricToGeographic(1e-200, 1e-200, 0.0, kA, kE2, &lon, &lat, &h);
    EXPECT_NEAR(lon, kPi / 4.0, 1e-15);
    EXPECT_NEAR(h, -kA, 1e-9);
}

TEST(GeographicToGeocentric, EquatorAndPole) {
    double X, Y, Z;
    GeographicToGeocentric(kA, kE2, 0.0, 0.0, 10.0, &X, &Y, &Z);
    EXPECT_EQ(X, kA + 10.0);
    EXPECT_EQ(Y, 0.0);
    EXPECT_EQ(Z, 0.0);
    GeographicToGeocentric(kA, kE2, 1.0, kHalfPi, 10.0, &X, &Y, &Z);
    EXPECT_NEAR(std::hypot(X, Y), 0.0, 1e-9);
    EXPECT_NEAR(Z, kB + 10.0, 1e-9);
}

TEST(RotateAboutAxis, TurnsAboutEachAxisAndIgnoresOtherLetters) {
    const double t = 0.3, c = std::cos(t), s = std::sin(t);
    const struct {
        char axis;
        double x, y, z;
    } cases[] = {{'x', 1.0, 2.0 * c + 3.0 * s, 3.0 * c - 2.0 * s},
                 {'X', 1.0, 2.0 * c + 3.0 * s, 3.0 * c - 2.0 * s},
                 {'y', 1.0 * c - 3.0 * s, 2.0, 1.0 * s + 3.0 * c},
                 {'Y', 1.0 * c - 3.0 * s, 2.0, 1.0 * s + 3.0 * c},
                 {'z', 1.0 * c + 2.0 * s, 2.0 * c - 1.0 * s, 3.0},
                 {'Z', 1.0 * c + 2.0 * s, 2.0 * c - 1.0 * s, 3.0},
                 {'w', -7.0, -7.0, -7.0},
                 {'\0', -7.0, -7.0, -7.0}};
    for (const auto& expected : cases) {
        double x = -7.0, y = -7.0, z = -7.0;
        RotateAboutAxis(expected.axis, t, 1.0, 2.0, 3.0, &x, &y, &z);
        EXPECT_DOUBLE_EQ(x, expected.x) << expected.axis;
        EXPECT_DOUBLE_EQ(y, expected.y) << expected.axis;
        EXPECT_DOUBLE_EQ(z, expected.z) << expected.axis;
    }
    // A quarter turn about z takes the x axis to minus y (the frame turns, not the vector).
    double x, y, z;
    RotateAboutAxis('z', kHalfPi, 1.0, 0.0, 0.0, &x, &y, &z);
    EXPECT_NEAR(x, 0.0, 1e-16);
    EXPECT_EQ(y, -1.0);
}

TEST(VerticalOffsetSlope, ConstantAtItsOriginAndSlopesPerMetre) {
    const double c3 = 0.05, c4 = 0.8;
    EXPECT_EQ(VerticalOffsetSlope(1.25, 2e-6, -3e-6, c3, c4, kA, kE2, c3, c4), 1.25);
    // On the equator of the sphere an arc of 1e-4 rad is a * 1e-4 metres, east and north alike.
    EXPECT_NEAR(VerticalOffsetSlope(1.0, 0.0, 2e-6, 0.0, 0.0, kA, 0.0, 1e-4, 0.0),
                1.0 + 2e-6 * kA * 1e-4, 1e-12);
    EXPECT_NEAR(VerticalOffsetSlope(1.0, 2e-6, 0.0, 0.0, 0.0, kA, 0.0, 0.0, 1e-4),
                1.0 + 2e-6 * kA * 1e-4, 1e-12);
}

TEST(MetricToAngularShift, DividesByTheArcsOfTheSpacings) {
    double north, east;
    // Sphere, equator: arcs a dphi and a dlambda.
    MetricToAngularShift(kA, 0.0, 0.0, 1e-3, 2e-3, 0.5, 0.25, &north, &east);
    EXPECT_DOUBLE_EQ(north, 0.25 / (kA * 1e-3));
    EXPECT_DOUBLE_EQ(east, 0.5 / (kA * 2e-3));
    // Ellipsoid at 45 degrees: meridian radius a (1 - e2) / (1 - e2 sin^2)^(3/2), parallel radius
    // N cos phi.
    const double phi = 45.0 * kDegree, w = 1.0 - kE2 * 0.5;
    MetricToAngularShift(kA, kE2, phi, 1e-3, 1e-3, 1.0, 1.0, &north, &east);
    EXPECT_NEAR(north, 1.0 / (kA * (1.0 - kE2) / std::pow(w, 1.5) * 1e-3), 1e-15);
    EXPECT_NEAR(east, 1.0 / (kA / std::sqrt(w) * std::cos(phi) * 1e-3), 1e-15);
}

}  // namespace
