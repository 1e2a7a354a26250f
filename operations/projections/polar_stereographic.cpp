// South polar stereographic projection: forward, inverse, convergence and scale error.

#include "operations/projections/polar_stereographic.h"

#include <cmath>

#include "model/names.h"
#include "operations/projections/geocentric.h"
#include "operations/projections/latitude.h"

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void StereoSetup(int setupCase, double a, double e2, double LAMBDA0, double PHI0, double K0,
                 double X0, double Y0, double* lambdaC, double* phiC, double* c, double* exponent,
                 double* radius, double* xs, double* ys) {
    const double k = K0;
    const double e = std::sqrt(e2);
    const double sinPhi0 = std::sin(PHI0);
    // N(PHI0) is a / sqrt(w). Positive because e2 < 1; cases 1 and 7 use it, while case 5 takes
    // nothing from PHI0.
    const double w = 1.0 - e2 * sinPhi0 * sinPhi0;
    // h = ((1 - e)/(1 + e))^(e/2) = exp(-e atanh e)
    const double h = std::exp(-e * std::atanh(e));
    *lambdaC = LAMBDA0;
    *xs = X0;
    switch (setupCase) {
        // The offset c makes PHI0 land on phiC, and sqrt(1 - e2) a / w is the geometric mean of
        // the two principal radii of curvature at PHI0. The exponent is at least 1, so the
        // argument of asin stays in range. On a sphere, e2 = 0, this gives exponent 1, phiC =
        // PHI0, c = 0 and radius a K0.
        case 1: {
            const double cosPhi0 = std::cos(PHI0);
            *exponent = std::sqrt(1.0 + e2 * cosPhi0 * cosPhi0 * cosPhi0 * cosPhi0 / (1.0 - e2));
            *phiC = std::asin(sinPhi0 / *exponent);
            *c = IsometricLatitude(*phiC, 0.0) - *exponent * IsometricLatitude(PHI0, e2);
            *radius = std::sqrt(1.0 - e2) * a * k / w;
            *ys = Y0;
            break;
        }
        // Near the south pole exp(L) carries a factor 1 / h, which the h in the radius cancels,
        // and a / sqrt(1 - e2) is the prime-vertical radius there. The scale therefore tends to K0
        // at the pole.
        case 5:
            *exponent = 1.0;
            *phiC = -kHalfPi;
            *c = 0.0;
            *radius = a * k * h / std::sqrt(1.0 - e2);
            *ys = Y0;
            break;
        // The radius solves 2 radius exp(L(PHI0)) = t, so the standard parallel is drawn at its
        // true radius t. On a sphere with PHI0 = -60 degrees, t = a / 2 and radius is about 0.933
        // a.
        case 7: {
            *exponent = 1.0;
            *phiC = -kHalfPi;
            *c = 0.0;
            // Also the distance from the pole to the false origin: on the central meridian at PHI0
            // the forward northing is ys + t, that is Y0.
            const double t = a * std::cos(PHI0) / std::sqrt(w);
            *radius = std::exp(-IsometricLatitude(PHI0, e2)) * t / 2.0;
            *ys = Y0 - t;
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Forward and inverse
// ---------------------------------------------------------------------------------------------

int StereoForward(double c, double exponent, double radius, double xs, double ys, double e2,
                  double lambdaC, double lambda, double phi, double* E, double* N) {
    // Refuses NaN too, but lets both poles through. At the north pole tanh rounds to 1, the
    // divisor of rho becomes 0 and rho infinite, so that point is left to the status of the
    // result.
    if (!(std::fabs(phi) <= kHalfPi)) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    // The sphere's latitude phi' = LatitudeFromIsometric(Lambda, 0), held by its sine and cosine
    // tanh Lambda and 1 / cosh Lambda, which keep their precision at the poles.
    const double Lambda = exponent * IsometricLatitude(phi, e2) + c;
    const double sinPhiPrime = std::tanh(Lambda);
    const double cosPhiPrime = 1.0 / std::cosh(Lambda);
    const double lambdaPrime = exponent * NormalizeLongitude(lambda - lambdaC);
    // At Lambda = 0, the sphere's equator, the sine is 0 and the cosine 1, so rho is 2 radius.
    const double rho = 2.0 * radius * cosPhiPrime / (1.0 - sinPhiPrime);
    *E = xs + rho * std::sin(lambdaPrime);
    *N = ys + rho * std::cos(lambdaPrime);
    return ProjectionResultStatus(*E, *N);
}

int StereoInverse(double c, double exponent, double radius, double xs, double ys, double e2,
                  double lambdaC, double E, double N, double* lambda, double* phi) {
    const double x = E - xs;
    const double y = N - ys;
    const double rho = std::hypot(x, y);
    // The arguments are x then y because lambda' is counted from grid north towards east. At the
    // pole there is no direction; 0 makes the longitude lambdaC.
    const double lambdaPrime = (rho != 0.0) ? std::atan2(x, y) : 0.0;
    // The inverse of rho = 2 radius tan(pi/4 + phi'/2): rho = 0 gives -pi/2, and rho = 2 radius
    // gives pi/4 doubled less pi/2, the equator.
    const double phiPrime = 2.0 * std::atan2(rho, 2.0 * radius) - kHalfPi;
    *lambda = NormalizeLongitude(lambdaC + lambdaPrime / exponent);
    *phi = LatitudeFromIsometric((IsometricLatitude(phiPrime, 0.0) - c) / exponent, e2);
    return ProjectionResultStatus(*lambda, *phi);
}

// ---------------------------------------------------------------------------------------------
// Convergence and scale
// ---------------------------------------------------------------------------------------------

void StereoConvergenceScale(double a, double lambda, double phi, double e2, double c,
                            double exponent, double radius, double lambdaC, double phiC,
                            double* convergence, double* scaleError) {
    const double Lambda = exponent * IsometricLatitude(phi, e2) + c;
    const double sinPhiPrime = std::tanh(Lambda);  // phi' as in StereoForward
    const double cosPhiPrime = 1.0 / std::cosh(Lambda);
    const double lambdaPrime = exponent * NormalizeLongitude(lambda - lambdaC);
    // For phiC = -pi/2 this is a half turn, which reverses the first and third axes: G = -sin
    // phi', so G + 1 is the divisor 1 - sin phi' of the forward rho.
    const double alpha = kHalfPi - phiC;
    const double cosLambdaPrime = std::cos(lambdaPrime);
    const double sinLambdaPrime = std::sin(lambdaPrime);
    // The point and its local north on the sphere, turned so that the centre is at G = 1.
    double g = 0.0, l = 0.0, G = 0.0;
    RotateAboutAxis('y', alpha, cosPhiPrime * cosLambdaPrime, cosPhiPrime * sinLambdaPrime,
                    sinPhiPrime, &g, &l, &G);
    // The north direction takes the same turn as the point, since the convergence below combines
    // the components of both.
    double h = 0.0, m = 0.0, Dp = 0.0;
    RotateAboutAxis('y', alpha, -sinPhiPrime * cosLambdaPrime, -sinPhiPrime * sinLambdaPrime,
                    cosPhiPrime, &h, &m, &Dp);
    *convergence = std::atan2((G + 1.0) * m - Dp * l, Dp * g - (G + 1.0) * h);
    const double sinPhi = std::sin(phi);
    // Compares exponent rho, the mapped length of the parallel per radian of longitude, with N cos
    // phi on the ellipsoid. A k of 0.994 gives -6000 ppm.
    const double k = std::sqrt(1.0 - e2 * sinPhi * sinPhi) * 2.0 * exponent * radius * cosPhiPrime /
                     (std::cos(phi) * (G + 1.0) * a);
    *scaleError = (k - 1.0) * 1000000.0;
}

// ---------------------------------------------------------------------------------------------
// The projection object
// ---------------------------------------------------------------------------------------------

ProjectionSouthPolarStereographic::ProjectionSouthPolarStereographic(const Conversion& definition,
                                                                     double a, double e2)
    : Conversion(definition, a, e2) {
    InitCommon(definition.initParamMethodId, "", "");
    CheckEllipsoid();
    int setupCase = 0;
    if (initParamMethodId == "PRCM093from2Dto2D") {
        setupCase = 1;
    } else if (initParamMethodId == "PRCM094from2Dto2D") {
        setupCase = 5;
    } else if (initParamMethodId == "PRCM095from2Dto2D") {
        setupCase = 7;
    } else {
        RefuseSetup(CONV_FAULT_METHOD);
    }
    // Case 7 takes its scale from the standard parallel, so K0 is not tested for it.
    if (setupCase != 7) {
        CheckScaleFactor();
    }
    // Case 5 is exempt because none of its results depends on PHI0.
    if (setupCase != 5 && !(std::fabs(PHI0) < kHalfPi)) {
        RefuseSetup(CONV_FAULT_LATITUDE_OF_ORIGIN);
    }
    StereoSetup(setupCase, this->a, this->e2, LAMBDA0, PHI0, K0, X0, Y0, &lambdaC, &phiC, &c,
                &exponent, &radius, &xs, &ys);
    // A NaN or an infinity in any term spoils the sum, so one test covers all seven. A zero radius
    // would draw every latitude at the pole.
    if (!std::isfinite(lambdaC + phiC + c + exponent + radius + xs + ys) || radius == 0.0) {
        RefuseSetup(CONV_FAULT_NOT_A_NUMBER);
    }
}

void ProjectionSouthPolarStereographic::Reset() {
    Conversion::Reset();
    c = exponent = radius = xs = ys = lambdaC = phiC = 0.0;
}

int ProjectionSouthPolarStereographic::Forward(double lon, double lat, double* easting,
                                               double* northing, double* convergence,
                                               double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status =
        StereoForward(c, exponent, radius, xs, ys, e2, lambdaC, lon, lat, easting, northing);
    if (status == 0 && computeConvergenceScale) {
        // The pole is passed instead of the member phiC, because in case 1 phiC is the latitude of
        // PHI0 on the sphere, while StereoForward draws the south polar aspect in every case.
        StereoConvergenceScale(a, lon, lat, e2, c, exponent, radius, lambdaC, -kHalfPi, convergence,
                               scaleError);
    }
    return status;
}

int ProjectionSouthPolarStereographic::Inverse(double easting, double northing, double* lon,
                                               double* lat, double* convergence,
                                               double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status =
        StereoInverse(c, exponent, radius, xs, ys, e2, lambdaC, easting, northing, lon, lat);
    // Evaluated at the position just found, and only if it is valid; otherwise the zeros set above
    // remain.
    if (status == 0 && computeConvergenceScale) {
        StereoConvergenceScale(a, *lon, *lat, e2, c, exponent, radius, lambdaC, -kHalfPi,
                               convergence, scaleError);
    }
    return status;
}
