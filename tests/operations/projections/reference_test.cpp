// Every projection and the geocentric conversion against PROJ's values in
// tests/data/projections/reference.txt (the PROJ command of each block stands above it there).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "operations/projections/factory.h"
#include "operations/projections/geocentric.h"
#include "projection_fixture.h"

namespace {

// Compares the projections made by the factory, and the geocentric conversion, with the rows of
// the reference table. The table is read once, on the first call of this function, and the tests
// share it unchanged. Forward and inverse each start from reference values, not from each other's
// results, so that errors in the pair cannot cancel out. Table angles are in degrees and are
// converted at each call.
const ReferenceTable& Table() {
    static const ReferenceTable table = ReadReferenceTable();
    return table;
}

constexpr double kMetreTolerance = 1e-3;        // easting, northing against PROJ
// On the ground 1e-9 degrees is about 0.1 mm.
constexpr double kDegreeTolerance = 1e-9;       // longitude, latitude against PROJ
constexpr double kConvergenceTolerance = 1e-6;  // degrees
constexpr double kScaleTolerance = 1e-8;        // scale factor, PROJ's last printed digit

// An unreadable file gives an empty table, over which the loops of the other tests would run zero
// times and pass. This test turns that into a failure.
TEST(ProjectionReference, TableIsRead) {
    ASSERT_FALSE(Table().projections.empty());
    for (const ReferenceProjection& projection : Table().projections) {
        EXPECT_FALSE(projection.points.empty()) << projection.name;
    }
    EXPECT_FALSE(Table().geocentric.empty());
}

TEST(ProjectionReference, ForwardMatchesProj) {
    for (const ReferenceProjection& projection : Table().projections) {
        const std::unique_ptr<Conversion> conversion =
            MakeProjection(projection.definition, projection.a, projection.e2);
        for (const ReferencePoint& p : projection.points) {
            SCOPED_TRACE(projection.name + " at " + std::to_string(p.lon) + " " +
                         std::to_string(p.lat));
            double E = 0, N = 0, C = 0, S = 0;
            // A failed ASSERT leaves the whole test, so later points and projections are not
            // tried; the trace names the point where it stopped.
            ASSERT_EQ(conversion->Forward(p.lon * kDegree, p.lat * kDegree, &E, &N, &C, &S), 0);
            EXPECT_NEAR(E, p.E, kMetreTolerance);
            EXPECT_NEAR(N, p.N, kMetreTolerance);
            if (!std::isnan(p.k)) {
                // This system's convergence is true north from grid north: PROJ's, negated.
                if (std::fabs(p.lat) < 90.0) {
                    EXPECT_NEAR(AngleDifferenceDegrees(C / kDegree, -p.convergence), 0.0,
                                kConvergenceTolerance);
                }
                // Turns parts per million back into a factor: S = -400 stands for 0.9996.
                EXPECT_NEAR(1.0 + S / 1000000.0, p.k, kScaleTolerance);
            } else {
                // A "-" in the table is read as NaN and means that there is no scale to compare.
                // The definition still asks for convergence and scale, so the projection itself
                // must answer with zeros.
                EXPECT_EQ(C, 0.0);
                EXPECT_EQ(S, 0.0);
            }
        }
    }
}

TEST(ProjectionReference, InverseMatchesProj) {
    for (const ReferenceProjection& projection : Table().projections) {
        const std::unique_ptr<Conversion> conversion =
            MakeProjection(projection.definition, projection.a, projection.e2);
        for (const ReferencePoint& p : projection.points) {
            SCOPED_TRACE(projection.name + " at " + std::to_string(p.lon) + " " +
                         std::to_string(p.lat));
            double lon = 0, lat = 0, C = 0, S = 0;
            ASSERT_EQ(conversion->Inverse(p.E, p.N, &lon, &lat, &C, &S), 0);
            EXPECT_NEAR(lat / kDegree, p.lat, kDegreeTolerance);
            // Every inverse gives its longitude in (-180, 180].
            EXPECT_GT(lon, -kPi);
            // Checked apart from the comparison below, which works modulo 360 degrees and would
            // accept 181 in place of -179.
            EXPECT_LE(lon, kPi);
            if (std::fabs(p.lat) < 90.0) {
                // Meridians draw together towards the poles, so the tolerance grows by 1 /
                // cos(lat) to stay the same length on the ground: at 60 degrees it is 2e-9. At a
                // pole longitude means nothing and is skipped.
                EXPECT_NEAR(AngleDifferenceDegrees(lon / kDegree, p.lon), 0.0,
                            kDegreeTolerance / std::cos(p.lat * kDegree));
            }
            if (!std::isnan(p.k)) {
                if (std::fabs(p.lat) < 90.0) {
                    EXPECT_NEAR(AngleDifferenceDegrees(C / kDegree, -p.convergence), 0.0,
                                kConvergenceTolerance);
                }
                EXPECT_NEAR(1.0 + S / 1000000.0, p.k, kScaleTolerance);
            }
        }
    }
}

TEST(ProjectionReference, GeographicToGeocentricMatchesProj) {
    const ReferenceTable& table = Table();
    for (const ReferenceGeocentric& p : table.geocentric) {
        SCOPED_TRACE(std::to_string(p.lon) + " " + std::to_string(p.lat) + " " +
                     std::to_string(p.h));
        double X = 0, Y = 0, Z = 0;
        // The geocentric rows share the one ellipsoid stored in the table, whereas each projection
        // carries its own.
        GeographicToGeocentric(table.a, table.e2, p.lon * kDegree, p.lat * kDegree, p.h, &X, &Y,
                               &Z);
        EXPECT_NEAR(X, p.X, kMetreTolerance);
        EXPECT_NEAR(Y, p.Y, kMetreTolerance);
        EXPECT_NEAR(Z, p.Z, kMetreTolerance);
    }
}

TEST(ProjectionReference, GeocentricToGeographicMatchesProj) {
    const ReferenceTable& table = Table();
    for (const ReferenceGeocentric& p : table.geocentric) {
        SCOPED_TRACE(std::to_string(p.lon) + " " + std::to_string(p.lat) + " " +
                     std::to_string(p.h));
        double lon = 0, lat = 0, h = 0;
        GeocentricToGeographic(p.X, p.Y, p.Z, table.a, table.e2, &lon, &lat, &h);
        EXPECT_NEAR(lat / kDegree, p.lat, kDegreeTolerance);
        EXPECT_NEAR(h, p.h, kMetreTolerance);
        EXPECT_GT(lon, -kPi);
        EXPECT_LE(lon, kPi);
        // On the polar axis X and Y give no direction, so only the range of the longitude is
        // checked there, not its value.
        if (std::fabs(p.lat) < 90.0) {
            EXPECT_NEAR(AngleDifferenceDegrees(lon / kDegree, p.lon), 0.0,
                        kDegreeTolerance / std::cos(p.lat * kDegree));
        }
    }
}

}  // namespace
