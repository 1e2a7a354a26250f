// Gauss-Laborde projection: forward, inverse, meridian convergence and scale error.

#include "operations/projections/gauss_laborde.h"

#include <cmath>

#include "model/names.h"
#include "operations/projections/latitude.h"

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void GLabSetup(int setupCase, double a, double e2, double LAMBDA0, double PHI0, double K0,
               double X0, double Y0, double* lambdaC, double* phiC, double* c, double* exponent,
               double* radius, double* xs, double* ys) {
    // Derives the constants of a two-step mapping: the ellipsoid goes conformally to a sphere
    // through Lambda = exponent x isometric latitude + c, and the sphere then goes to the plane,
    // scaled by `radius`. The cases differ in how the sphere is fitted at PHI0, but each gives a
    // point scale of K0 at the origin.
    const double k = K0;
    const double sinPhi0 = std::sin(PHI0);
    // The prime vertical radius of curvature at PHI0 is a / sqrt(w), which is how w enters the
    // radii below.
    const double w = 1.0 - e2 * sinPhi0 * sinPhi0;
    *lambdaC = LAMBDA0;
    *xs = X0;
    switch (setupCase) {
        // With this c, PHI0 keeps its value on the sphere: its Lambda becomes the spherical
        // isometric latitude of PHI0. The radius is K0 times the prime vertical radius.
        case 1:  // bitangent sphere
            *exponent = 1.0;
            *phiC = PHI0;
            *c = IsometricLatitude(PHI0, 0.0) - IsometricLatitude(PHI0, e2);
            *radius = a * k / std::sqrt(w);
            *ys = Y0;
            break;
        // With c = 0 the equator maps to the equator, and `phiC` is the spherical latitude with
        // the isometric latitude of PHI0. The radius gives the parallel of `phiC` K0 times the
        // length of the parallel of PHI0; for PHI0 = 0 it is simply a x K0.
        case 2:  // equatorial sphere
            *exponent = 1.0;
            *phiC = LatitudeFromIsometric(IsometricLatitude(PHI0, e2), 0.0);
            *c = 0.0;
            *radius = a * k * std::cos(PHI0) / (std::sqrt(w) * std::cos(*phiC));
            *ys = Y0;
            break;
        // The radius is K0 times the geometric mean of the two principal radii at PHI0.
        // Subtracting `phiC` x radius from Y0 makes the origin's northing exactly Y0, since
        // `GLabForward` adds that same arc there. For e2 = 0 the exponent is 1, `phiC` is PHI0 and
        // c is 0.
        case 3: {  // sphere of mean curvature
            const double cosPhi0 = std::cos(PHI0);
            *exponent = std::sqrt(1.0 + e2 * cosPhi0 * cosPhi0 * cosPhi0 * cosPhi0 / (1.0 - e2));
            *phiC = std::asin(sinPhi0 / *exponent);
            *c = IsometricLatitude(*phiC, 0.0) - *exponent * IsometricLatitude(PHI0, e2);
            *radius = a * k * std::sqrt(1.0 - e2) / w;
            *ys = Y0 - *phiC * *radius;
            break;
        }
        // Any other case leaves the outputs except `lambdaC` and `xs` unwritten, so the caller
        // must pass 1, 2 or 3.
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Forward and inverse
// ---------------------------------------------------------------------------------------------

int GLabForward(double c, double exponent, double radius, double xs, double ys, double e2,
                double lambdaC, double lambda, double phi, double* E, double* N) {
    // The negated comparison also catches a NaN latitude. E and N are not written on this return.
    if (!(std::fabs(phi) <= kHalfPi)) {
        return OP_OUTSIDE_CRS_TYPE_DOMAIN;
    }
    const double Lambda = exponent * IsometricLatitude(phi, e2) + c;
    // The difference is normalised before it is multiplied: after scaling by `exponent`, a full
    // turn is no longer 2 pi. For 179 degrees against a central meridian of -179, the difference
    // of 358 degrees counts as -2.
    const double lambdaPrime = exponent * NormalizeLongitude(lambda - lambdaC);
    // ln tan(pi/4 + P/2) with sin P = sin lambda' / cosh Lambda is atanh(sin P).
    *E = xs + radius * std::atanh(std::sin(lambdaPrime) / std::cosh(Lambda));
    *N = ys + radius * std::atan2(std::sinh(Lambda), std::cos(lambdaPrime));
    // On the sphere's equator a quarter turn from the central meridian, Lambda is 0 and sin / cosh
    // is 1, so atanh gives infinity and the point is refused here.
    return ProjectionResultStatus(*E, *N);
}

int GLabInverse(double c, double exponent, double radius, double xs, double ys, double e2,
                double lambdaC, double E, double N, double* lambda, double* phi) {
    // u and v are the northing and easting in units of the sphere's radius, which undoes the last
    // step of `GLabForward`; the exponent and c are then removed in reverse order.
    const double u = (N - ys) / radius;
    const double v = (E - xs) / radius;
    double sinP = std::sin(u) / std::cosh(v);
    // Beyond +-1, atanh would return NaN and a valid point would be lost.
    if (sinP > 1.0) sinP = 1.0;  // rounding at a pole
    if (sinP < -1.0) sinP = -1.0;
    *lambda = NormalizeLongitude(lambdaC + std::atan2(std::sinh(v), std::cos(u)) / exponent);
    *phi = LatitudeFromIsometric((std::atanh(sinP) - c) / exponent, e2);
    return ProjectionResultStatus(*lambda, *phi);
}

// ---------------------------------------------------------------------------------------------
// Convergence and scale
// ---------------------------------------------------------------------------------------------

void GLabConvergenceScale(double a, double e2, double lambda, double phi, double exponent,
                          double radius, double c, double lambdaC, double* convergence,
                          double* scaleError) {
    // Lambda and lambda' must be formed exactly as in `GLabForward`, with the same constants, or
    // the results would belong to another point. On the central meridian tan(lambda') is 0, and so
    // is the convergence.
    const double Lambda = exponent * IsometricLatitude(phi, e2) + c;
    const double lambdaPrime = exponent * NormalizeLongitude(lambda - lambdaC);
    *convergence = std::atan(-std::tanh(Lambda) * std::tan(lambdaPrime));
    const double sinPhi = std::sin(phi);
    const double coshLambda = std::cosh(Lambda);
    const double sinLambdaPrime = std::sin(lambdaPrime);
    // The factor combines the scale of the step to the sphere with that of the step to the plane.
    // At the origin it reduces to K0: a K0 of 0.9996 gives a scale error of -400 ppm.
    const double k =
        std::sqrt(1.0 - e2 * sinPhi * sinPhi) * exponent * radius /
        (std::sqrt(coshLambda * coshLambda - sinLambdaPrime * sinLambdaPrime) * std::cos(phi) * a);
    *scaleError = (k - 1.0) * 1000000.0;
}

// ---------------------------------------------------------------------------------------------
// The projection object
// ---------------------------------------------------------------------------------------------

ProjectionGLab::ProjectionGLab(const Conversion& definition, double a, double e2)
    : Conversion(definition, a, e2) {
    // The base constructor has already set the ellipsoid and shifted LAMBDA0, so the set-up below
    // works with final values.
    InitCommon(definition.initParamMethodId, "", "");
    CheckEllipsoid();
    int setupCase = 0;
    if (initParamMethodId == "GLSBIDfrom2Dto2D") {
        setupCase = 1;
    } else if (initParamMethodId == "GLSEIDfrom2Dto2D") {
        setupCase = 2;
    } else if (initParamMethodId == "PRCM053from2Dto2D") {
        setupCase = 3;
    } else {
        // `RefuseSetup` does not return, so `setupCase` is 1, 2 or 3 from here on.
        RefuseSetup(CONV_FAULT_METHOD);
    }
    CheckScaleFactor();
    // The poles are excluded because the isometric latitude is infinite there and cos(PHI0)
    // vanishes.
    if (!(std::fabs(PHI0) < kHalfPi)) {
        RefuseSetup(CONV_FAULT_LATITUDE_OF_ORIGIN);
    }
    GLabSetup(setupCase, this->a, this->e2, LAMBDA0, PHI0, K0, X0, Y0, &lambdaC, &phiC, &c,
              &exponent, &radius, &xs, &ys);
    // One infinite or NaN term makes the whole sum non-finite, so a single test covers all seven
    // constants, and through them X0, Y0 and LAMBDA0.
    if (!std::isfinite(lambdaC + phiC + c + exponent + radius + xs + ys)) {
        RefuseSetup(CONV_FAULT_NOT_A_NUMBER);
    }
}

void ProjectionGLab::Reset() {
    Conversion::Reset();
    lambdaC = phiC = c = exponent = radius = xs = ys = 0.0;
}

int ProjectionGLab::Forward(double lon, double lat, double* easting, double* northing,
                            double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status =
        GLabForward(c, exponent, radius, xs, ys, e2, lambdaC, lon, lat, easting, northing);
    // Both outputs were zeroed first, so a refused point or an unset flag leaves them at 0.
    if (status == 0 && computeConvergenceScale) {
        GLabConvergenceScale(a, e2, lon, lat, exponent, radius, c, lambdaC, convergence,
                             scaleError);
    }
    return status;
}

int ProjectionGLab::Inverse(double easting, double northing, double* lon, double* lat,
                            double* convergence, double* scaleError) const {
    *convergence = *scaleError = 0.0;
    const int status =
        GLabInverse(c, exponent, radius, xs, ys, e2, lambdaC, easting, northing, lon, lat);
    if (status == 0 && computeConvergenceScale) {
        // The formulas need geographic coordinates, so they take the longitude and latitude just
        // computed, which hold a result only when the status is 0.
        GLabConvergenceScale(a, e2, *lon, *lat, exponent, radius, c, lambdaC, convergence,
                             scaleError);
    }
    return status;
}
