// The reference table of the projection tests (tests/data/projections/reference.txt, written by
// make_reference.py beside it with PROJ's programs) and the building of test conversions.
#ifndef ORVEX_TESTS_OPERATIONS_PROJECTIONS_PROJECTION_FIXTURE_H
#define ORVEX_TESTS_OPERATIONS_PROJECTIONS_PROJECTION_FIXTURE_H

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/names.h"
#include "operations/projections/conversion.h"
#include "operations/projections/latitude.h"

constexpr double kDegree = 0.017453292519943295;  // radians per degree

// A conversion as the catalogue reader fills it: method id, parameters through SetParameter
// (angles in DEGREES), and, for a prime meridian east of Greenwich by `pmDegrees`, the linked
// meridian longitude with the shift flag that InitConversion sets.
inline Conversion MakeDefinition(const std::string& id, const std::string& method, double lambda0,
                                 double phi0, double phi1, double phi2, double k0, double x0,
                                 double y0, double pmDegrees = 0.0) {
    Conversion definition;
    definition.Reset();
    definition.id = id;
    definition.initParamMethodId = method;
    definition.forwardMethodId = method;
    definition.inverseMethodId = method;
    definition.SetParameter("LAMBDA0", lambda0, "DEGREES");
    definition.SetParameter("PHI0", phi0, "DEGREES");
    definition.SetParameter("PHI1", phi1, "DEGREES");
    definition.SetParameter("PHI2", phi2, "DEGREES");
    definition.SetParameter("K0", k0, "");
    definition.SetParameter("X0", x0, "METERS");
    definition.SetParameter("Y0", y0, "METERS");
    if (pmDegrees != 0.0) {
        definition.primeMeridianId = "PM_" + id;
        definition.primeMeridianLongitude = pmDegrees * kDegree;
        definition.SetMeridianShifted(true);
    }
    return definition;
}

struct ReferencePoint {
    double lon = 0.0, lat = 0.0;  // degrees, Greenwich
    double E = 0.0, N = 0.0;      // metres
    double convergence = 0.0;     // PROJ's: grid north from true north, degrees (NaN: none)
    double k = 0.0;               // PROJ's point scale factor (NaN: none)
};

struct ReferenceProjection {
    std::string name;
    Conversion definition;
    double a = 0.0, e2 = 0.0;
    std::vector<ReferencePoint> points;
};

struct ReferenceGeocentric {
    double lon = 0.0, lat = 0.0, h = 0.0;  // degrees, metres
    double X = 0.0, Y = 0.0, Z = 0.0;      // metres
};

struct ReferenceTable {
    std::vector<ReferenceProjection> projections;
    double a = 0.0, e2 = 0.0;  // ellipsoid of the geocentric rows
    std::vector<ReferenceGeocentric> geocentric;
};

inline double ReadField(std::istringstream& fields) {
    std::string text;
    fields >> text;
    if (text == "-") return std::numeric_limits<double>::quiet_NaN();
    return std::stod(text);
}

// Reads the table; an empty table when the file cannot be read.
inline ReferenceTable ReadReferenceTable() {
    ReferenceTable table;
    std::ifstream file(std::string(ORVEX_TEST_DATA_DIR) + "/projections/reference.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "projection") {
            ReferenceProjection projection;
            std::string method;
            fields >> projection.name >> method;
            projection.a = ReadField(fields);
            projection.e2 = ReadField(fields);
            double p[8];
            for (double& value : p) value = ReadField(fields);
            projection.definition = MakeDefinition(projection.name, method, p[0], p[1], p[2], p[3],
                                                   p[4], p[5], p[6], p[7]);
            projection.definition.computeConvergenceScale = true;
            table.projections.push_back(projection);
        } else if (kind == "point" && !table.projections.empty()) {
            ReferencePoint point;
            point.lon = ReadField(fields);
            point.lat = ReadField(fields);
            point.E = ReadField(fields);
            point.N = ReadField(fields);
            point.convergence = ReadField(fields);
            point.k = ReadField(fields);
            table.projections.back().points.push_back(point);
        } else if (kind == "ellipsoid") {
            std::string name;
            fields >> name;
            table.a = ReadField(fields);
            table.e2 = ReadField(fields);
        } else if (kind == "geocentric") {
            ReferenceGeocentric row;
            row.lon = ReadField(fields);
            row.lat = ReadField(fields);
            row.h = ReadField(fields);
            row.X = ReadField(fields);
            row.Y = ReadField(fields);
            row.Z = ReadField(fields);
            table.geocentric.push_back(row);
        }
    }
    return table;
}

// The difference of two angles in degrees, reduced to [-180, 180].
inline double AngleDifferenceDegrees(double first, double second) {
    return std::remainder(first - second, 360.0);
}

// Forward then inverse over a grid of `steps` x `steps` points of the box (degrees, bounds
// included) returns every point within `tolerance` metres on the ground, with a longitude in
// (-180, 180] degrees. Returns the number of points that were tried.
inline int ExpectRoundTrips(const Conversion& projection, double lonMin, double lonMax,
                            double latMin, double latMax, int steps = 25, double tolerance = 1e-4) {
    int tried = 0;
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const double lon = (lonMin + (lonMax - lonMin) * i / (steps - 1)) * kDegree;
            const double lat = (latMin + (latMax - latMin) * j / (steps - 1)) * kDegree;
            SCOPED_TRACE(projection.GetId() + " at " + std::to_string(lon / kDegree) + " " +
                         std::to_string(lat / kDegree));
            double E = 0, N = 0, C = 0, S = 0, lonBack = 0, latBack = 0;
            EXPECT_EQ(projection.Forward(lon, lat, &E, &N, &C, &S), 0);
            EXPECT_EQ(projection.Inverse(E, N, &lonBack, &latBack, &C, &S), 0);
            EXPECT_GT(lonBack, -kPi);
            EXPECT_LE(lonBack, kPi);
            const double north = (latBack - lat) * projection.a;
            const double east =
                std::remainder(lonBack - lon, kTwoPi) * projection.a * std::cos(lat);
            EXPECT_LE(std::hypot(north, east), tolerance);
            ++tried;
        }
    }
    return tried;
}

#endif  // ORVEX_TESTS_OPERATIONS_PROJECTIONS_PROJECTION_FIXTURE_H
