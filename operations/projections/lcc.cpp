// Lambert conformal conic projection: forward, inverse, meridian convergence and scale error.

#include "operations/projections/lcc.h"

#include <cmath>

#include "model/names.h"
#include "operations/projections/latitude.h"

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void LCCTangentSetup(double a, double e2, double LAMBDA0, double PHI0, double K0, double X0,
                     double Y0, double* lambdaC, double* n, double* c, double* xs, double* ys) {
    // R0 takes the sign of PHI0, so c is negative for a southern cone. Since c exp(-n L(PHI0))
    // gives R0 back, (LAMBDA0, PHI0) maps to (X0, Y0) with scale K0.
    const double R0 = GrandNormal(PHI0, a, e2) * K0 / std::tan(PHI0);
    *lambdaC = LAMBDA0;
    *n = std::sin(PHI0);
    *c = R0 * std::exp(*n * IsometricLatitude(PHI0, e2));
    *xs = X0;
    *ys = Y0 + R0;
}

void LCCSecantSetup(double a, double e2, double LAMBDA0, double PHI0, double PHI1, double PHI2,
                    double X0, double Y0, double* lambdaC, double* n, double* c, double* xs,
                    double* ys) {
    // Scale 1 on both parallels means n c exp(-n L1) = m1 and n c exp(-n L2) = m2; their quotient
    // gives n and the first then gives c. Swapping the parallels changes the sign of both
    // logarithm and divisor, so their order does not matter.
    const double L1 = IsometricLatitude(PHI1, e2);
    const double L2 = IsometricLatitude(PHI2, e2);
    const double m1 = GrandNormal(PHI1, a, e2) * std::cos(PHI1);
    const double m2 = GrandNormal(PHI2, a, e2) * std::cos(PHI2);
    *lambdaC = LAMBDA0;
    // Equal parallels: the quotient tends to sin PHI1.
    *n = (L1 == L2) ? std::sin(PHI1) : std::log(m2 / m1) / (L1 - L2);
    *c = m1 * std::exp(*n * L1) / *n;
    *xs = X0;
    *ys = Y0 + *c * std::exp(-*n * IsometricLatitude(PHI0, e2));
}

// ---------------------------------------------------------------------------------------------
// Forward and inverse
// ---------------------------------------------------------------------------------------------

int LCCForward(double e2, double n, double c, double lambdaC, double xs, double ys, double lambda,
               double phi, double* E, double* N) {
    // The pole opposite the apex is at infinity; the apex's pole is the apex itself.
    const double apexPole = std::copysign(kHalfPi, n);
    // The negated comparison also refuses a NaN latitude. The opposite pole needs its own test
    // because its isometric latitude is finite in double precision, so R would be huge but finite.
    if (!(std::fabs(phi) <= kHalfPi) || phi == -apexPole) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    // The apex is set exactly: with n = 0.5, exp(-38 n) is about 6e-9, and c = 1e7 m would leave a
    // radius of some 6 cm.
    const double R = (phi == apexPole) ? 0.0 : c * std::exp(-n * IsometricLatitude(phi, e2));
    // Reduced before the product with n, because a whole turn of lambda is in general not a whole
    // turn of theta. With lambdaC at 170 degrees and lambda at -170, the difference -340 becomes
    // 20.
    const double theta = n * NormalizeLongitude(lambda - lambdaC);
    *E = xs + R * std::sin(theta);
    *N = ys - R * std::cos(theta);
    return ProjectionResultStatus(*E, *N);
}

int LCCInverse(double e2, double n, double c, double lambdaC, double xs, double ys, double E,
               double N, double* lambda, double* phi) {
    // A southern cone has a negative c and so a negative forward R; this factor cancels that sign,
    // so that atan2 finds the right quadrant.
    const double side = (n < 0.0) ? -1.0 : 1.0;
    const double theta = std::atan2(side * (E - xs), side * (ys - N));
    // Unsigned, hence the absolute value of R / c below. At the apex the logarithm is -inf, and
    // the quotient by n becomes +inf or -inf with the sign of n, which gives the apex's own pole.
    const double R = std::hypot(N - ys, E - xs);
    *lambda = NormalizeLongitude(lambdaC + theta / n);
    *phi = LatitudeFromIsometric(-std::log(std::fabs(R / c)) / n, e2);
    return ProjectionResultStatus(*lambda, *phi);
}

