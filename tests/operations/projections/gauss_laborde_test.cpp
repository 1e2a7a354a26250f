// Tests of the Gauss-Laborde projection against PROJ values and round trips.

#include "operations/projections/gauss_laborde.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projection_fixture.h"

namespace {

constexpr double kA = 6378388.0;               // International 1924
// From e2 = f (2 - f): 0.0067340067 - 0.0000113367 = 0.0067226700.
constexpr double kE2 = 0.0067226700223332915;  // f = 1/297
constexpr double kLon0 = 55.53333333333333;    // Réunion
constexpr double kLat0 = -21.116666666666667;

const char* const kMethods[] = {"GLSBIDfrom2Dto2D", "GLSEIDfrom2Dto2D", "PRCM053from2Dto2D"};

// The method id doubles as the conversion's id, so messages tell which sphere failed. Convergence
// and scale are switched on because the tests below read C and S.
Conversion Reunion(const char* method, double k0 = 1.0) {
    Conversion definition =
        MakeDefinition(method, method, kLon0, kLat0, 0.0, 0.0, k0, 160000.0, 50000.0);
    definition.computeConvergenceScale = true;
    return definition;
}

TEST(GLabSetup, EquatorialSphereOnTheEquatorHasTheEquatorialRadius) {
    // phiC and c are expected to be 0, so they start at -1 to show that the set-up really writes
    // them.
    double lambdaC, phiC = -1, c = -1, exponent, radius, xs, ys;
    GLabSetup(2, kA, kE2, 0.5, 0.0, 0.9999, 100.0, 200.0, &lambdaC, &phiC, &c, &exponent, &radius,
              &xs, &ys);
    EXPECT_EQ(phiC, 0.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(exponent, 1.0);
    // On the equator the radius is only scaled: 6378388 * 0.9999 = 6377750.1612 m.
    EXPECT_NEAR(radius, kA * 0.9999, 1e-9);
    EXPECT_EQ(lambdaC, 0.5);
    EXPECT_EQ(xs, 100.0);
    EXPECT_EQ(ys, 200.0);
}

TEST(ProjectionGLab, OriginAndScaleAtTheOriginOfEachSphere) {
    for (const char* method : kMethods) {
        // S is the departure of the scale from 1 in parts per million, so this K0 must give
        // (0.99995 - 1) * 1000000 = -50 at the origin.
        const ProjectionGLab glab(Reunion(method, 0.99995), kA, kE2);
        double E, N, C, S;
        ASSERT_EQ(glab.Forward(kLon0 * kDegree, kLat0 * kDegree, &E, &N, &C, &S), 0);
        EXPECT_NEAR(E, 160000.0, 1e-9) << method;
        // Cases 1 and 2 count the false northing from the sphere's equator, case 3 from PHI0.
        const double originNorthing = glab.initParamMethodId == "PRCM053from2Dto2D"
                                          ? 50000.0
                                          : 50000.0 + glab.radius * glab.phiC;
        // phiC is negative in the southern hemisphere. For the bitangent sphere the northing of
        // the origin is therefore about -2.3 million metres, not a value near 50000.
        EXPECT_NEAR(N, originNorthing, 1e-8) << method;
        // Every sphere keeps the scale K0 at its origin, and the meridian there is grid north.
        EXPECT_NEAR(S, (0.99995 - 1.0) * 1000000.0, 1e-8) << method;
        EXPECT_NEAR(C, 0.0, 1e-15) << method;
    }
}

TEST(ProjectionGLab, BitangentSphereKeepsThePointOnItsParallel) {
    const ProjectionGLab glab(Reunion("GLSBIDfrom2Dto2D"), kA, kE2);
    // The origin has the same latitude on the sphere as on the ellipsoid, and the exponent 1
    // leaves differences of longitude unstretched. K0 keeps its default of 1, so the radius can be
    // compared with the grand normal itself.
    EXPECT_NEAR(glab.phiC, kLat0 * kDegree, 1e-15);
    EXPECT_EQ(glab.exponent, 1.0);
    EXPECT_NEAR(glab.radius, GrandNormal(kLat0 * kDegree, kA, kE2), 1e-9);
}

TEST(ProjectionGLab, ConvergenceIsTrueNorthFromGridNorth) {
    // Southern hemisphere, east of the central meridian: true north lies east of grid north.
    for (const char* method : kMethods) {
        const ProjectionGLab glab(Reunion(method), kA, kE2);
        double E, N, C, S;
        ASSERT_EQ(glab.Forward((kLon0 + 1.0) * kDegree, kLat0 * kDegree, &E, &N, &C, &S), 0);
        EXPECT_GT(C, 0.0) << method;
        // One degree east of the origin the convergence is about sin(21.117 degrees) * 1 degree =
        // 0.36027 * 0.017453 = 0.00629 radians. This is a first-order value that ignores the
        // differences between the spheres, hence the wide tolerance.
        EXPECT_NEAR(C, std::sin(-kLat0 * kDegree) * kDegree, 1e-4) << method;
    }
}

TEST(ProjectionGLab, RoundTripsOnEachSphere) {
    for (const char* method : kMethods) {
        const ProjectionGLab glab(Reunion(method), kA, kE2);
        EXPECT_GT(ExpectRoundTrips(glab, kLon0 - 5.0, kLon0 + 5.0, kLat0 - 5.0, kLat0 + 5.0), 0);
        double E, N, C, S, lon, lat;
        EXPECT_EQ(glab.Inverse(std::nan(""), 0.0, &lon, &lat, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
        // The latitude is in radians, and 2.0 lies beyond the pole at about 1.5708. Such input is
        // answered with a status, not an exception; exceptions are kept for faulty definitions.
        EXPECT_EQ(glab.Forward(0.0, 2.0, &E, &N, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
    }
}

TEST(ProjectionGLab, RefusesParametersWithoutMeaning) {
    const struct {
        const char* what;
        Conversion definition;
        int fault;
    } cases[] = {
        {"no scale factor", Reunion("GLSEIDfrom2Dto2D", 0.0), CONV_FAULT_SCALE_FACTOR},
        {"latitude of origin at the pole",
         MakeDefinition("GL1", "PRCM053from2Dto2D", kLon0, -90.0, 0.0, 0.0, 1.0, 0.0, 0.0),
         CONV_FAULT_LATITUDE_OF_ORIGIN},
        {"a polar stereographic method",
         MakeDefinition("GL2", "PRCM093from2Dto2D", kLon0, kLat0, 0.0, 0.0, 1.0, 0.0, 0.0),
         CONV_FAULT_METHOD},
    };
    for (const auto& c : cases) {
        try {
            // The constructor checks the parameters itself, so a faulty definition yields no
            // object and the next line is reached only if the check failed to fire.
            ProjectionGLab projection(c.definition, kA, kE2);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::string& message) {
            // The fault number selects the text that follows the id and the method. The second
            // case must begin with "Conversion GL1 (PRCM053from2Dto2D): ".
            EXPECT_EQ(message, "Conversion " + c.definition.id + " (" +
                                   c.definition.initParamMethodId +
                                   "): " + ConversionFault[c.fault])
                << c.what;
        }
    }
}

}  // namespace
