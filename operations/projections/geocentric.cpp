// Geocentric and geographic coordinates, axis rotations, vertical models and deflections.

#include "operations/projections/geocentric.h"

#include <cmath>

#include "operations/projections/latitude.h"

namespace {

// The squares of coordinates beyond 2^500 metres (or below 2^-500) would leave the range of
// doubles. Large coordinates are scaled with the semi-major axis by 2^-600 (exact: the formula is
// homogeneous in X, Y, Z and a, so that the angles are those of the scaled point and the height
// scales back); tiny ones, within 1e-150 m of the geocentre, take the lengths by `std::hypot`.
constexpr double kLargeCoordinate = 0x1p500;
constexpr double kSmallCoordinate = 0x1p-500;
constexpr int kScaleExponent = 600;

double Length(double x, double y, bool tiny) {
    return tiny ? std::hypot(x, y) : std::sqrt(x * x + y * y);
}

void GeocentricToGeographicInRange(double X, double Y, double Z, double a, double e2, bool tiny,
                                   double* lambda, double* phi, double* h) {
    const double p = Length(X, Y, tiny);
    const double b = a * std::sqrt(1.0 - e2);  // semi-minor axis
    if (p == 0.0) {
        *lambda = 0.0;
        if (Z == 0.0) {
            *phi = 0.0;
            *h = -a;
        } else {
            *phi = std::copysign(kHalfPi, Z);
            *h = std::fabs(Z) - b;
        }
        return;
    }
    const double root = std::sqrt(1.0 - e2);
    const double r = Length(p, Z, tiny);
    // The sines and cosines of mu and phi come from the two sides of their tangents (p > 0), so
    // that only phi itself needs an arc tangent. Near the geocentre a e2 / r is taken as
    // a e2 (Z / r), which stays finite.
    const double t =
        tiny ? Z * root + a * e2 * (Z / r) : Z * (a * e2 / r + root);  // tan mu = t / p
    const double s = Length(t, p, tiny);
    const double sinMu = t / s;
    const double cosMu = p / s;
    const double y = Z * root + a * e2 * sinMu * sinMu * sinMu;  // tan phi = y / x
    const double x = root * (p - a * e2 * cosMu * cosMu * cosMu);
    *phi = std::atan2(y, x);
    const double q = Length(x, y, tiny);
    const double sinPhi = q > 0.0 ? y / q : 0.0;  // q = 0 only deep inside the ellipsoid
    const double cosPhi = q > 0.0 ? x / q : 1.0;
    *h = p * cosPhi + Z * sinPhi - a * std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    double longitude = std::atan2(Y, X);
    if (longitude == -kPi) {
        longitude = kPi;  // Y = -0: the same meridian as +180 degrees
    }
    *lambda = longitude;
}

}  // namespace

void GeocentricToGeographic(double X, double Y, double Z, double a, double e2, double* lambda,
                            double* phi, double* h) {
    const double largest = std::fmax(std::fabs(X), std::fmax(std::fabs(Y), std::fabs(Z)));
    if (largest > kLargeCoordinate && std::isfinite(largest)) {
        GeocentricToGeographicInRange(std::ldexp(X, -kScaleExponent),
                                      std::ldexp(Y, -kScaleExponent),
                                      std::ldexp(Z, -kScaleExponent),
                                      std::ldexp(a, -kScaleExponent), e2, false, lambda, phi, h);
        *h = std::ldexp(*h, kScaleExponent);
        return;
    }
    GeocentricToGeographicInRange(X, Y, Z, a, e2, largest < kSmallCoordinate, lambda, phi, h);
}

void GeographicToGeocentric(double a, double e2, double lambda, double phi, double h, double* X,
                            double* Y, double* Z) {
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double N = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);  // GrandNormal, sharing sin phi
    *X = (N + h) * cosPhi * std::cos(lambda);
    *Y = (N + h) * cosPhi * std::sin(lambda);
    *Z = (N * (1.0 - e2) + h) * sinPhi;
}

void RotateAboutAxis(char axis, double theta, double x, double y, double z, double* xOut,
                     double* yOut, double* zOut) {
    const double cosTheta = std::cos(theta);
    const double sinTheta = std::sin(theta);
    switch (axis) {
        case 'x':
        case 'X':
            *xOut = x;
            *yOut = y * cosTheta + z * sinTheta;
            *zOut = z * cosTheta - y * sinTheta;
            break;
        case 'y':
        case 'Y':
            *xOut = x * cosTheta - z * sinTheta;
            *yOut = y;
            *zOut = x * sinTheta + z * cosTheta;
            break;
        case 'z':
        case 'Z':
            *xOut = x * cosTheta + y * sinTheta;
            *yOut = y * cosTheta - x * sinTheta;
            *zOut = z;
            break;
        default:
            break;
    }
}

double VerticalOffsetSlope(double c0, double c1, double c2, double c3, double c4, double a,
                           double e2, double lambda, double phi) {
    const double sinPhi = std::sin(phi);
    const double w = 1.0 - e2 * sinPhi * sinPhi;
    const double N = a / std::sqrt(w);
    return c0 + c1 * (N * (1.0 - e2) / w) * (phi - c4) + c2 * N * std::cos(phi) * (lambda - c3);
}

void MetricToAngularShift(double a, double e2, double phi, double dphi, double dlambda, double east,
                          double north, double* northAngle, double* eastAngle) {
    const double sinPhi = std::sin(phi);
    const double w = 1.0 - e2 * sinPhi * sinPhi;
    const double N = a / std::sqrt(w);
    *northAngle = north / ((1.0 - e2) * N / w * dphi);
    *eastAngle = east / (N * std::cos(phi) * dlambda);
}
