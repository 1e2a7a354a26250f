// Tests of the Lambert conformal conic projection against PROJ values and round trips.

#include "operations/projections/lcc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "projection_fixture.h"

namespace {

// Exercises the conic projection from its constants up to the whole class. The two setup functions
// are checked first, since they yield the cone constant n, the factor c and the apex (xs, ys) that
// the forward and inverse formulas work with. The class is then built from sample definitions and
// tested for scale, convergence, the far side of the apex, points without an image and round
// trips. The last test expects the constructor to refuse bad parameters by throwing a string.
constexpr double kA = 6378137.0;
constexpr double kE2 = 0.006694380022900787;  // GRS80

// Two standard parallels, 49 and 44 degrees, fix the scale of this method, so K0 is left at 0.
Conversion Lambert93() {
    return MakeDefinition("LAMB93", "PRCM013from2Dto2D", 3.0, 46.5, 49.0, 44.0, 0.0, 700000.0,
                          6600000.0);
}

// The origin latitude is the equator, which a secant cone accepts; the tangent method refuses the
// same PHI0 because its cone would have n = 0.
Conversion SouthernCone() {
    return MakeDefinition("AUSLAMB", "PRCM013from2Dto2D", 134.0, 0.0, -18.0, -36.0, 0.0, 0.0, 0.0);
}

// A steep southern cone (n about -0.9), whose map passes the apex side 100 degrees from its
// central meridian.
Conversion SteepSouthernCone() {
    return MakeDefinition("ANTLAMB", "PRCM013from2Dto2D", 60.0, -70.0, -60.0, -75.0, 0.0, 0.0, 0.0);
}

TEST(LCCTangentSetup, MatchesItsClosedForm) {
    double lambdaC, n, c, xs, ys;
    const double phi0 = 46.8 * kDegree;
    LCCTangentSetup(kA, kE2, 0.1, phi0, 1.0, 600000.0, 200000.0, &lambdaC, &n, &c, &xs, &ys);
    EXPECT_EQ(lambdaC, 0.1);
    EXPECT_DOUBLE_EQ(n, std::sin(phi0));
    // The apex lies one parallel radius north of the false origin: ys - y0 = N(phi0) / tan(phi0),
    // about 6000 km at 46.8 degrees.
    EXPECT_NEAR(ys - 200000.0, GrandNormal(phi0, kA, kE2) / std::tan(phi0), 1e-8);
    EXPECT_EQ(xs, 600000.0);
    double E, N;
    // At the origin theta is 0 and the radius equals ys - y0, so the forward formula must give
    // back the false origin itself.
    ASSERT_EQ(LCCForward(kE2, n, c, lambdaC, xs, ys, 0.1, phi0, &E, &N), 0);
    EXPECT_NEAR(E, 600000.0, 1e-9);
    EXPECT_NEAR(N, 200000.0, 1e-8);
}

// With phi1 = phi2 the usual secant formula for n is a quotient of two zero differences, 0 / 0.
// The setup has to handle this case apart and reach the tangent cone's n = sin(phi).
TEST(LCCSecantSetup, EqualParallelsAreTheTangentConeOfScaleOne) {
    const double phi = 45.0 * kDegree;
    // Both arrays hold the outputs in the order lambdaC, n, c, xs, ys.
    double tangent[5], secant[5];
    LCCTangentSetup(kA, kE2, 0.0, phi, 1.0, 0.0, 0.0, &tangent[0], &tangent[1], &tangent[2],
                    &tangent[3], &tangent[4]);
    LCCSecantSetup(kA, kE2, 0.0, phi, phi, phi, 0.0, 0.0, &secant[0], &secant[1], &secant[2],
                   &secant[3], &secant[4]);
    EXPECT_DOUBLE_EQ(secant[1], tangent[1]);
    EXPECT_NEAR(secant[2], tangent[2], 1e-6);
    EXPECT_NEAR(secant[4], tangent[4], 1e-6);
}

TEST(ProjectionLCC, ScaleIsTrueOnTheStandardParallelsAndConvergenceSignIsTrueNorth) {
    Conversion definition = Lambert93();
    definition.computeConvergenceScale = true;
    const ProjectionLCC lambert(definition, kA, kE2);
    double E, N, C, S;
    for (double lon : {-5.0, 3.0, 9.0}) {
        for (double lat : {44.0, 49.0}) {
            ASSERT_EQ(lambert.Forward(lon * kDegree, lat * kDegree, &E, &N, &C, &S), 0);
            // S is the departure of the scale factor from 1 in parts per million, so 0 means true
            // scale and the tolerance is 1e-13 in the factor.
            EXPECT_NEAR(S, 0.0, 1e-7) << lon << " " << lat;
        }
    }
    // East of the central meridian true north lies west of grid north: a negative angle.
    ASSERT_EQ(lambert.Forward(7.0 * kDegree, 46.5 * kDegree, &E, &N, &C, &S), 0);
    EXPECT_LT(C, 0.0);
    // Convergence is -n times the longitude difference, here 7 - 3 = 4 degrees. With n about
    // 0.7256 that is roughly -2.9 degrees.
    EXPECT_DOUBLE_EQ(C, -lambert.n * 4.0 * kDegree);
    // Longitude and latitude are written over E and N here; only C is looked at afterwards.
    ASSERT_EQ(lambert.Inverse(E, N, &E, &N, &C, &S), 0);
    EXPECT_NEAR(C, -lambert.n * 4.0 * kDegree, 1e-12);
}

TEST(ProjectionLCC, InverseHoldsBeyondTheApexSide) {
    // Far from the central meridian theta = n (lambda - lambda0) passes 90 degrees: the point lies
    // on the apex's side of the cone (N > ys for a northern cone), where a plain arc tangent of
    // the quotient would be off by pi / n.
    for (const Conversion& definition : {Lambert93(), SteepSouthernCone()}) {
        const ProjectionLCC cone(definition, kA, kE2);
        const double sign = cone.n > 0.0 ? 1.0 : -1.0;
        // The offsets start at 130 degrees so that theta passes 90 on both cones: with n about
        // 0.7256 it is 94 degrees, whereas 120 would give only 87.
        for (double dLon : {-179.0, -150.0, -130.0, 130.0, 150.0, 179.0}) {
            for (double lat : {0.0, 30.0, 60.0}) {
                // LAMBDA0 is already in radians here, although the definition was given in
                // degrees.
                const double lon = definition.LAMBDA0 + dLon * kDegree;
                double E, N, C, S, lonBack, latBack;
                ASSERT_EQ(cone.Forward(lon, sign * lat * kDegree, &E, &N, &C, &S), 0);
                // ys - N is the radius times cos(theta), with the sign turned for the southern
                // cone; a negative value proves that the point really lies beyond the apex.
                EXPECT_LT(sign * (cone.ys - N), 0.0) << dLon << " " << lat;
                ASSERT_EQ(cone.Inverse(E, N, &lonBack, &latBack, &C, &S), 0);
                // Compared modulo a turn: 60 + 179 = 239 degrees goes in and -121 comes back,
                // which is the same meridian.
                EXPECT_NEAR(std::remainder(lonBack - lon, kTwoPi), 0.0, 1e-12) << dLon;
                EXPECT_NEAR(latBack, sign * lat * kDegree, 1e-12);
            }
        }
    }
}

TEST(ProjectionLCC, ApexAndPointsWithoutImage) {
    const ProjectionLCC lambert(Lambert93(), kA, kE2);
    double x, y, C, S;
    ASSERT_EQ(lambert.Inverse(lambert.xs, lambert.ys, &x, &y, &C, &S), 0);
    EXPECT_EQ(y, kHalfPi);
    // The meridians meet at the apex, so no longitude can be recovered there and the central one
    // is given.
    EXPECT_EQ(x, lambert.lambdaC);
    // The pole opposite the apex is at infinity; latitudes beyond a pole or not a number have no
    // image: a status, never a NaN given as a result.
    for (double lat : {-kHalfPi, 1.6, -1.6, std::nan("")}) {
        EXPECT_EQ(lambert.Forward(0.0, lat, &x, &y, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN) << lat;
    }
    EXPECT_EQ(lambert.Inverse(std::nan(""), 0.0, &x, &y, &C, &S), OP_OUTSIDE_CRS_TYPE_DOMAIN);
}

TEST(ProjectionLCC, RoundTripsOverItsDomain) {
    // The box begins at -177 degrees, the meridian opposite the central one at 3. It stops well
    // before the south pole, which has no image on this cone. The helper returns the number of
    // points tried, so the test against 0 catches an empty run.
    EXPECT_GT(ExpectRoundTrips(ProjectionLCC(Lambert93(), kA, kE2), -177.0, 179.0, -60.0, 89.0), 0);
    EXPECT_GT(ExpectRoundTrips(ProjectionLCC(SouthernCone(), kA, kE2), -180.0, 180.0, -89.0, 60.0),
              0);
    EXPECT_GT(
        ExpectRoundTrips(ProjectionLCC(SteepSouthernCone(), kA, kE2), -180.0, 180.0, -90.0, 10.0),
        0);
    // The last argument places the prime meridian about 2.337 degrees east of Greenwich, so this
    // case also covers a definition with the meridian shift flag set.
    const Conversion tangent = MakeDefinition("LAMB2E", "PRCM014from2Dto2D", 0.0, 46.8, 0.0, 0.0,
                                              0.99987742, 600000.0, 2200000.0, 2.337229166666667);
    EXPECT_GT(ExpectRoundTrips(ProjectionLCC(tangent, 6378249.2, 0.0068034876462998994), -10.0,
                               15.0, 38.0, 55.0),
              0);
}

// Covers constants that would degenerate: parallels at 30 and -30 degrees give n = 0, a cylinder
// and no longer a cone, and an eccentricity of 1 leaves no ellipsoid. Each row names the one fault
// it must raise.
TEST(ProjectionLCC, RefusesParametersWithoutMeaning) {
    const struct {
        const char* what;
        Conversion definition;
        double a, e2;
        // Index into ConversionFault, the table of message texts.
        int fault;
    } cases[] = {
        {"tangent cone on the equator (PHI0 = 0)",
         MakeDefinition("T1", "PRCM014from2Dto2D", 3.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_TANGENT_LATITUDE},
        {"tangent cone at the pole",
         MakeDefinition("T2", "PRCM012from2Dto2D", 3.0, 90.0, 0.0, 0.0, 1.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_TANGENT_LATITUDE},
        {"tangent cone without scale factor",
         MakeDefinition("T3", "PRCM014from2Dto2D", 3.0, 46.8, 0.0, 0.0, 0.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_SCALE_FACTOR},
        {"negative scale factor",
         MakeDefinition("T4", "PRCM014from2Dto2D", 3.0, 46.8, 0.0, 0.0, -1.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_SCALE_FACTOR},
        {"parallels symmetric about the equator",
         MakeDefinition("S1", "PRCM013from2Dto2D", 3.0, 10.0, 30.0, -30.0, 0.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_STANDARD_PARALLELS},
        {"a parallel at the pole",
         MakeDefinition("S2", "PRCM013from2Dto2D", 3.0, 10.0, 90.0, 40.0, 0.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_STANDARD_PARALLELS},
        {"latitude of origin at the pole",
         MakeDefinition("S3", "PRCM013from2Dto2D", 3.0, 90.0, 45.0, 40.0, 0.0, 0.0, 0.0), kA, kE2,
         CONV_FAULT_LATITUDE_OF_ORIGIN},
        {"a parameter that is not a number",
         MakeDefinition("S4", "PRCM013from2Dto2D", 3.0, 10.0, 45.0, 40.0, 0.0, std::nan(""), 0.0),
         kA, kE2, CONV_FAULT_NOT_A_NUMBER},
        {"no ellipsoid", Lambert93(), 0.0, 0.0, CONV_FAULT_ELLIPSOID},
        {"eccentricity of 1", Lambert93(), kA, 1.0, CONV_FAULT_ELLIPSOID},
        {"a transverse Mercator method",
         MakeDefinition("M1", "PRCM020from2Dto2D", 3.0, 0.0, 0.0, 0.0, 0.9996, 0.0, 0.0), kA, kE2,
         CONV_FAULT_METHOD},
    };
    for (const auto& c : cases) {
        try {
            ProjectionLCC projection(c.definition, c.a, c.e2);
            // Reached only if the constructor did not throw. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::string& message) {
            // The whole text is compared, so the message must name the conversion, its method and
            // the right fault; T1 begins "Conversion T1 (PRCM014from2Dto2D): ".
            EXPECT_EQ(message, "Conversion " + c.definition.id + " (" +
                                   c.definition.initParamMethodId +
                                   "): " + ConversionFault[c.fault])
                << c.what;
        }
    }
}

}  // namespace