// ---------------------------------------------------------------------------------------------
// Convergence and scale
// ---------------------------------------------------------------------------------------------

void LCCConvergenceScale(double lambda, double phi, double a, double e2, double n, double c,
                         double lambda0, double* convergence, double* scaleError) {
    *convergence = NormalizeLongitude(lambda0 - lambda) * n;
    const double k = n * c * std::exp(-n * IsometricLatitude(phi, e2)) /
                     (GrandNormal(phi, a, e2) * std::cos(phi));
    *scaleError = (k - 1.0) * 1000000.0;
}

// ---------------------------------------------------------------------------------------------
// The projection object
// ---------------------------------------------------------------------------------------------

ProjectionLCC::ProjectionLCC(const Conversion& definition, double a, double e2)
    : Conversion(definition, a, e2) {
    InitCommon(definition.initParamMethodId, "", "");
    CheckEllipsoid();
    const bool tangent =
        initParamMethodId == "PRCM014from2Dto2D" || initParamMethodId == "PRCM012from2Dto2D";
    if (tangent) {
        CheckScaleFactor();
        // At PHI0 = 0 both tan PHI0, a divisor, and n would be 0. The negated form refuses NaN as
        // well.
        if (!(PHI0 != 0.0 && std::fabs(PHI0) < kHalfPi)) {
            RefuseSetup(CONV_FAULT_TANGENT_LATITUDE);
        }
        LCCTangentSetup(this->a, this->e2, LAMBDA0, PHI0, K0, X0, Y0, &lambdaC, &n, &c, &xs, &ys);
    } else if (initParamMethodId == "PRCM013from2Dto2D") {
        // Opposite parallels such as 30 and -30 degrees have equal radii, so ln(m2 / m1) and n
        // would be 0, and c divides by n.
        if (!(std::fabs(PHI1) < kHalfPi && std::fabs(PHI2) < kHalfPi && PHI1 + PHI2 != 0.0)) {
            RefuseSetup(CONV_FAULT_STANDARD_PARALLELS);
        }
        if (!(std::fabs(PHI0) < kHalfPi)) {
            RefuseSetup(CONV_FAULT_LATITUDE_OF_ORIGIN);
        }
        LCCSecantSetup(this->a, this->e2, LAMBDA0, PHI0, PHI1, PHI2, X0, Y0, &lambdaC, &n, &c, &xs,
                       &ys);
    } else {
        RefuseSetup(CONV_FAULT_METHOD);
    }
    // One sum tests all five values, since a NaN or an infinity in any term makes it not finite.
    if (!std::isfinite(lambdaC + n + c + xs + ys) || n == 0.0) {
        RefuseSetup(CONV_FAULT_NOT_A_NUMBER);
    }
}

void ProjectionLCC::Reset() {
    Conversion::Reset();
    lambdaC = n = c = xs = ys = 0.0;
}

int ProjectionLCC::Forward(double lon, double lat, double* easting, double* northing,
                           double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status = LCCForward(e2, n, c, lambdaC, xs, ys, lon, lat, easting, northing);
    if (status == 0 && computeConvergenceScale) {
        LCCConvergenceScale(lon, lat, a, e2, n, c, LAMBDA0, convergence, scaleError);
    }
    return status;
}

int ProjectionLCC::Inverse(double easting, double northing, double* lon, double* lat,
                           double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status = LCCInverse(e2, n, c, lambdaC, xs, ys, easting, northing, lon, lat);
    // The convergence and scale are taken at the latitude and longitude just found; otherwise both
    // outputs keep the zeros set above.
    if (status == 0 && computeConvergenceScale) {
        LCCConvergenceScale(*lon, *lat, a, e2, n, c, LAMBDA0, convergence, scaleError);
    }
    return status;
}
