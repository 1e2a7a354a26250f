// Isometric latitude and its inverse, prime-vertical radius, longitude reduction.

#include "operations/projections/latitude.h"

#include <cmath>
#include <limits>

double IsometricLatitude(double phi, double e2) {
    const double e = std::sqrt(e2);
    return std::asinh(std::tan(phi)) - e * std::atanh(e * std::sin(phi));
}

double LatitudeFromIsometric(double L, double e2) {
    const double e = std::sqrt(e2);
    const double expL = std::exp(L);
    const double chi = 2.0 * std::atan(expL) - kHalfPi;  // the conformal (spherical) latitude
    if (e2 == 0.0) {
        return chi;
    }
    // The iteration starts from the series of the latitude in the conformal latitude (to e^8),
    // within about 2e-12 rad on a terrestrial ellipsoid, so that one or two evaluations meet the
    // 1e-12 rad test where the spherical start needs six or seven.
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double e8 = e6 * e2;
    const double sin2 = std::sin(2.0 * chi);
    const double cos2 = std::cos(2.0 * chi);
    const double sin4 = 2.0 * sin2 * cos2;
    const double cos4 = cos2 * cos2 - sin2 * sin2;
    const double sin6 = sin4 * cos2 + cos4 * sin2;
    const double sin8 = 2.0 * sin4 * cos4;
    double phi = chi + (e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0) * sin2 +
                 (7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0) * sin4 +
                 (7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0) * sin6 + (4279.0 * e8 / 161280.0) * sin8;
    double previous = 100.0;
    for (int evaluation = 0; evaluation < kLatitudeIterationCap; ++evaluation) {
        if (std::fabs(phi - previous) <= 1e-12) {
            return phi;
        }
        previous = phi;
        // ((1 + e sin phi)/(1 - e sin phi))^(e/2) = exp(e atanh(e sin phi))
        phi = 2.0 * std::atan(std::exp(e * std::atanh(e * std::sin(phi))) * expL) - kHalfPi;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double GrandNormal(double phi, double a, double e2) {
    const double sinPhi = std::sin(phi);
    return a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
}

double NormalizeLongitude(double lon) {
    if ((lon > -kPi && lon <= kPi) || !std::isfinite(lon)) {
        return lon;
    }
    double reduced = std::remainder(lon, kTwoPi);  // in [-pi, pi]
    if (reduced <= -kPi) {
        reduced += kTwoPi;
    }
    return reduced;
}
